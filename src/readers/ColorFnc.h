#pragma once

#include <cstdint>

namespace velmora {

// The grey pixel for a pixel given as its four bytes read little-endian (blue in the lowest
// byte, red in bits 16..23); the result has a spare byte of 0.
std::uint32_t ColorToGrey(std::uint32_t pixel);

} // namespace velmora
