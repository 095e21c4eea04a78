#pragma once

#include <cstdint>

namespace velmora {

// How a format's samples turn into levels: unsigned codes over their whole range (0..maxval),
// or heights as numbers, stretched over the lowest..highest sample the map shows.
enum class SampleScale { Codes, Heights };

// How the levels of a map stand for the samples of its file.
struct MapLevels {
    SampleScale scale = SampleScale::Codes;
    std::uint32_t maxval = 255; // Codes
    // Heights: the lowest and highest valid sample among those the map shows (both 0 when it
    // shows none).
    double lo = 0;
    double hi = 0;

    friend bool operator==(const MapLevels&, const MapLevels&) = default;
};

} // namespace velmora
