#pragma once

#include "Point.h"

#include <cstdlib>
#include <algorithm>

namespace velmora {

// floor(num / den) for den > 0, in integers.
constexpr long long FloorDiv(long long num, long long den)
{
    const long long q = num / den;
    return (num % den != 0 && num < 0) ? q - 1 : q;
}

// k·d/n rounded to nearest with exact halves toward +infinity: floor(k·d/n + 1/2).
constexpr int RoundStep(long long k, long long d, long long n)
{
    return int(FloorDiv(2 * k * d + n, 2 * n));
}

// Calls visit(Point) for each point of the straight line from `from` towards `to`: one per
// unit step along the longer axis, starting with `from` and never reaching `to`.
// Pen lines use the same points, so a line on the map passes through exactly the pixels sampled.
// Point k is from + RoundStep(k, d, n) on each axis. The numerator 2·k·d + n grows by 2·d per
// step and |2·d| <= 2·n, so each quotient moves by at most one: kept as quotient and remainder,
// a step needs additions only, no division.
template <class Visit>
void LineDDA(Point from, Point to, Visit&& visit)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const long long twoN = 2 * n;
    long long restX = n; // 2·k·dx + n - 2·n·(x - from.x), always in 0 .. 2n - 1
    long long restY = n;
    int x = from.x;
    int y = from.y;
    for (long long k = 0; k < n; ++k) {
        visit(Point{x, y});
        restX += 2 * dx;
        if (restX >= twoN) {
            restX -= twoN;
            ++x;
        } else if (restX < 0) {
            restX += twoN;
            --x;
        }
        restY += 2 * dy;
        if (restY >= twoN) {
            restY -= twoN;
            ++y;
        } else if (restY < 0) {
            restY += twoN;
            --y;
        }
    }
}

} // namespace velmora
