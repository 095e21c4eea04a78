/*
 * Draws lines and filled rectangles through Canvas on small images and compares the outcome with
 * known pixels or with a whole expected image. The two sweeps start the drawn image and the
 * expected one from the same patterned original and apply the expected change with a one-pixel
 * helper. Comparing entire images then also catches a pixel or spare byte changed where nothing
 * should have happened. The last test leaves Canvas aside and checks the pixel accessors that the
 * others rely on.
 */
#include "model/Canvas.h"
#include "model/LineDDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace velmora;

namespace {

// For the 9 x 7 images used here the first three bytes reach at most 62, 26 and 48. Copied
// clWaterLine bytes are 214, 134 and 99, so a painted pixel cannot be mistaken for an unpainted
// one. The fourth byte is nonzero so that clearing it shows.
Image Patterned(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixelBytes(x, y);
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(x + y * 3);
            p[2] = std::uint8_t(x * y);
            p[3] = 0x5A;
        }
    return image;
}

// What a pen stroke does to one pixel, written out the plain way.
void PlotPlainly(Image& image, Point p, PenMode mode, TColor colour)
{
    // Clipping comes before the bytes are addressed, so callers may pass every point of a line,
    // including those off the image.
    if (!image.contains(p.x, p.y))
        return;
    std::uint8_t* bytes = image.pixelBytes(p.x, p.y);
    // Not ignores the colour and flips the three colour bytes; flipping them again gives back the
    // old values.
    if (mode == PenMode::Not) {
        for (int i : {kBlueByte, kGreenByte, kRedByte})
            bytes[i] = std::uint8_t(~bytes[i]);
    } else {
        // The colour holds red in its low byte and blue in bits 16 to 23, the reverse of the order
        // in the pixel, so each channel is shifted out on its own.
        bytes[kBlueByte] = std::uint8_t(colour >> 16);
        bytes[kGreenByte] = std::uint8_t(colour >> 8);
        bytes[kRedByte] = std::uint8_t(colour);
    }
}

} // namespace

TEST(Canvas, LineToLeavesOutTheTarget)
{
    Image image(5, 1);
    Canvas canvas(image);
    canvas.penColor = clRed;
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Pixels(image, x, 0), clRed) << x;
    // The target keeps the zero bytes of a new image, yet the pen has moved there. A further
    // LineTo would therefore start with that pixel, and joined lines paint a joint once, which
    // matters when the pen inverts.
    EXPECT_EQ(Pixels(image, 4, 0), clBlack);
    EXPECT_EQ(canvas.penPos(), (Point{4, 0}));
}

TEST(Canvas, PenColourIsWrittenBlueGreenRed)
{
    Image image(2, 1);
    Canvas canvas(image);
    canvas.penColor = clWaterLine;
    canvas.MoveTo(0, 0);
    canvas.LineTo(1, 0);
    const std::uint8_t* p = image.pixelBytes(0, 0);
    EXPECT_EQ(p[0], 214);
    EXPECT_EQ(p[1], 134);
    EXPECT_EQ(p[2], 99);
}

TEST(Canvas, InvertingTwiceRestoresEveryByte)
{
    const Image original = Patterned(9, 7);
    Image image = original;
    Canvas canvas(image);
    canvas.penMode = PenMode::Not;
    // Both lines start and end outside the 9 x 7 image, so clipping is exercised too. They cross
    // at (4, 3), which is inverted twice within one figure and already has its old value after the
    // first call.
    auto figure = [&] {
        canvas.MoveTo(-3, 2);
        canvas.LineTo(12, 5);
        canvas.MoveTo(4, -1);
        canvas.LineTo(4, 9);
    };
    figure();
    EXPECT_NE(image, original);
    // The first line runs 15 across and 3 down. Its point for k = 3 is x = -3 + 3 = 0 and y = 2 +
    // floor((2·3·3 + 15) / 30) = 3, so this pixel must be inverted; its third byte goes from 0 to
    // 255.
    EXPECT_EQ(image.pixelBytes(0, 3)[2], std::uint8_t(~original.pixelBytes(0, 3)[2]));
    EXPECT_EQ(image.pixelBytes(0, 3)[3], 0x5A); // the spare byte is not touched
    figure();
    EXPECT_EQ(image, original);
}

