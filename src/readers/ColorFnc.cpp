#include "ColorFnc.h"

#include "model/Rounding.h"

namespace velmora {

std::uint32_t ColorToGrey(std::uint32_t pixel)
{
    const unsigned b = pixel & 0xFF;
    const unsigned g = pixel >> 8 & 0xFF;
    const unsigned r = pixel >> 16 & 0xFF;
    // Extended precision throughout; the weights are the long double values nearest 0.32 etc.
    const long double level = r * 0.32L + g * 0.52L + b * 0.16L;
    const auto v = std::uint32_t(RoundHalfEven(level));
    return v | v << 8 | v << 16;
}

} // namespace velmora
