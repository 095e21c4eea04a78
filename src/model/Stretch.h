#pragma once

#include "Image.h"

#include <vector>

namespace velmora {

// The source index that target index t takes when srcLen samples are stretched onto destLen:
// floor((2t + 1) · srcLen / (2 · destLen)), the source sample under the target's centre.
constexpr int StretchSource(int t, int srcLen, int destLen)
{
    return int((2LL * t + 1) * srcLen / (2LL * destLen));
}

// Calls visit(x, y, sx, sy) for every pixel (x, y) of a destWidth x destHeight target with the
// source pixel (sx, sy) that the nearest-neighbour stretch of a srcWidth x srcHeight source gives
// it. Rows go top to bottom, so a source read one row at a time needs only its current row.
template <class Visit>
void ForEachStretchedPixel(int srcWidth, int srcHeight, int destWidth, int destHeight, Visit&& visit)
{
    std::vector<int> columns(static_cast<std::size_t>(destWidth));
    for (int x = 0; x < destWidth; ++x)
        columns[static_cast<std::size_t>(x)] = StretchSource(x, srcWidth, destWidth);
    for (int y = 0; y < destHeight; ++y) {
        const int sy = StretchSource(y, srcHeight, destHeight);
        for (int x = 0; x < destWidth; ++x)
            visit(x, y, columns[static_cast<std::size_t>(x)], sy);
    }
}

} // namespace velmora
