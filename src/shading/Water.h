#pragma once

#include "model/Image.h"
#include "shading/PixelPath.h"

namespace velmora {

// Composes display: pixels of heights above threshold T show shade; the others are water,
// painted blue by the shade (scaled onto 0..255 when `scaled`). T runs -1..255.
void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled);
// The same pass along a chosen path, which must be available; the one above takes the fastest.
void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled,
                PixelPath path);

// The factor of scaled water, 255 / D with D = T (1 when T is 0), rounded to extended precision:
// it stretches the submerged shades 0..T onto 0..255.
long double ScaledWaterFactor(int T);

// The brightness of a scaled water pixel of shade s: Trunc(factor × s), clamped to 0..255.
int ScaledBrightness(int s, long double factor);

// The blue of water of brightness v (0..255), red in the lowest byte:
// from (0, 40, 99) at v = 0 to (99, 131, 213) at v = 255.
constexpr TColor WaterColour(int v)
{
    const int c = v * 256;
    return RGB(std::uint8_t(c / 656), std::uint8_t(c / 711 + 40), std::uint8_t(c / 568 + 99));
}

} // namespace velmora
