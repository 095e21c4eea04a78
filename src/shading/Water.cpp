#include "shading/Water.h"

#include "model/Rounding.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace velmora {

namespace {

// WaterColour's three divisions of v·256 as 16-bit multiply-high steps, (v·m) >> 16, exact for
// every v = 0..255 (checked below at compile time), so the AVX2 path computes water colours
// without a table whenever the brightness is the shade itself. (Four lanes at a time, reading
// the table is faster.)
constexpr int kRedTimes = 25576;   // v·256 / 656
constexpr int kGreenTimes = 23593; // v·256 / 711
constexpr int kBlueTimes = 29538;  // v·256 / 568

constexpr TColor WaterColourByMultiplying(int v)
{
    return RGB(std::uint8_t(v * kRedTimes >> 16), std::uint8_t((v * kGreenTimes >> 16) + 40),
               std::uint8_t((v * kBlueTimes >> 16) + 99));
}

constexpr bool MultiplyingMatchesDividing()
{
    for (int v = 0; v < 256; ++v) {
        const int c = v * 256;
        if (WaterColourByMultiplying(v) != RGB(std::uint8_t(c / 656), std::uint8_t(c / 711 + 40),
                                              std::uint8_t(c / 568 + 99)))
            return false;
    }
    return true;
}
static_assert(MultiplyingMatchesDividing());

// The water colour bits of every shade 0..255 for one pass. A water pixel's colour depends only on
// its shade, so the extended-precision work runs 256 times per pass instead of once per pixel.
using WaterTable = std::array<std::uint32_t, 256>;

// One pass's water: the colours by shade, and whether each shade is its own brightness (always
// without scaling; with it when T = 255), so that the colours can be computed instead of read.
struct WaterColours {
    WaterTable table{};
    bool brightnessIsShade = true;
};

WaterColours WaterColoursByShade(int T, bool scaled)
{
    const long double factor = ScaledWaterFactor(T);
    WaterColours colours;
    for (int s = 0; s < 256; ++s) {
        const int v = scaled ? ScaledBrightness(s, factor) : s;
        colours.table[std::size_t(s)] = ColourBits(WaterColour(v));
        colours.brightnessIsShade = colours.brightnessIsShade && v == s;
    }
    return colours;
}

// Display pixels x = from .. count - 1 of one row: land copies the whole shade pixel, water takes
// its colour and keeps the display's spare byte.
void ComposeRowScalar(const std::uint8_t* heightRow, const std::uint8_t* shadeRow, std::uint8_t* out,
                      int from, int count, int T, const WaterTable& colours)
{
    constexpr int bpp = Image::kBytesPerPixel;
    for (int x = from; x < count; ++x) {
        const std::uint8_t* shadePixel = shadeRow + bpp * x;
        if (heightRow[bpp * x + kRedByte] > T) {
            std::memcpy(out + bpp * x, shadePixel, bpp);
            continue;
        }
        std::uint32_t word;
        std::memcpy(&word, out + bpp * x, sizeof word);
        word = (word & kSpareBits) | colours[shadePixel[kRedByte]];
        std::memcpy(out + bpp * x, &word, sizeof word);
    }
}

#ifdef __SSE2__
// Four pixels per step; a step all on land is one copy, water colours are read lane by lane.
template <bool kAllWater>
void ComposeRowSse2(const std::uint8_t* heightRow, const std::uint8_t* shadeRow, std::uint8_t* out,
                    int count, int T, const WaterTable& colours)
{
    constexpr int bpp = Image::kBytesPerPixel;
    const __m128i threshold = _mm_set1_epi32(T);
    const __m128i redMask = _mm_set1_epi32(0xFF);
    const __m128i spare = _mm_set1_epi32(int(kSpareBits));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i shade = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shadeRow + bpp * x));
        auto* target = reinterpret_cast<__m128i*>(out + bpp * x);
        __m128i land = _mm_setzero_si128();
        if constexpr (!kAllWater) {
            const __m128i heights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(heightRow + bpp * x));
            land = _mm_cmpgt_epi32(_mm_and_si128(_mm_srli_epi32(heights, 8 * kRedByte), redMask), threshold);
            if (_mm_movemask_epi8(land) == 0xFFFF) {
                _mm_storeu_si128(target, shade);
                continue;
            }
        }
        const std::uint8_t* shadeRed = shadeRow + bpp * x + kRedByte;
        const __m128i colour = _mm_setr_epi32(int(colours[shadeRed[0]]), int(colours[shadeRed[bpp]]),
                                              int(colours[shadeRed[2 * bpp]]), int(colours[shadeRed[3 * bpp]]));
        const __m128i water = _mm_or_si128(_mm_and_si128(_mm_loadu_si128(target), spare), colour);
        if constexpr (kAllWater)
            _mm_storeu_si128(target, water);
        else
            _mm_storeu_si128(target, _mm_or_si128(_mm_and_si128(land, shade), _mm_andnot_si128(land, water)));
    }
    ComposeRowScalar(heightRow, shadeRow, out, x, count, T, colours);
}

