#pragma once

#include <cstdint>

namespace velmora {

// The header of the last terrain read, with the field widths the file gives them.
struct TTerrainHeader {
    std::int16_t Size = 0;         // points per side minus one
    std::uint16_t XPts = 0;        // samples per row
    std::uint16_t YPts = 0;        // rows
    std::uint16_t HeightScale = 0; // unsigned: a stored -1 counts as 65535
    std::uint16_t BaseHeight = 0;  // unsigned, likewise

    friend bool operator==(const TTerrainHeader&, const TTerrainHeader&) = default;
};

} // namespace velmora
