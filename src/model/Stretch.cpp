#include "Stretch.h"

#include <cstring>

namespace velmora {

void StretchDraw(const Image& src, Image& dest)
{
    if (src.isEmpty())
        return;
    for (int y = 0; y < dest.height(); ++y) {
        const int sy = StretchSource(y, src.height(), dest.height());
        for (int x = 0; x < dest.width(); ++x) {
            const int sx = StretchSource(x, src.width(), dest.width());
            std::memcpy(dest.pixelBytes(x, y), src.pixelBytes(sx, sy), Image::kBytesPerPixel);
        }
    }
}

} // namespace velmora
