#pragma once

#include "Image.h"

namespace velmora {

// The source index that target index t takes when srcLen samples are stretched onto destLen:
// floor((2t + 1) · srcLen / (2 · destLen)), the source sample under the target's centre.
constexpr int StretchSource(int t, int srcLen, int destLen)
{
    return int((2LL * t + 1) * srcLen / (2LL * destLen));
}

// Nearest-neighbour stretch of the whole of src onto the whole of dest (plain copy of pixels).
// An empty src leaves dest unchanged.
void StretchDraw(const Image& src, Image& dest);

} // namespace velmora
