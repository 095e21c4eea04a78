#pragma once

#include <cstdint>

namespace velmora {

// A position in map-view pixels, (0, 0) at the top left.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace velmora
