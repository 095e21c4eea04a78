#pragma once

#include <cmath>
#include <limits>

namespace velmora {

// Relief steps, scaled water, heights and readouts are defined by the x87 extended format:
// products and quotients rounded to a 64-bit significand. Another long double changes pixels.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Velmora's arithmetic needs the 80-bit long double with a 64-bit significand");

// Round to the nearest integer, exact halves to even (the default rounding mode).
inline long long RoundHalfEven(long double v)
{
    return std::llrint(v);
}

// Cut toward zero.
inline long long TruncToward0(long double v)
{
    return static_cast<long long>(v);
}

// Store in single precision, to nearest.
inline float ToSingle(long double v)
{
    return static_cast<float>(v);
}

// Signed 16-bit wrap-around, as 16-bit integer arithmetic gives it.
inline int Wrap16(long long v)
{
    return static_cast<short>(static_cast<unsigned short>(v & 0xFFFF));
}

} // namespace velmora
