#include "shading/Water.h"
#include "support/FullRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

using namespace velmora;

namespace {

using Bytes = std::array<std::uint8_t, 4>; // blue, green, red, spare

constexpr std::uint8_t kUnwritten = 0x77;

Bytes PixelOf(const Image& image, int x, int y)
{
    Bytes bytes;
    std::memcpy(bytes.data(), image.pixelBytes(x, y), 4);
    return bytes;
}

Bytes Water(int red, int green, int blue)
{
    return {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red), kUnwritten};
}

// Composes one pixel of height h over a shade pixel of level s (blue s+1, green s+2, spare 0xC5,
// so a copy is told apart from a grey one) onto a display pixel filled with kUnwritten.
Bytes ComposeOne(int h, int s, int T, bool scaled)
{
    Image heights(1, 1);
    SetGrey(heights, 0, 0, std::uint8_t(h));
    Image shade(1, 1);
    const Bytes shadeBytes{std::uint8_t(s + 1), std::uint8_t(s + 2), std::uint8_t(s), 0xC5};
    std::memcpy(shade.pixelBytes(0, 0), shadeBytes.data(), 4);
    Image display(1, 1);
    std::memset(display.pixelBytes(0, 0), kUnwritten, 4);
    ApplyWater(heights, shade, display, T, scaled);
    return PixelOf(display, 0, 0);
}

Bytes ShadeCopy(int s)
{
    return {std::uint8_t(s + 1), std::uint8_t(s + 2), std::uint8_t(s), 0xC5};
}

Image Patterned(int seed)
{
    Image image(257, 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            std::uint8_t* p = image.pixelBytes(x, y);
            p[0] = std::uint8_t(x * 7 + seed);
            p[1] = std::uint8_t(y * 3 + seed);
            p[2] = std::uint8_t(x + y + seed);
            p[3] = std::uint8_t(x * y + seed);
        }
    return image;
}

} // namespace

TEST(Water, PixelTable)
{
    struct Row {
        const char* what;
        int h, s, T;
        bool scaled;
        Bytes expected;
    };
    const Row rows[] = {
        {"no water at T = -1", 0, 90, -1, true, ShadeCopy(90)},
        {"above the threshold", 101, 90, 100, true, ShadeCopy(90)},
        {"at the threshold is water", 100, 50, 100, true, Water(49, 85, 156)},
        {"T = 255 floods the top level", 255, 128, 255, false, Water(49, 86, 156)},
        {"plain water shade 128", 3, 128, 10, false, Water(49, 86, 156)},
        {"plain water shade 0", 0, 0, 10, false, Water(0, 40, 99)},
        {"plain water shade 255", 0, 255, 10, false, Water(99, 131, 213)},
        {"scaled T = 100, shade 50: v = 127", 0, 50, 100, true, Water(49, 85, 156)},
        {"scaled T = 195, shade 143: v = 186", 0, 143, 195, true, Water(72, 106, 182)},
        {"scaled T = 0, height 0, shade 1: v = 255", 0, 1, 0, true, Water(99, 131, 213)},
        {"scaled T = 0, height 0, shade 0: v = 0", 0, 0, 0, true, Water(0, 40, 99)},
        {"scaled T = 0, height 1 is dry", 1, 1, 0, true, ShadeCopy(1)},
        {"scaled shade above T clamps to 255", 20, 200, 50, true, Water(99, 131, 213)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ComposeOne(row.h, row.s, row.T, row.scaled), row.expected);
    }
}

TEST(Water, ScaledBrightnessTable)
{
    struct Row {
        int T, s, expected;
    };
    const Row rows[] = {
        {100, 50, 127},  // 127.5 truncated
        {195, 143, 186}, // 255 / 195 rounded to extended precision first: not 187
        {27, 27, 254},   // likewise: not 255
        {255, 255, 255},
        {255, 128, 128},
        {1, 1, 255},
        {0, 1, 255},     // D = 1 when T is 0
        {0, 0, 0},
        {50, 200, 255},  // a shade above T clamps
        {100, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "T " << row.T << ", shade " << row.s);
        EXPECT_EQ(ScaledBrightness(row.s, ScaledWaterFactor(row.T)), row.expected);
    }
}

TEST(Water, ColourTable)
{
    struct Row {
        int v;
        TColor expected;
    };
    const Row rows[] = {
        {0, RGB(0, 40, 99)},     {128, RGB(49, 86, 156)}, {127, RGB(49, 85, 156)},
        {186, RGB(72, 106, 182)}, {254, RGB(99, 131, 213)}, {255, RGB(99, 131, 213)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v " << row.v);
        EXPECT_EQ(WaterColour(row.v), row.expected);
    }
}

TEST(Water, NoWaterIsAnExactCopyOfTheShade)
{
    const Image heights = Patterned(0);
    const Image shade = Patterned(91);
    for (bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "scaled" : "plain");
        Image display = Patterned(33);
        ApplyWater(heights, shade, display, -1, scaled);
        EXPECT_EQ(display, shade);
    }
}

