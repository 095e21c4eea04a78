/*
 * Pins the grey level of a pixel, 0.32 red + 0.52 green + 0.16 blue rounded to the nearest whole
 * number, and its return in the three low bytes with the top byte zero.
 */
#include "readers/ColorFnc.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velmora;

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

} // namespace

TEST(ColorToGrey, WorkedValues)
{
    struct Row {
        Rgb c;
        int level;
    };
    const Row rows[] = {
        {{255, 255, 255}, 255}, {{0, 0, 0}, 0},
        {{255, 0, 0}, 82},   // 81.6
        {{0, 255, 0}, 133},  // 132.6
        {{0, 0, 255}, 41},   // 40.8
        {{100, 150, 200}, 142}, // 32 + 78 + 32, exactly
        {{10, 20, 30}, 18},     // 18.4
        {{0, 1, 0}, 1},         // 0.52: rounds up, so no truncation
        {{0, 0, 3}, 0},         // 0.48
        {{1, 0, 0}, 0},         // 0.32
        {{0, 0, 4}, 1},         // 0.64
        {{200, 100, 50}, 124},  // 64 + 52 + 8
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.c.r) << "," << int(row.c.g) << "," << int(row.c.b));
        // Blue goes in the lowest byte and red in the third; swapped channels would fail the pure
        // red and blue rows, 82 against 41.
        const std::uint32_t pixel = std::uint32_t(row.c.b) | std::uint32_t(row.c.g) << 8 | std::uint32_t(row.c.r) << 16;
        const std::uint32_t v = std::uint32_t(row.level);
        EXPECT_EQ(ColorToGrey(pixel), v | v << 8 | v << 16);
        EXPECT_EQ(ColorToGrey(pixel | 0xFF000000u), v | v << 8 | v << 16) << "the spare byte is not read";
    }
}

TEST(ColorToGrey, GreyKeepsItsLevel)
{
    // The weights add up to 1, so equal channels must come back unchanged.
    for (std::uint32_t v = 0; v < 256; ++v)
        EXPECT_EQ(ColorToGrey(v | v << 8 | v << 16 | 0x5A000000u), v | v << 8 | v << 16) << v;
}
