// The water pass eight pixels per step (AVX2) and sixteen (AVX-512), each compiled for its
// instruction set and taken only where the processor has it.

#include "shading/Water.h"
#include "shading/WaterPass.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace velmora {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The byte picks and the multiplications below assume blue, green, red, spare in memory order.
static_assert(kBlueByte == 0 && kGreenByte == 1 && kRedByte == 2 && kSpareByte == 3);

// A byte shuffle putting each pixel's red byte into both 16-bit halves of the pixel (the other
// bytes zero; -1 picks zero): one multiply-high then gives blue in the low half and red in the
// high half. The shuffles pick within 128-bit lanes, so the picks repeat every four pixels.
constexpr std::array<std::int8_t, 64> kRedTwice = [] {
    std::array<std::int8_t, 64> picks{};
    for (std::size_t i = 0; i < picks.size(); ++i)
        picks[i] = i % 2 == 1 ? std::int8_t(-1) : std::int8_t(i % 16 / 4 * 4 + kRedByte);
    return picks;
}();

constexpr int kBlueRedTimes = kBlueTimes | kRedTimes << 16;
// The colour of brightness 0, to which the products are added.
constexpr std::uint32_t kColourOfZero = ColourBits(WaterColour(0));

// Composes pixels one by one up to the display's first kBytes boundary and returns where the
// steps start: the images share their alignment, so no step then straddles two cache lines.
template <std::uintptr_t kBytes>
std::size_t ComposeUpToBoundary(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                                std::size_t count, const WaterPass& pass)
{
    const std::uintptr_t past = reinterpret_cast<std::uintptr_t>(out) % kBytes;
    const std::size_t head = std::min(count, std::size_t((kBytes - past) % kBytes / Image::kBytesPerPixel));
    ComposeScalar(heights, shade, out, 0, head, pass);
    return head;
}

[[gnu::target("avx2")]] inline __m256i Load256(const std::uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The water colour bits of eight brightnesses, each in both 16-bit halves of its pixel.
[[gnu::target("avx2")]] inline __m256i WaterColours256(__m256i v)
{
    const __m256i blueRed = _mm256_mulhi_epu16(v, _mm256_set1_epi32(kBlueRedTimes));
    // The green factor in the low half only, so the high half's product is zero.
    const __m256i green = _mm256_slli_epi32(_mm256_mulhi_epu16(v, _mm256_set1_epi32(kGreenTimes)), 8);
    return _mm256_add_epi32(_mm256_or_si256(blueRed, green), _mm256_set1_epi32(int(kColourOfZero)));
}

// A step all on land is one copy. Water colours are computed from the brightness, or where no
// multiplier gives it, one gathered read of the colour table.
template <bool kAllWater, BrightnessRule kRule>
[[gnu::target("avx2")]] void ComposeAvx2Run(const std::uint8_t* heights, const std::uint8_t* shade,
                                            std::uint8_t* out, std::size_t count, const WaterPass& pass)
{
    constexpr std::size_t bpp = Image::kBytesPerPixel;
    // The height's red byte compared in place: masked, not shifted down.
    const __m256i threshold = _mm256_set1_epi32(pass.T << 8 * kRedByte);
    const __m256i redBits = _mm256_set1_epi32(0xFF << 8 * kRedByte);
    const __m256i spare = _mm256_set1_epi32(int(kSpareBits));
    const __m256i redTwice = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kRedTwice.data()));
    const __m128i shift = _mm_cvtsi32_si128(pass.shift);
    const __m256i times = _mm256_set1_epi16(static_cast<short>(pass.times));
    const __m256i top = _mm256_set1_epi16(255);
    std::size_t x = ComposeUpToBoundary<32>(heights, shade, out, count, pass);
    for (; x + 8 <= count; x += 8) {
        const __m256i shadePixels = Load256(shade + bpp * x);
        auto* target = reinterpret_cast<__m256i*>(out + bpp * x);
        __m256i land = _mm256_setzero_si256();
        if constexpr (!kAllWater) {
            land = _mm256_cmpgt_epi32(_mm256_and_si256(Load256(heights + bpp * x), redBits), threshold);
            if (_mm256_movemask_epi8(land) == -1) {
                _mm256_storeu_si256(target, shadePixels);
                continue;
            }
        }
        __m256i colour;
        if constexpr (kRule == BrightnessRule::Table) {
            const __m256i s = _mm256_and_si256(_mm256_srli_epi32(shadePixels, 8 * kRedByte), _mm256_set1_epi32(0xFF));
            colour = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pass.colours.data()), s, 4);
        } else {
            __m256i v = _mm256_shuffle_epi8(shadePixels, redTwice);
            if constexpr (kRule == BrightnessRule::Multiply)
                v = _mm256_min_epu16(_mm256_mulhi_epu16(_mm256_sll_epi16(v, shift), times), top);
            colour = WaterColours256(v);
        }
        const __m256i water = _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(target), spare), colour);
        if constexpr (kAllWater)
            _mm256_storeu_si256(target, water);
        else
            _mm256_storeu_si256(target, _mm256_blendv_epi8(water, shadePixels, land));
    }
    ComposeScalar(heights, shade, out, x, count, pass);
}

