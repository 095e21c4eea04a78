#include "shading/Water.h"

#include "model/Rounding.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace velmora {

namespace {

// The water colour of every shade 0..255 for one pass. A water pixel's colour depends only on its
// shade, so the extended-precision work runs 256 times per pass instead of once per pixel.
std::array<TColor, 256> WaterColoursByShade(int T, bool scaled)
{
    const long double factor = ScaledWaterFactor(T);
    std::array<TColor, 256> colours{};
    for (int s = 0; s < 256; ++s)
        colours[s] = WaterColour(scaled ? ScaledBrightness(s, factor) : s);
    return colours;
}

} // namespace

long double ScaledWaterFactor(int T)
{
    const int D = T == 0 ? 1 : T;
    return 255.0L / static_cast<long double>(D);
}

int ScaledBrightness(int s, long double factor)
{
    // The factor is rounded before the multiplication, so e.g. T = 27 gives 254 for shade 27.
    const long long v = TruncToward0(factor * static_cast<long double>(s));
    return static_cast<int>(std::clamp(v, 0LL, 255LL));
}

TColor WaterColour(int v)
{
    const int c = v * 256;
    return RGB(std::uint8_t(c / 656), std::uint8_t(c / 711 + 40), std::uint8_t(c / 568 + 99));
}

void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled)
{
    assert(heights.width() == display.width() && heights.height() == display.height());
    assert(shade.width() == display.width() && shade.height() == display.height());
    constexpr int bpp = Image::kBytesPerPixel;
    const std::array<TColor, 256> waterColours = WaterColoursByShade(T, scaled);

    for (int y = 0; y < display.height(); ++y) {
        const std::uint8_t* heightRow = heights.scanLine(y);
        const std::uint8_t* shadeRow = shade.scanLine(y);
        std::uint8_t* out = display.scanLine(y);
        for (int x = 0; x < display.width(); ++x) {
            const int h = heightRow[bpp * x + kRedByte];
            const std::uint8_t* shadePixel = shadeRow + bpp * x;
            if (h > T) {
                std::memcpy(out + bpp * x, shadePixel, bpp);
                continue;
            }
            PaintColour(out + bpp * x, waterColours[shadePixel[kRedByte]]); // spare byte untouched
        }
    }
}

} // namespace velmora
