#include "shading/Relief.h"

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

// The step of a height difference: the difference times the single-precision factor,
// multiplied in extended precision and rounded half to even.
long long ReliefStep(int difference, float f)
{
    return RoundHalfEven(static_cast<long double>(difference) * static_cast<long double>(f));
}

// Only the low 16 bits of a step reach the wrapped sum; taking them first keeps the integer
// arithmetic defined even for the out-of-range result of rounding a huge or NaN product.
int Step16(int difference, float f)
{
    return static_cast<int>(ReliefStep(difference, f) & 0xFFFF);
}

// The amount (mod 65536) a pass adds to the lower of a pixel's two heights, by d - c + 255 (d its
// own height, c its neighbour's): +step(d - c) when c <= d, -step(c - d) when c > d. A pass meets
// only 256 differences, so their extended-precision steps are computed once per pass, not per pixel.
using ReliefTable = std::array<std::int32_t, 511>;

ReliefTable ReliefTableOf(float f)
{
    ReliefTable table{};
    for (int k = 0; k < 256; ++k) {
        const int step = Step16(k, f);
        table[std::size_t(255 + k)] = step;                 // c <= d: c + step
        table[std::size_t(255 - k)] = (0x10000 - step) & 0xFFFF; // c > d: d - step
    }
    return table;
}

// The grey pixel of level e (any int; wrapped to 16 bits, then clamped) over `pixel`, whose
// spare byte stays.
void WriteShade(std::uint8_t* pixel, int sum)
{
    const int e = static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
    const std::uint32_t v = static_cast<std::uint32_t>(std::clamp(e, 0, 255));
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    word = (word & kSpareBits) | ColourBits(v * 0x010101u);
    std::memcpy(pixel, &word, sizeof word);
}

// Dest pixels x = from .. count - 1 of one row: c from the row above at x + 1, d from the own row at x.
void ShadeRowScalar(const std::uint8_t* above, const std::uint8_t* own, std::uint8_t* out, int from,
                    int count, const ReliefTable& table)
{
    constexpr int bpp = Image::kBytesPerPixel;
    for (int x = from; x < count; ++x) {
        const int c = above[bpp * (x + 1) + kRedByte];
        const int d = own[bpp * x + kRedByte];
        WriteShade(out + bpp * x, std::min(c, d) + table[std::size_t(d - c + 255)]);
    }
}

#ifdef __SSE2__
// Eight pixels per step; the table is read lane by lane into 16-bit lanes, whose addition wraps
// as the 16-bit sum does, and the signed-to-unsigned pack is the clamp to 0..255.
void ShadeRowSse2(const std::uint8_t* above, const std::uint8_t* own, std::uint8_t* out, int count,
                  const ReliefTable& table)
{
    constexpr int bpp = Image::kBytesPerPixel;
    const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto red = [](__m128i pixels) {
        return _mm_and_si128(_mm_srli_epi32(pixels, 8 * kRedByte), _mm_set1_epi32(0xFF));
    };
    const __m128i spare = _mm_set1_epi32(int(kSpareBits));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m128i c = _mm_packs_epi32(red(load(above + bpp * (x + 1))), red(load(above + bpp * (x + 5))));
        const __m128i d = _mm_packs_epi32(red(load(own + bpp * x)), red(load(own + bpp * (x + 4))));
        const __m128i index = _mm_add_epi16(_mm_sub_epi16(d, c), _mm_set1_epi16(255));
        __m128i add = _mm_setzero_si128();
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 0))], 0);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 1))], 1);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 2))], 2);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 3))], 3);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 4))], 4);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 5))], 5);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 6))], 6);
        add = _mm_insert_epi16(add, table[std::size_t(_mm_extract_epi16(index, 7))], 7);
        const __m128i levels = _mm_packus_epi16(_mm_add_epi16(_mm_min_epi16(c, d), add), add);
        const __m128i pairs = _mm_unpacklo_epi8(levels, levels); // every level in two bytes
        const __m128i greyLow = _mm_andnot_si128(spare, _mm_unpacklo_epi16(pairs, pairs));
        const __m128i greyHigh = _mm_andnot_si128(spare, _mm_unpackhi_epi16(pairs, pairs));
        auto* low = reinterpret_cast<__m128i*>(out + bpp * x);
        auto* high = reinterpret_cast<__m128i*>(out + bpp * (x + 4));
        _mm_storeu_si128(low, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(low), spare), greyLow));
        _mm_storeu_si128(high, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(high), spare), greyHigh));
    }
    ShadeRowScalar(above, own, out, x, count, table);
}