TEST(Water, HighestThresholdFloodsEverything)
{
    const Image heights = Patterned(0);
    const Image shade = Patterned(91);
    Image display = Patterned(33);
    const Image before = display;
    ApplyWater(heights, shade, display, 255, false);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const TColor colour = WaterColour(Level(shade, x, y));
            const std::uint8_t* p = display.pixelBytes(x, y);
            ASSERT_EQ(p[2], colour & 0xFF) << x << "," << y;
            ASSERT_EQ(p[1], colour >> 8 & 0xFF) << x << "," << y;
            ASSERT_EQ(p[0], colour >> 16 & 0xFF) << x << "," << y;
            ASSERT_EQ(p[3], before.pixelBytes(x, y)[3]) << x << "," << y;
        }
}

TEST(Water, ZeroThresholdScaledFloodsOnlyLevelZero)
{
    // A 2×2 map: heights 0 and 1 in the top row, 0 and 2 below; every shade is non-zero.
    Image heights(2, 2);
    SetGrey(heights, 1, 0, 1);
    SetGrey(heights, 1, 1, 2);
    Image shade(2, 2);
    SetGrey(shade, 0, 0, 3);
    SetGrey(shade, 1, 0, 4);
    SetGrey(shade, 0, 1, 200);
    SetGrey(shade, 1, 1, 6);
    Image display(2, 2);
    ApplyWater(heights, shade, display, 0, true);
    EXPECT_EQ(Pixels(display, 0, 0), RGB(99, 131, 213));
    EXPECT_EQ(Pixels(display, 0, 1), RGB(99, 131, 213));
    EXPECT_EQ(Pixels(display, 1, 0), RGB(4, 4, 4));
    EXPECT_EQ(Pixels(display, 1, 1), RGB(6, 6, 6));
}

// Every path of the pass against the plain per-pixel rule, for every threshold, plain and scaled.
// The top 256 rows meet every pair of height (x) and shade (y), the 255 below are random, so
// land and water mix at every lane position; blue, green and spare bytes are random throughout.
// The pixel count, 257 × 511, is no multiple of 16 or 8, so every path ends with a short step.
// Every threshold in the whole run; a developer's run takes every 7th and the edges where a
// byte comparison turns over (none, all, the sign bit of a signed lane).
namespace {
bool ThresholdSwept(int T)
{
    const int stride = int(test::SweepStride(7));
    return (T + 1) % stride == 0 || T <= 0 || T == 127 || T == 128 || T >= 254;
}
} // namespace

TEST(Water, EveryPathMatchesThePlainRuleForEveryThreshold)
{
    constexpr int w = 257;
    constexpr int h = 511;
    std::mt19937 random(11);
    const auto byte = [&] { return std::uint8_t(random()); };
    Image heights(w, h);
    Image shade(w, h);
    Image before(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool structured = y < 256;
            SetGrey(heights, x, y, structured ? std::uint8_t(x % 256) : byte());
            std::uint8_t* s = shade.pixelBytes(x, y);
            s[kBlueByte] = byte();
            s[kGreenByte] = byte();
            s[kRedByte] = structured ? std::uint8_t(y) : byte();
            s[kSpareByte] = byte();
            for (int i = 0; i < 4; ++i)
                before.pixelBytes(x, y)[i] = byte();
        }

    for (bool scaled : {false, true}) {
        for (int T = -1; T <= 255; ++T) {
            if (!ThresholdSwept(T))
                continue;
            SCOPED_TRACE(testing::Message() << (scaled ? "scaled" : "plain") << ", T " << T);
            std::array<int, 256> brightness{};
            for (int level = 0; level < 256; ++level)
                brightness[std::size_t(level)] =
                    scaled ? ScaledBrightness(level, ScaledWaterFactor(T)) : level;
            Image expected = before;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* s = shade.pixelBytes(x, y);
                    std::uint8_t* out = expected.pixelBytes(x, y);
                    if (Level(heights, x, y) > T) {
                        std::memcpy(out, s, 4);
                        continue;
                    }
                    const TColor colour = WaterColour(brightness[s[kRedByte]]);
                    out[kRedByte] = std::uint8_t(colour);
                    out[kGreenByte] = std::uint8_t(colour >> 8);
                    out[kBlueByte] = std::uint8_t(colour >> 16);
                }
            for (PixelPath path : {PixelPath::Scalar, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512}) {
                if (!PathAvailable(path))
                    continue;
                SCOPED_TRACE(testing::Message() << "path " << int(path));
                Image display = before;
                ApplyWater(heights, shade, display, T, scaled, path);
                ASSERT_EQ(display, expected);
            }
            Image display = before;
            ApplyWater(heights, shade, display, T, scaled);
            ASSERT_EQ(display, expected);
        }
    }
}
