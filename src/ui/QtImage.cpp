#include "QtImage.h"

#include <cassert>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace velmora {

namespace {

// Our pixel read as one word (little-endian, see Image.h) is spare, red, green, blue from the
// top byte down, and a QRgb is alpha, red, green, blue: the colours line up, and the spare
// byte's place takes an opaque alpha.
static_assert(kBlueByte == 0 && kGreenByte == 1 && kRedByte == 2 && kSpareByte == 3);
static_assert(kSpareBits == qRgba(0, 0, 0, 255));

QRgb Shown(std::uint32_t word)
{
    return word | kSpareBits;
}

std::uint32_t WordAt(const std::uint8_t* in, int x)
{
    std::uint32_t word;
    std::memcpy(&word, in + Image::kBytesPerPixel * x, sizeof word);
    return word;
}

// Four pixels per step where SSE2 is there (the compiler leaves these loops scalar at -O2).
bool RowDiffers(const std::uint8_t* in, const QRgb* shown, int width)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi32(int(kSpareBits));
    __m128i differ = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + Image::kBytesPerPixel * x));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + x));
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_or_si128(words, opaque), old));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xFFFF)
        return true;
#endif
    for (; x < width; ++x)
        if (Shown(WordAt(in, x)) != shown[x])
            return true;
    return false;
}

void ConvertRow(const std::uint8_t* in, QRgb* out, int width)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi32(int(kSpareBits));
    for (; x + 4 <= width; x += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + Image::kBytesPerPixel * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(words, opaque));
    }
#endif
    for (; x < width; ++x)
        out[x] = Shown(WordAt(in, x));
}

} // namespace

QImage ToQImage(const Image& image)
{
    QImage out(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        ConvertRow(image.scanLine(y), reinterpret_cast<QRgb*>(out.scanLine(y)), image.width());
    return out;
}

void UpdateQImage(const Image& image, QImage& target)
{
    assert(target.format() == QImage::Format_RGB32 && target.width() == image.width() &&
           target.height() == image.height());
    for (int y = 0; y < image.height(); ++y) {
        // Read-only first: scanLine() on a shared QImage would copy it.
        const auto* shown = reinterpret_cast<const QRgb*>(target.constScanLine(y));
        if (RowDiffers(image.scanLine(y), shown, image.width()))
            ConvertRow(image.scanLine(y), reinterpret_cast<QRgb*>(target.scanLine(y)), image.width());
    }
}

} // namespace velmora
