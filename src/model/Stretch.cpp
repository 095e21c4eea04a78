/*
 * Fills dest at the size it already has by copying whole pixels, without blending.
 */
#include "Stretch.h"

#include <cstring>

namespace velmora {

void StretchDraw(const Image& src, Image& dest)
{
    // An empty source has no pixel to copy, so dest keeps its content.
    if (src.isEmpty())
        return;
    ForEachStretchedPixel(src.width(), src.height(), dest.width(), dest.height(),
                          [&](int x, int y, int sx, int sy) {
                              std::memcpy(dest.pixelBytes(x, y), src.pixelBytes(sx, sy),
                                          Image::kBytesPerPixel);
                          });
}

} // namespace velmora
