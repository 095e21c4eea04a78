/*
 * Checks the arithmetic that turns samples into levels 0 to 255: codes by their share of the range
 * up to maxval, heights by their place between lo and hi. LevelStart is tested as the inverse of
 * both, and the header made for a grid by its sides.
 */
#include "readers/ElevationMap.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(ElevationLevels, CodesTakeTheirShareOfTheWholeRange)
{
    struct Row {
        std::uint32_t code, maxval;
        int level;
    };
    // The level is code × 256 / (maxval + 1), rounded down, so 1 of 1 gives 256 / 2 = 128, not
    // 255.
    const Row rows[] = {
        {0, 255, 0}, {77, 255, 77}, {255, 255, 255},       // 8 bits: the code itself
        {0x12FF, 65535, 0x12}, {65535, 65535, 255},         // 16 bits: the high byte
        {500, 1000, 127}, {258, 1000, 65}, {1000, 1000, 255}, // 128000 / 1001, 66048 / 1001, 256000 / 1001
        {0, 1, 0}, {1, 1, 128},
        {300, 255, 255}, {70000, 65535, 255},               // above maxval: as maxval
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " of " + std::to_string(row.maxval));
        EXPECT_EQ(CodeLevel(row.code, row.maxval), row.level);
    }
}

TEST(ElevationLevels, HeightsAreStretchedOverLowToHigh)
{
    struct Row {
        double h, lo, hi;
        int level;
    };
    // Each level covers 1/256 of hi - lo, here 10 / 256 = 0.0390625. At h = hi the formula gives
    // 256, which is held to 255; a flat range gives 128 instead of dividing by zero.
    const Row rows[] = {
        {10, 10, 20, 0}, {20, 10, 20, 255}, {15, 10, 20, 128},
        {10.0390625, 10, 20, 1},           // exactly where level 1 starts
        {10.0390624, 10, 20, 0},           // just below it
        {19.9609375, 10, 20, 255},         // where level 255 starts
        {100, -50, 300, 109},              // 256 × 150 / 350 = 109.7
        {-7, -7, -7, 128}, {0, 0, 0, 128}, // hi = lo
        {-0.25, -0.5, 0.5, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.h) + " in " + std::to_string(row.lo) + ".." + std::to_string(row.hi));
        EXPECT_EQ(StretchedLevel(row.h, row.lo, row.hi), row.level);
    }
}

TEST(ElevationLevels, WhereEachLevelStarts)
{
    EXPECT_EQ(LevelStart({SampleScale::Codes, 255, 0, 0}, 77), 77.0);
    EXPECT_EQ(LevelStart({SampleScale::Codes, 65535, 0, 0}, 128), 32768.0);
    EXPECT_EQ(LevelStart({SampleScale::Codes, 1000, 0, 0}, 1), 1001.0 / 256);
    EXPECT_EQ(LevelStart({SampleScale::Heights, 0, 10, 20}, 128), 15.0);
    // Level 256 is one past the last, so its start is the upper end of the range.
    EXPECT_EQ(LevelStart({SampleScale::Heights, 0, -50, 300}, 256), 300.0);
    // The start of a level gives that level back.
    for (int L = 0; L < 256; ++L)
        EXPECT_EQ(StretchedLevel(LevelStart({SampleScale::Heights, 0, -50, 300}, L), -50, 300), L) << L;
}

TEST(ElevationLevels, HeaderOfAGridIsARawFilesWithItsSides)
{
    // The first value is the shorter side less one: 2 - 1 = 1 here, 55 - 1 = 54 for the 76 x 55
    // grid.
    EXPECT_EQ(HeaderOfGrid(3, 2), (TTerrainHeader{1, 3, 2, 32, 0}));
    EXPECT_EQ(HeaderOfGrid(1201, 1201), (TTerrainHeader{1200, 1201, 1201, 32, 0}));
    EXPECT_EQ(HeaderOfGrid(76, 55), (TTerrainHeader{54, 76, 55, 32, 0}));
}