[[gnu::target("avx2")]] inline __m256i Load256(const std::uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight pixels per step with one gathered table read.
[[gnu::target("avx2")]] void ShadeRowAvx2(const std::uint8_t* above, const std::uint8_t* own,
                                          std::uint8_t* out, int count, const ReliefTable& table)
{
    constexpr int bpp = Image::kBytesPerPixel;
    const __m256i redMask = _mm256_set1_epi32(0xFF);
    const __m256i spare = _mm256_set1_epi32(int(kSpareBits));
    // Copies the low byte of every 32-bit lane into all four of its bytes.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,
                                            0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i c = _mm256_and_si256(_mm256_srli_epi32(Load256(above + bpp * (x + 1)), 8 * kRedByte), redMask);
        const __m256i d = _mm256_and_si256(_mm256_srli_epi32(Load256(own + bpp * x), 8 * kRedByte), redMask);
        const __m256i index = _mm256_add_epi32(_mm256_sub_epi32(d, c), _mm256_set1_epi32(255));
        const __m256i add = _mm256_i32gather_epi32(table.data(), index, 4);
        const __m256i sum = _mm256_add_epi32(_mm256_min_epi32(c, d), add);
        const __m256i wrapped = _mm256_srai_epi32(_mm256_slli_epi32(sum, 16), 16);
        const __m256i level = _mm256_min_epi32(_mm256_max_epi32(wrapped, _mm256_setzero_si256()), redMask);
        const __m256i grey = _mm256_andnot_si256(spare, _mm256_shuffle_epi8(level, spread));
        auto* target = reinterpret_cast<__m256i*>(out + bpp * x);
        _mm256_storeu_si256(target, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(target), spare), grey));
    }
    ShadeRowScalar(above, own, out, x, count, table);
}
#endif

} // namespace

std::uint8_t ReliefLevel(int c, int d, float f)
{
    // A pixel lower than its neighbour is darkened from its own height; otherwise it is
    // brightened from the neighbour's height, not its own: the two cases are not mirror images.
    // The sum is 16-bit and wraps before the clamp, so a huge step (f = 200 on a 255-level
    // cliff) lands bright rather than black; maps have always shaded that way.
    const int e = c > d ? Wrap16(d - Step16(c - d, f)) : Wrap16(c + Step16(d - c, f));
    return static_cast<std::uint8_t>(std::clamp(e, 0, 255));
}

void ApplyRelief(const Image& src, Image& dest, float f)
{
    // AVX2 where the processor has it (BM_ReliefPath compares the paths).
    static const PixelPath fastest = PathAvailable(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Sse2;
    ApplyRelief(src, dest, f, fastest);
}

void ApplyRelief(const Image& src, Image& dest, float f, PixelPath path)
{
    assert(src.width() == dest.width() && src.height() == dest.height());
    assert(PathAvailable(path));
    const int w = dest.width();
    const int h = dest.height();
    if (dest.isEmpty())
        return;

    std::memcpy(dest.scanLine(0), src.scanLine(0), std::size_t(w) * Image::kBytesPerPixel);
    if (h < 2)
        return;

    const ReliefTable table = ReliefTableOf(f);
    constexpr int bpp = Image::kBytesPerPixel;
    for (int r = 1; r < h; ++r) {
        const std::uint8_t* above = src.scanLine(r - 1);
        const std::uint8_t* own = src.scanLine(r);
        std::uint8_t* out = dest.scanLine(r);

        // The last column has no up-right neighbour: it takes the source pixel one row up.
        std::memcpy(out + bpp * (w - 1), above + bpp * (w - 1), bpp);

        switch (path) {
#ifdef __SSE2__
        case PixelPath::Sse2:
            ShadeRowSse2(above, own, out, w - 1, table);
            break;
        case PixelPath::Avx2:
        case PixelPath::Avx512: // whatever has AVX-512 has AVX2; relief has no wider steps
            ShadeRowAvx2(above, own, out, w - 1, table);
            break;
#endif
        default:
            ShadeRowScalar(above, own, out, 0, w - 1, table);
        }
    }
}

} // namespace velmora
