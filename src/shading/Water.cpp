#include "shading/Water.h"

#include "model/Rounding.h"
#include "shading/WaterPass.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace velmora {

namespace {

// Water colour bits by brightness, the same for every pass.
constexpr std::array<std::uint32_t, 256> kColourBitsByBrightness = [] {
    std::array<std::uint32_t, 256> bits{};
    for (int v = 0; v < 256; ++v)
        bits[std::size_t(v)] = ColourBits(WaterColour(v));
    return bits;
}();

// ScaledBrightness of every shade, without its extended-precision steps where they cannot matter.
// The extended product lies within 255·2^-63 of 255·s / D, so unless that is a whole number its
// truncation is the integer quotient; a whole number may come out just below, so those shades take
// ScaledBrightness itself. Shades above D all clamp to 255.
void ScaledBrightnessByShade(std::array<std::uint8_t, 256>& brightness, int T, long double factor)
{
    const int D = T == 0 ? 1 : T;
    int quotient = 0; // of 255·s / D
    int remainder = 0;
    for (int s = 0; s < 256; ++s) {
        int v = 255;
        if (s <= D)
            v = remainder == 0 ? ScaledBrightness(s, factor) : quotient;
        brightness[std::size_t(s)] = static_cast<std::uint8_t>(v);
        quotient += 255 / D;
        remainder += 255 % D;
        if (remainder >= D) {
            remainder -= D;
            ++quotient;
        }
    }
}

#ifdef __SSE2__
// Whether v = min(((s << shift) · times) >> 16, 255) gives every shade's brightness, checked in
// the 16-bit steps of the vector runs, eight shades at a time.
bool MultiplierFits(const std::array<std::uint8_t, 256>& brightness, int shift, int times)
{
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m128i factor = _mm_set1_epi16(static_cast<short>(times));
    const __m128i top = _mm_set1_epi16(255);
    __m128i shades = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    __m128i differ = _mm_setzero_si128();
    for (std::size_t s = 0; s < 256; s += 8) {
        const __m128i product = _mm_mulhi_epu16(_mm_sll_epi16(shades, count), factor);
        // min(product, 255) without SSE4.1's unsigned minimum
        const __m128i v = _mm_sub_epi16(product, _mm_subs_epu16(product, top));
        const __m128i expected = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(brightness.data() + s)), _mm_setzero_si128());
        differ = _mm_or_si128(differ, _mm_xor_si128(v, expected));
        shades = _mm_add_epi16(shades, _mm_set1_epi16(8));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

// The multiplier of v = min(((s << shift) · times) >> 16, 255) that gives every shade's
// brightness, if one does: for each shift the two nearest to 255 / D are tried, the others are
// further off. Most thresholds have one; a few whose extended-precision products fall just short
// of a whole number (T = 27, 54, ...) keep reading the table.
bool FindMultiplier(WaterPass& pass)
{
    const int D = pass.T == 0 ? 1 : pass.T;
    for (int shift = 0; shift <= 8; ++shift) {
        const int nearest = (255 << (16 - shift)) / D;
        for (int times = nearest; times <= nearest + 1 && times < 0x10000; ++times) {
            if (MultiplierFits(pass.brightness, shift, times)) {
                pass.shift = shift;
                pass.times = times;
                return true;
            }
        }
    }
    return false;
}
#else
// Only the vector runs multiply.
bool FindMultiplier(WaterPass&)
{
    return false;
}
#endif

#ifdef __SSE2__
// Four pixels per step; a step all on land is one copy, water colours are read lane by lane.
template <bool kAllWater>
void ComposeSse2(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                 std::size_t count, const WaterPass& pass)
{
    constexpr std::size_t bpp = Image::kBytesPerPixel;
    const __m128i threshold = _mm_set1_epi32(pass.T);
    const __m128i redMask = _mm_set1_epi32(0xFF);
    const __m128i spare = _mm_set1_epi32(int(kSpareBits));
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i shadePixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shade + bpp * x));
        auto* target = reinterpret_cast<__m128i*>(out + bpp * x);
        __m128i land = _mm_setzero_si128();
        if constexpr (!kAllWater) {
            const __m128i heightPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(heights + bpp * x));
            land = _mm_cmpgt_epi32(_mm_and_si128(_mm_srli_epi32(heightPixels, 8 * kRedByte), redMask), threshold);
            if (_mm_movemask_epi8(land) == 0xFFFF) {
                _mm_storeu_si128(target, shadePixels);
                continue;
            }
        }
        const std::uint8_t* shadeRed = shade + bpp * x + kRedByte;
        const auto& colours = pass.colours;
        const __m128i colour = _mm_setr_epi32(int(colours[shadeRed[0]]), int(colours[shadeRed[bpp]]),
                                              int(colours[shadeRed[2 * bpp]]), int(colours[shadeRed[3 * bpp]]));
        const __m128i water = _mm_or_si128(_mm_and_si128(_mm_loadu_si128(target), spare), colour);
        if constexpr (kAllWater)
            _mm_storeu_si128(target, water);
        else
            _mm_storeu_si128(target, _mm_or_si128(_mm_and_si128(land, shadePixels), _mm_andnot_si128(land, water)));
    }
    ComposeScalar(heights, shade, out, x, count, pass);
}
#endif

} // namespace

