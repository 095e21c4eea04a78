/*
 * Computes a repeatable grey test image from two crossed waves.
 */
#include "BenchImages.h"

#include <cmath>

namespace velmora::bench {

Image Hills(int size)
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The product stays within -1..1, so v fits 0..255 before the cast truncates.
            const double v = 127.5 + 127.5 * std::sin(x * 0.05) * std::cos(y * 0.07);
            SetGrey(image, x, y, static_cast<std::uint8_t>(v));
        }
    return image;
}

} // namespace velmora::bench
