#include "shading/Relief.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace velmora;

namespace {

using Bytes = std::array<std::uint8_t, 4>; // blue, green, red, spare

void SetPixel(Image& image, int x, int y, Bytes bytes)
{
    std::memcpy(image.pixelBytes(x, y), bytes.data(), 4);
}

Bytes PixelOf(const Image& image, int x, int y)
{
    Bytes bytes;
    std::memcpy(bytes.data(), image.pixelBytes(x, y), 4);
    return bytes;
}

// A 2×2 source whose one computed pixel, dest (0, 1), sees neighbour c at (1, 0) and own height d
// at (0, 1).
std::uint8_t ShadeOfPair(int c, int d, float f)
{
    Image src(2, 2);
    SetGrey(src, 1, 0, std::uint8_t(c));
    SetGrey(src, 0, 1, std::uint8_t(d));
    Image dest(2, 2);
    ApplyRelief(src, dest, f);
    return Level(dest, 0, 1);
}

} // namespace

TEST(Relief, NeighbourRuleTable)
{
    struct Row {
        float f;
        int c, d, expected;
    };
    const Row rows[] = {
        // f = 0 keeps the lower of the two.
        {0.0f, 50, 20, 20},
        {0.0f, 20, 50, 20},
        {0.0f, 7, 7, 7},
        // f = 1: d where c <= d, 2d - c where c > d, clamped at 0.
        {1.0f, 20, 50, 50},
        {1.0f, 50, 30, 10},
        {1.0f, 50, 20, 0},
        {1.0f, 255, 0, 0},
        // With c <= d the base is the neighbour c: 10 + Round(2.5) = 12, not 20 - 2.
        {0.25f, 10, 20, 12},
        // The 16-bit wrap: 0 - 51000 wraps to 14536 and clamps to 255 ...
        {200.0f, 255, 0, 255},
        // ... and 0 + 51000 wraps to -14536 and clamps to 0.
        {200.0f, 0, 255, 0},
        // The factor of a raw file: 100 + Round(3 × 1.3333334) = 104.
        {1.3333334f, 100, 103, 104},
        {1.3333334f, 103, 100, 96},
        // Half-way products round to even.
        {0.5f, 10, 11, 10},
        {0.5f, 10, 13, 12},
        {0.5f, 11, 10, 10},
        {0.5f, 13, 10, 8},
        // A Terragen file without ALTW shades almost nothing: Round(255 × 0.041666668) = 11.
        {0.041666668f, 0, 255, 11},
        {0.041666668f, 255, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "f " << row.f << ", c " << row.c << ", d " << row.d);
        EXPECT_EQ(int(ShadeOfPair(row.c, row.d, row.f)), row.expected);
        EXPECT_EQ(int(ReliefLevel(row.c, row.d, row.f)), row.expected);
    }
}

