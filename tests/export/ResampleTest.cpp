#include "export/Resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A one-row (or, transposed, one-column) image of grey levels.
Image Line(const std::vector<int>& levels, bool column)
{
    const int n = int(levels.size());
    Image image(column ? 1 : n, column ? n : 1);
    for (int i = 0; i < n; ++i) {
        std::uint8_t* p = column ? image.pixelBytes(0, i) : image.pixelBytes(i, 0);
        p[kBlueByte] = p[kGreenByte] = p[kRedByte] = std::uint8_t(levels[i]);
    }
    return image;
}

std::vector<int> Levels(const Image& image, bool column)
{
    std::vector<int> levels;
    for (int i = 0; i < (column ? image.height() : image.width()); ++i) {
        const std::uint8_t* p = column ? image.pixelBytes(0, i) : image.pixelBytes(i, 0);
        EXPECT_EQ(p[kBlueByte], p[kRedByte]);
        EXPECT_EQ(p[kGreenByte], p[kRedByte]);
        levels.push_back(p[kRedByte]);
    }
    return levels;
}

// Worked by hand. Shrinking: a target pixel covers from/to source pixels; 3 -> 2 covers one and
// a half, so the first is (0 + 0.5 * 90) / 1.5. Growing 2 -> 4: target centres fall at source
// -0.25 (held at 0), 0.25, 0.75, 1.25 (held at 1).
TEST(ScaleSmooth, BlendsAlongEachAxis)
{
    struct Row {
        const char* what;
        std::vector<int> source;
        int size;
        std::vector<int> expected;
    };
    const Row rows[] = {
        {"halving averages pairs", {0, 100, 200, 50}, 2, {50, 125}},
        {"fractional cover", {0, 90, 180}, 2, {30, 150}},
        {"to one pixel: the mean", {10, 20, 40, 50}, 1, {30}},
        {"rounds halves up", {0, 1}, 1, {1}},
        {"growing blends centres", {0, 100}, 4, {0, 25, 75, 100}},
        {"growing by three", {0, 90}, 6, {0, 0, 30, 60, 90, 90}},
        {"one pixel grows flat", {77}, 5, {77, 77, 77, 77, 77}},
        {"same size is a copy", {3, 250, 0, 128}, 4, {3, 250, 0, 128}},
    };
    for (const Row& row : rows)
        for (const bool column : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (column ? ", down a column" : ", along a row"));
            const Image source = Line(row.source, column);
            const Image scaled = column ? ScaleSmooth(source, 1, row.size) : ScaleSmooth(source, row.size, 1);
            EXPECT_EQ(Levels(scaled, column), row.expected);
        }
}

// Every weight set adds up to one: a flat colour stays that colour at any size, in each
// channel on its own, and the spare byte is cleared.
TEST(ScaleSmooth, KeepsAFlatColourAtEverySize)
{
    Image flat(257, 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            std::uint8_t* p = flat.pixelBytes(x, y);
            p[kBlueByte] = 214, p[kGreenByte] = 134, p[kRedByte] = 99, p[kSpareByte] = 7;
        }
    for (const int size : {1, 16, 100, 128, 256, 257, 258, 512, 1000, 1024}) {
        SCOPED_TRACE(size);
        const Image scaled = ScaleSmooth(flat, size, size);
        ASSERT_EQ(scaled.width(), size);
        ASSERT_EQ(scaled.height(), size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* p = scaled.pixelBytes(x, y);
                ASSERT_EQ(p[kBlueByte], 214) << x << "," << y;
                ASSERT_EQ(p[kGreenByte], 134) << x << "," << y;
                ASSERT_EQ(p[kRedByte], 99) << x << "," << y;
                ASSERT_EQ(p[kSpareByte], 0) << x << "," << y;
            }
    }
}

// Rows and columns are scaled independently: a target pixel of a 2 x 2 halving of a 4 x 4
// image is the mean of its own 2 x 2 block, so a slip between the axes shows.
TEST(ScaleSmooth, AveragesBlocksInTwoDimensions)
{
    Image source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = source.pixelBytes(x, y);
            p[kRedByte] = std::uint8_t(40 * x + 4 * y); // red grows to the right, a little down
            p[kBlueByte] = std::uint8_t(60 * y);        // blue grows down only
        }
    const Image scaled = ScaleSmooth(source, 2, 2);
    const int red[2][2] = {{22, 102}, {30, 110}};  // [y][x]: means of 40x + 4y over each block
    const int blue[2][2] = {{30, 30}, {150, 150}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(scaled.pixelBytes(x, y)[kRedByte], red[y][x]);
            EXPECT_EQ(scaled.pixelBytes(x, y)[kBlueByte], blue[y][x]);
            EXPECT_EQ(scaled.pixelBytes(x, y)[kGreenByte], 0);
        }
}

} // namespace
} // namespace velmora
