#include "shading/Relief.h"

#include "model/Rounding.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace velmora {

namespace {

// The step of a height difference: the difference times the single-precision factor,
// multiplied in extended precision and rounded half to even.
long long ReliefStep(int difference, float f)
{
    return RoundHalfEven(static_cast<long double>(difference) * static_cast<long double>(f));
}

} // namespace

std::uint8_t ReliefLevel(int c, int d, float f)
{
    // A pixel lower than its neighbour is darkened from its own height; otherwise it is
    // brightened from the neighbour's height, not its own: the two cases are not mirror images.
    // The sum is 16-bit and wraps before the clamp, so a huge step (f = 200 on a 255-level
    // cliff) lands bright rather than black; maps have always shaded that way.
    const int e = c > d ? Wrap16(d - ReliefStep(c - d, f)) : Wrap16(c + ReliefStep(d - c, f));
    return static_cast<std::uint8_t>(std::clamp(e, 0, 255));
}

void ApplyRelief(const Image& src, Image& dest, float f)
{
    assert(src.width() == dest.width() && src.height() == dest.height());
    const int w = dest.width();
    const int h = dest.height();
    if (dest.isEmpty())
        return;

    std::memcpy(dest.scanLine(0), src.scanLine(0), std::size_t(w) * Image::kBytesPerPixel);
    if (h < 2)
        return;

    constexpr int bpp = Image::kBytesPerPixel;
    for (int r = 1; r < h; ++r) {
        const std::uint8_t* above = src.scanLine(r - 1);
        const std::uint8_t* own = src.scanLine(r);
        std::uint8_t* out = dest.scanLine(r);

        // The last column has no up-right neighbour: it takes the source pixel one row up.
        std::memcpy(out + bpp * (w - 1), above + bpp * (w - 1), bpp);

        for (int x = w - 1; x >= 1; --x) {
            const int c = above[bpp * x + kRedByte];
            const int d = own[bpp * (x - 1) + kRedByte];
            const std::uint8_t e = ReliefLevel(c, d, f);
            std::uint8_t* p = out + bpp * (x - 1);
            p[kBlueByte] = p[kGreenByte] = p[kRedByte] = e; // the spare byte stays as it was
        }
    }
}

} // namespace velmora