TEST(Canvas, FillRectExcludesRightAndBottom)
{
    Image image(4, 4);
    Canvas canvas(image);
    canvas.brushColor = clLime;
    // Only columns 1 and 2 of rows 1 and 2 are filled, four pixels in all.
    canvas.FillRect(1, 1, 3, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(Pixels(image, x, y), inside ? clLime : clBlack) << x << "," << y;
        }
    canvas.FillRect(-5, -5, 50, 50); // clipped, no fault
    EXPECT_EQ(Pixels(image, 3, 3), clLime);
}

// Every rectangle with sides from just outside to just past a 9 x 7 image, on a patterned
// image whose spare bytes must survive: the fill against a pixel-by-pixel one.
TEST(Canvas, FillRectMatchesAPixelByPixelFill)
{
    const Image original = Patterned(9, 7);
    // The ranges include empty rectangles and ones whose right or bottom lies before left or top.
    // For those the expected loops do not run, so FillRect must leave the image as it was.
    for (int top = -1; top <= 8; ++top)
        for (int bottom = -1; bottom <= 8; ++bottom)
            for (int left = -1; left <= 10; ++left)
                for (int right = -1; right <= 10; ++right) {
                    Image image = original;
                    Canvas canvas(image);
                    canvas.brushColor = clWaterLine;
                    canvas.FillRect(left, top, right, bottom);
                    Image expected = original;
                    for (int y = std::max(top, 0); y < std::min(bottom, 7); ++y)
                        for (int x = std::max(left, 0); x < std::min(right, 9); ++x)
                            PlotPlainly(expected, Point{x, y}, PenMode::Copy, clWaterLine);
                    ASSERT_EQ(image, expected)
                        << "(" << left << "," << top << ")-(" << right << "," << bottom << ")";
                }
}

// Every line between points in and around a 9 x 7 image, in both pen modes: exactly the points
// of the direct formula, clipped, the target left out, the spare byte untouched.
TEST(Canvas, LineToPaintsTheDirectFormulaPoints)
{
    const Image original = Patterned(9, 7);
    for (PenMode mode : {PenMode::Copy, PenMode::Not}) {
        for (int y1 = -3; y1 <= 9; ++y1)
            for (int x1 = -3; x1 <= 11; ++x1)
                for (int y2 = -3; y2 <= 9; ++y2)
                    for (int x2 = -3; x2 <= 11; ++x2) {
                        // A fresh copy for each line keeps errors from adding up or, in Not mode,
                        // from cancelling out between lines.
                        Image image = original;
                        Canvas canvas(image);
                        canvas.penMode = mode;
                        canvas.penColor = clWaterLine;
                        canvas.MoveTo(x1, y1);
                        canvas.LineTo(x2, y2);
                        Image expected = original;
                        const int dx = x2 - x1;
                        const int dy = y2 - y1;
                        // The step count is the longer side. It is 0 when start and target
                        // coincide; the loop then does not run, so RoundStep is not asked to
                        // divide by zero.
                        const int n = std::max(std::abs(dx), std::abs(dy));
                        for (int k = 0; k < n; ++k)
                            PlotPlainly(expected,
                                        Point{x1 + RoundStep(k, dx, n), y1 + RoundStep(k, dy, n)},
                                        mode, clWaterLine);
                        ASSERT_EQ(image, expected) << (mode == PenMode::Not ? "not " : "copy ")
                                                   << "(" << x1 << "," << y1 << ")->(" << x2
                                                   << "," << y2 << ")";
                        // The pen must reach the target even when that point lies off the image.
                        ASSERT_EQ(canvas.penPos(), (Point{x2, y2}));
                    }
    }
}

TEST(Pixels, OutsideReadsAllOnes)
{
    // The four points lie one step past each edge; valid columns and rows are 0 to 2.
    Image image(3, 3);
    for (Point p : {Point{-1, 0}, Point{0, -1}, Point{3, 0}, Point{0, 3}})
        EXPECT_EQ(Pixels(image, p.x, p.y), 0xFFFFFFFFu);
    SetGrey(image, 1, 1, 77);
    EXPECT_EQ(Pixels(image, 1, 1), RGB(77, 77, 77));
    EXPECT_EQ(Level(image, 1, 1), 77);
}
