/*
 * Draws lines and filled rectangles straight into an image's bytes, and copies whole images. A
 * line tests each point that LineDDA hands it against the image, while a rectangle is clipped once
 * and then painted row by row. Both leave the spare byte of each pixel alone.
 */
#include "Canvas.h"

#include "LineDDA.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velmora {

namespace {

// The image's geometry held in locals: every byte store may alias the Image object, so reading
// width and data through it would reload them at every pixel.
struct Surface {
    std::uint8_t* bytes;
    int width;
    int height;

    bool contains(Point p) const noexcept
    {
        // A negative coordinate turns into a huge unsigned number, so one comparison checks both
        // ends: -1 becomes 4294967295. An empty image contains no point, which keeps its null
        // bytes from being used.
        return unsigned(p.x) < unsigned(width) && unsigned(p.y) < unsigned(height);
    }
    std::uint8_t* at(Point p) const noexcept
    {
        return bytes + (std::size_t(p.y) * std::size_t(width) + std::size_t(p.x)) * Image::kBytesPerPixel;
    }
};

Surface SurfaceOf(Image& image)
{
    return Surface{image.isEmpty() ? nullptr : image.scanLine(0), image.width(), image.height()};
}

// Paints `count` pixels from `row` on with colour bits `colour`, keeping every spare byte.
void PaintRow(std::uint8_t* row, int count, std::uint32_t colour)
{
    // Both loops share x: with SSE2, 10 pixels are painted as two blocks of four and the last two
    // singly. The colour is ORed in, so its spare bits must be 0, as ColourBits leaves them.
    int x = 0;
#ifdef __SSE2__
    const __m128i spare = _mm_set1_epi32(int(kSpareBits));
    const __m128i paint = _mm_set1_epi32(int(colour));
    for (; x + 4 <= count; x += 4) {
        // A row may start at any pixel, so the load and store are the unaligned kind.
        auto* p = reinterpret_cast<__m128i*>(row + Image::kBytesPerPixel * x);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), spare), paint));
    }
#endif
    for (; x < count; ++x) {
        std::uint32_t word;
        std::memcpy(&word, row + Image::kBytesPerPixel * x, sizeof word);
        word = (word & kSpareBits) | colour;
        std::memcpy(row + Image::kBytesPerPixel * x, &word, sizeof word);
    }
}

} // namespace

void Canvas::LineTo(int x, int y)
{
    const Point from = pos_;
    // The position moves even when the whole line lies outside the image, so the next line starts
    // from the right place.
    pos_ = Point{x, y};
    const Surface surface = SurfaceOf(image_);
    if (penMode == PenMode::Not) {
        LineDDA(from, pos_, [surface](Point p) {
            if (!surface.contains(p))
                return;
            std::uint8_t* bytes = surface.at(p);
            // The complement is computed as an int, and the cast keeps its low byte: 0x0F becomes
            // 0xF0.
            bytes[kBlueByte] = std::uint8_t(~bytes[kBlueByte]);
            bytes[kGreenByte] = std::uint8_t(~bytes[kGreenByte]);
            bytes[kRedByte] = std::uint8_t(~bytes[kRedByte]);
        });
    } else {
        const TColor colour = penColor;
        LineDDA(from, pos_, [surface, colour](Point p) {
            if (surface.contains(p))
                PaintColour(surface.at(p), colour);
        });
    }
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width());
    bottom = std::min(bottom, image_.height());
    // Only the width needs a test, since the row loop does not run when top >= bottom.
    if (left >= right)
        return;
    const std::uint32_t colour = ColourBits(brushColor);
    for (int y = top; y < bottom; ++y)
        PaintRow(image_.pixelBytes(left, y), right - left, colour);
}

void BitBlt(const Image& from, Image& to)
{
    // Assignment copies the spare bytes too, and gives the target the source's size.
    to = from;
}

} // namespace velmora