[[gnu::target("avx2")]] inline __m256i Load256(const std::uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight pixels per step; a step all on land is one copy. Water colours are computed from the
// shade (kComputed) or one gathered table read.
template <bool kComputed, bool kAllWater>
[[gnu::target("avx2")]] void ComposeRowAvx2(const std::uint8_t* heightRow, const std::uint8_t* shadeRow,
                                            std::uint8_t* out, int count, int T, const WaterTable& colours)
{
    constexpr int bpp = Image::kBytesPerPixel;
    const __m256i threshold = _mm256_set1_epi32(T);
    const __m256i redMask = _mm256_set1_epi32(0xFF);
    const __m256i spare = _mm256_set1_epi32(int(kSpareBits));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i shade = Load256(shadeRow + bpp * x);
        auto* target = reinterpret_cast<__m256i*>(out + bpp * x);
        __m256i land = _mm256_setzero_si256();
        if constexpr (!kAllWater) {
            const __m256i heights = Load256(heightRow + bpp * x);
            land = _mm256_cmpgt_epi32(_mm256_and_si256(_mm256_srli_epi32(heights, 8 * kRedByte), redMask),
                                      threshold);
            if (_mm256_movemask_epi8(land) == -1) {
                _mm256_storeu_si256(target, shade);
                continue;
            }
        }
        const __m256i v = _mm256_and_si256(_mm256_srli_epi32(shade, 8 * kRedByte), redMask);
        __m256i colour;
        if constexpr (kComputed) {
            const __m256i red = _mm256_mulhi_epu16(v, _mm256_set1_epi32(kRedTimes));
            const __m256i green =
                _mm256_add_epi32(_mm256_mulhi_epu16(v, _mm256_set1_epi32(kGreenTimes)), _mm256_set1_epi32(40));
            const __m256i blue =
                _mm256_add_epi32(_mm256_mulhi_epu16(v, _mm256_set1_epi32(kBlueTimes)), _mm256_set1_epi32(99));
            colour = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(red, 8 * kRedByte),
                                                     _mm256_slli_epi32(green, 8 * kGreenByte)),
                                     _mm256_slli_epi32(blue, 8 * kBlueByte));
        } else {
            colour = _mm256_i32gather_epi32(reinterpret_cast<const int*>(colours.data()), v, 4);
        }
        const __m256i water = _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(target), spare), colour);
        if constexpr (kAllWater)
            _mm256_storeu_si256(target, water);
        else
            _mm256_storeu_si256(target, _mm256_blendv_epi8(water, shade, land));
    }
    ComposeRowScalar(heightRow, shadeRow, out, x, count, T, colours);
}
#endif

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
    // AVX2 where the processor has it: BM_WaterPath measures it a quarter faster than SSE2.
    static const PixelPath fastest = PathAvailable(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Sse2;
    ApplyWater(heights, shade, display, T, scaled, fastest);
}

void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled,
                PixelPath path)
{
    assert(heights.width() == display.width() && heights.height() == display.height());
    assert(shade.width() == display.width() && shade.height() == display.height());
    assert(PathAvailable(path));
    const int w = display.width();
    constexpr int bpp = Image::kBytesPerPixel;
    if (T < 0) {
        // No height is at or below the threshold: the display is the shade.
        for (int y = 0; y < display.height(); ++y)
            std::memcpy(display.scanLine(y), shade.scanLine(y), std::size_t(w) * bpp);
        return;
    }
    const WaterColours colours = WaterColoursByShade(T, scaled);
    // At T = 255 every height is water and the heights need not be read.
    const bool allWater = T >= 255;
    using Row = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, int, int, const WaterTable&);
    Row row = nullptr;
#ifdef __SSE2__
    if (path == PixelPath::Sse2) {
        row = allWater ? ComposeRowSse2<true> : ComposeRowSse2<false>;
    } else if (path == PixelPath::Avx2) {
        if (colours.brightnessIsShade)
            row = allWater ? ComposeRowAvx2<true, true> : ComposeRowAvx2<true, false>;
        else
            row = allWater ? ComposeRowAvx2<false, true> : ComposeRowAvx2<false, false>;
    }
#endif
    for (int y = 0; y < display.height(); ++y) {
        const std::uint8_t* heightRow = heights.scanLine(y);
        const std::uint8_t* shadeRow = shade.scanLine(y);
        std::uint8_t* out = display.scanLine(y);
        if (row)
            row(heightRow, shadeRow, out, w, T, colours.table);
        else
            ComposeRowScalar(heightRow, shadeRow, out, 0, w, T, colours.table);
    }
}

} // namespace velmora
