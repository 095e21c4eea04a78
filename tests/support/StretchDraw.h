#pragma once

// The whole-picture stretch, for tests and benchmarks that compare a reader's streamed map with
// a plain read of every sample. The program's readers stretch row by row and never need it.

#include "model/Image.h"
#include "model/Stretch.h"

#include <cstring>

namespace velmora::test {

// Nearest-neighbour stretch of the whole of src onto the whole of dest (plain copy of pixels).
// An empty src leaves dest unchanged.
inline void StretchDraw(const Image& src, Image& dest)
{
    if (src.isEmpty())
        return;
    ForEachStretchedPixel(src.width(), src.height(), dest.width(), dest.height(),
                          [&](int x, int y, int sx, int sy) {
                              std::memcpy(dest.pixelBytes(x, y), src.pixelBytes(sx, sy), Image::kBytesPerPixel);
                          });
}

} // namespace velmora::test
