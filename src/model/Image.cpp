/*
 * Allocates the zeroed raster and reads single pixels with a bounds check.
 */
#include "Image.h"

namespace velmora {

Image::Image(int width, int height)
    : width_(width), height_(height),
      bytes_(std::size_t(width) * std::size_t(height) * kBytesPerPixel, 0)
{
}

TColor Pixels(const Image& image, int x, int y)
{
    // RGB leaves the top byte 0, so even a white pixel differs from clOutside.
    if (!image.contains(x, y))
        return clOutside;
    const std::uint8_t* p = image.pixelBytes(x, y);
    return RGB(p[kRedByte], p[kGreenByte], p[kBlueByte]);
}

} // namespace velmora
