#pragma once

#include <cmath>

namespace velmora {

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