WaterPass WaterPassOf(int T, bool scaled)
{
    WaterPass pass;
    pass.T = T;
    pass.allWater = T >= 255;
    for (int s = 0; s < 256; ++s)
        pass.brightness[std::size_t(s)] = static_cast<std::uint8_t>(s);
    const long double factor = ScaledWaterFactor(T);
    if (scaled && T < 255) {
        ScaledBrightnessByShade(pass.brightness, T, factor);
        pass.rule = FindMultiplier(pass) ? BrightnessRule::Multiply : BrightnessRule::Table;
    }
    for (std::size_t s = 0; s < 256; ++s)
        pass.colours[s] = kColourBitsByBrightness[pass.brightness[s]];
    return pass;
}

void ComposeScalar(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                   std::size_t from, std::size_t count, const WaterPass& pass)
{
    constexpr std::size_t bpp = Image::kBytesPerPixel;
    const int T = pass.T; // read once: the stores below might otherwise change it
    for (std::size_t x = from; x < count; ++x) {
        const std::uint8_t* shadePixel = shade + bpp * x;
        if (heights[bpp * x + kRedByte] > T) {
            std::memcpy(out + bpp * x, shadePixel, bpp);
            continue;
        }
        std::uint32_t word;
        std::memcpy(&word, out + bpp * x, sizeof word);
        word = (word & kSpareBits) | pass.colours[shadePixel[kRedByte]];
        std::memcpy(out + bpp * x, &word, sizeof word);
    }
}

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

void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled)
{
    // The widest steps the processor has (BM_WaterPath compares the paths).
    static const PixelPath fastest = PathAvailable(PixelPath::Avx512) ? PixelPath::Avx512
                                     : PathAvailable(PixelPath::Avx2) ? PixelPath::Avx2
                                                                      : PixelPath::Sse2;
    ApplyWater(heights, shade, display, T, scaled, fastest);
}

void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled,
                PixelPath path)
{
    assert(heights.width() == display.width() && heights.height() == display.height());
    assert(shade.width() == display.width() && shade.height() == display.height());
    assert(PathAvailable(path));
    if (display.isEmpty())
        return;
    // An image's rows lie back to back, so the pass walks each image as one run of pixels: no
    // step is cut short at the end of a row.
    const std::size_t count = std::size_t(display.width()) * std::size_t(display.height());
    if (T < 0) {
        // No height is at or below the threshold: the display is the shade.
        std::memcpy(display.scanLine(0), shade.scanLine(0), count * Image::kBytesPerPixel);
        return;
    }
    const WaterPass pass = WaterPassOf(T, scaled);
    const std::uint8_t* h = heights.scanLine(0);
    const std::uint8_t* s = shade.scanLine(0);
    std::uint8_t* out = display.scanLine(0);
    switch (path) {
#ifdef __SSE2__
    case PixelPath::Sse2:
        (pass.allWater ? ComposeSse2<true> : ComposeSse2<false>)(h, s, out, count, pass);
        return;
    case PixelPath::Avx2:
        ComposeAvx2(h, s, out, count, pass);
        return;
    case PixelPath::Avx512:
        ComposeAvx512(h, s, out, count, pass);
        return;
#endif
    default:
        ComposeScalar(h, s, out, 0, count, pass);
    }
}

} // namespace velmora
