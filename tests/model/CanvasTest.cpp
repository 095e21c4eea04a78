#include "model/Canvas.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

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
    auto figure = [&] {
        canvas.MoveTo(-3, 2);
        canvas.LineTo(12, 5);
        canvas.MoveTo(4, -1);
        canvas.LineTo(4, 9);
    };
    figure();
    EXPECT_NE(image, original);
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
    canvas.FillRect(1, 1, 3, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(Pixels(image, x, y), inside ? clLime : clBlack) << x << "," << y;
        }
    canvas.FillRect(-5, -5, 50, 50); // clipped, no fault
    EXPECT_EQ(Pixels(image, 3, 3), clLime);
}

TEST(Pixels, OutsideReadsAllOnes)
{
    Image image(3, 3);
    for (Point p : {Point{-1, 0}, Point{0, -1}, Point{3, 0}, Point{0, 3}})
        EXPECT_EQ(Pixels(image, p.x, p.y), 0xFFFFFFFFu);
    SetGrey(image, 1, 1, 77);
    EXPECT_EQ(Pixels(image, 1, 1), RGB(77, 77, 77));
    EXPECT_EQ(Level(image, 1, 1), 77);
}