template <bool kAllWater>
void ComposeAvx2For(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                    std::size_t count, const WaterPass& pass)
{
    switch (pass.rule) {
    case BrightnessRule::Shade:
        return ComposeAvx2Run<kAllWater, BrightnessRule::Shade>(heights, shade, out, count, pass);
    case BrightnessRule::Multiply:
        return ComposeAvx2Run<kAllWater, BrightnessRule::Multiply>(heights, shade, out, count, pass);
    case BrightnessRule::Table:
        return ComposeAvx2Run<kAllWater, BrightnessRule::Table>(heights, shade, out, count, pass);
    }
}

#define VELMORA_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi")

[[VELMORA_AVX512]] inline __m512i Load512(const std::uint8_t* p)
{
    return _mm512_loadu_si512(p);
}

// The brightness of every byte of v read from the 256-entry table: two 128-entry byte permutes,
// and each index's top bit picks between them.
[[VELMORA_AVX512]] inline __m512i Brightness512(__m512i v, const __m512i (&table)[4])
{
    const __m512i low = _mm512_permutex2var_epi8(table[0], v, table[1]);
    const __m512i high = _mm512_permutex2var_epi8(table[2], v, table[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// Sixteen pixels per step, land and water told apart by a mask register. A step all on land is
// one copy; where no multiplier gives the brightness, it is read from the table with byte
// permutes (faster than a gather, slower than the multiplication).
template <bool kAllWater, BrightnessRule kRule>
[[VELMORA_AVX512]] void ComposeAvx512Run(const std::uint8_t* heights, const std::uint8_t* shade,
                                         std::uint8_t* out, std::size_t count, const WaterPass& pass)
{
    constexpr std::size_t bpp = Image::kBytesPerPixel;
    const __m512i threshold = _mm512_set1_epi32(pass.T << 8 * kRedByte);
    const __m512i redBits = _mm512_set1_epi32(0xFF << 8 * kRedByte);
    const __m512i spare = _mm512_set1_epi32(int(kSpareBits));
    const __m512i redTwice = _mm512_loadu_si512(kRedTwice.data());
    const __m512i blueRedTimes = _mm512_set1_epi32(kBlueRedTimes);
    const __m512i greenTimes = _mm512_set1_epi32(kGreenTimes);
    const __m512i colourOfZero = _mm512_set1_epi32(int(kColourOfZero));
    const __m128i shift = _mm_cvtsi32_si128(pass.shift);
    const __m512i times = _mm512_set1_epi16(static_cast<short>(pass.times));
    const __m512i top = _mm512_set1_epi16(255);
    __m512i table[4];
    for (int i = 0; i < 4; ++i)
        table[i] = Load512(pass.brightness.data() + 64 * i);
    std::size_t x = ComposeUpToBoundary<64>(heights, shade, out, count, pass);
    for (; x + 16 <= count; x += 16) {
        const __m512i shadePixels = Load512(shade + bpp * x);
        std::uint8_t* target = out + bpp * x;
        __mmask16 land = 0;
        if constexpr (!kAllWater) {
            land = _mm512_cmpgt_epu32_mask(_mm512_and_si512(Load512(heights + bpp * x), redBits), threshold);
            if (land == 0xFFFF) {
                _mm512_storeu_si512(target, shadePixels);
                continue;
            }
        }
        __m512i v = _mm512_shuffle_epi8(shadePixels, redTwice);
        if constexpr (kRule == BrightnessRule::Multiply)
            v = _mm512_min_epu16(_mm512_mulhi_epu16(_mm512_sll_epi16(v, shift), times), top);
        // The zero bytes between the red picks read brightness 0, which shade 0 always has.
        if constexpr (kRule == BrightnessRule::Table)
            v = Brightness512(v, table);
        const __m512i blueRed = _mm512_mulhi_epu16(v, blueRedTimes);
        // Green, below 256 in the low half, moves up a byte within that half.
        const __m512i green = _mm512_slli_epi16(_mm512_mulhi_epu16(v, greenTimes), 8);
        const __m512i colour = _mm512_add_epi32(_mm512_or_si512(blueRed, green), colourOfZero);
        // (target & spare) | colour
        const __m512i water = _mm512_ternarylogic_epi32(Load512(target), spare, colour, 0xEA);
        _mm512_storeu_si512(target, _mm512_mask_blend_epi32(land, water, shadePixels));
    }
    ComposeScalar(heights, shade, out, x, count, pass);
}

template <bool kAllWater>
void ComposeAvx512For(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                      std::size_t count, const WaterPass& pass)
{
    switch (pass.rule) {
    case BrightnessRule::Shade:
        return ComposeAvx512Run<kAllWater, BrightnessRule::Shade>(heights, shade, out, count, pass);
    case BrightnessRule::Multiply:
        return ComposeAvx512Run<kAllWater, BrightnessRule::Multiply>(heights, shade, out, count, pass);
    case BrightnessRule::Table:
        return ComposeAvx512Run<kAllWater, BrightnessRule::Table>(heights, shade, out, count, pass);
    }
}

} // namespace

void ComposeAvx2(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                 std::size_t count, const WaterPass& pass)
{
    (pass.allWater ? ComposeAvx2For<true> : ComposeAvx2For<false>)(heights, shade, out, count, pass);
}

void ComposeAvx512(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                   std::size_t count, const WaterPass& pass)
{
    (pass.allWater ? ComposeAvx512For<true> : ComposeAvx512For<false>)(heights, shade, out, count, pass);
}

#endif

} // namespace velmora