TEST(Relief, ThreeByTwoWorkedByHand)
{
    // Source (red = level), every pixel with its own blue, green and spare:
    //   row 0:  10  40 100
    //   row 1:  60  20 200
    Image src(3, 2);
    SetPixel(src, 0, 0, {1, 2, 10, 0xA0});
    SetPixel(src, 1, 0, {3, 4, 40, 0xA1});
    SetPixel(src, 2, 0, {5, 6, 100, 0xA2});
    SetPixel(src, 0, 1, {7, 8, 60, 0xB0});
    SetPixel(src, 1, 1, {9, 10, 20, 0xB1});
    SetPixel(src, 2, 1, {11, 12, 200, 0xB2});
    Image dest(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(dest, x, y, {0x5A, 0x5A, 0x5A, 0x5A});

    ApplyRelief(src, dest, 0.5f);

    // Row 0 is copied whole.
    EXPECT_EQ(PixelOf(dest, 0, 0), (Bytes{1, 2, 10, 0xA0}));
    EXPECT_EQ(PixelOf(dest, 1, 0), (Bytes{3, 4, 40, 0xA1}));
    EXPECT_EQ(PixelOf(dest, 2, 0), (Bytes{5, 6, 100, 0xA2}));
    // The last column takes the whole source pixel one row up.
    EXPECT_EQ(PixelOf(dest, 2, 1), (Bytes{5, 6, 100, 0xA2}));
    // (1, 1): c = 100 (at (2, 0)), d = 20; 20 - Round(40) = -20, clamped to 0. Spare untouched.
    EXPECT_EQ(PixelOf(dest, 1, 1), (Bytes{0, 0, 0, 0x5A}));
    // (0, 1): c = 40 (at (1, 0)), d = 60; 40 + Round(10) = 50. Spare untouched.
    EXPECT_EQ(PixelOf(dest, 0, 1), (Bytes{50, 50, 50, 0x5A}));
}

TEST(Relief, LevelsAreReadFromRedOnly)
{
    Image src(2, 2);
    SetPixel(src, 1, 0, {200, 200, 30, 0});
    SetPixel(src, 0, 1, {0, 0, 30, 0});
    Image dest(2, 2);
    ApplyRelief(src, dest, 1.0f);
    EXPECT_EQ(PixelOf(dest, 0, 1), (Bytes{30, 30, 30, 0}));
}

TEST(Relief, FlatSourceStaysFlatForAnyFactor)
{
    const float factors[] = {0.0f, 0.041666668f, 0.5f, 1.0f, 1.3333334f, 200.0f, 8191.875f};
    const std::uint8_t levels[] = {0, 77, 255};
    for (float f : factors) {
        for (std::uint8_t v : levels) {
            SCOPED_TRACE(testing::Message() << "f " << f << ", level " << int(v));
            Image src(257, 257);
            for (int y = 0; y < 257; ++y)
                for (int x = 0; x < 257; ++x)
                    SetGrey(src, x, y, v);
            Image dest(257, 257);
            ApplyRelief(src, dest, f);
            EXPECT_EQ(dest, src);
        }
    }
}

TEST(Relief, EveryRowTakesItsLastColumnFromTheRowAbove)
{
    Image src(257, 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x)
            SetPixel(src, x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(x + y)});
    Image dest(257, 257);
    ApplyRelief(src, dest, 1.3333334f);
    for (int r = 1; r < 257; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(PixelOf(dest, 256, r), PixelOf(src, 256, r - 1));
    }
}

TEST(Relief, OneRowIsOnlyCopied)
{
    Image src(3, 1);
    SetPixel(src, 0, 0, {1, 2, 3, 4});
    SetPixel(src, 2, 0, {9, 8, 7, 6});
    Image dest(3, 1);
    ApplyRelief(src, dest, 1.0f);
    EXPECT_EQ(dest, src);
}

// Every path of the pass against a pixel-by-pixel one over ReliefLevel, on a source that meets
// every pair of heights (c, d): each odd row holds d = 0..255 below an even row of one c. Blue,
// green and the spare bytes are random, and so is dest beforehand, to show what the pass keeps.
TEST(Relief, EveryHeightPairMatchesThePlainFormulaForAnyFactor)
{
    constexpr int w = 257;
    constexpr int h = 513;
    std::mt19937 random(12);
    Image src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int level = y % 2 == 1 ? x % 256 : (y / 2) % 256;
            SetPixel(src, x, y, {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(level),
                                 std::uint8_t(random())});
        }
    Image before(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(before, x, y, {std::uint8_t(random()), std::uint8_t(random()),
                                    std::uint8_t(random()), std::uint8_t(random())});

    constexpr float inf = std::numeric_limits<float>::infinity();
    const float factors[] = {0.0f, -0.0f, 1.0f, 0.5f, 128.5f, 1.3333334f, 0.041666668f,
                             1.0f / 255.0f, 1e-45f, -1.0f, -0.5f, -1.3333334f, 200.0f, -200.0f,
                             8191.875f, 1e6f, 3e7f, -3e7f, 1e30f, std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(), inf, -inf,
                             std::numeric_limits<float>::quiet_NaN()};
    for (float f : factors) {
        SCOPED_TRACE(testing::Message() << "f " << f);
        Image expected = before;
        for (int x = 0; x < w; ++x)
            SetPixel(expected, x, 0, PixelOf(src, x, 0));
        for (int r = 1; r < h; ++r) {
            SetPixel(expected, w - 1, r, PixelOf(src, w - 1, r - 1));
            for (int x = w - 1; x >= 1; --x)
                SetGrey(expected, x - 1, r, ReliefLevel(Level(src, x, r - 1), Level(src, x - 1, r), f));
        }
        for (PixelPath path : {PixelPath::Scalar, PixelPath::Sse2, PixelPath::Avx2}) {
            if (!PathAvailable(path))
                continue;
            SCOPED_TRACE(testing::Message() << "path " << int(path));
            Image dest = before;
            ApplyRelief(src, dest, f, path);
            ASSERT_EQ(dest, expected);
        }
        Image dest = before;
        ApplyRelief(src, dest, f);
        ASSERT_EQ(dest, expected);
    }
}
