/*
 * Checks two values derived from the terrain header, the height for a slider position and the
 * relief factor, against tables worked out by hand. Each row fills only HeightScale and
 * BaseHeight, and results are compared exactly, so a change of rounding or precision fails.
 */
#include "model/Elevation.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(SliderToHeight, Table)
{
    struct Row {
        std::uint16_t heightScale, baseHeight;
        int s;
        float expected;
    };
    // The rows follow base + scale × (128 - s) / 256: for 72, 24 and s = 0 that is 24 + 36 = 60.
    // Position 128 gives the base itself, and larger positions give lower heights.
    const Row rows[] = {
        {0, 0, 0, 0.0f},      {0, 0, 256, 0.0f},      // nothing read yet
        {32, 0, 256, -16.0f}, {32, 0, 0, 16.0f},       // a raw file
        {32, 0, 128, 0.0f},   {32, 0, 127, 0.125f},
        {100, 0, 0, 50.0f},   {100, 0, 256, -50.0f},
        {1, 0, 129, -0.00390625f},
        {33, 13, 128, 13.0f}, {72, 24, 0, 60.0f},
        {0, 65436, 128, 65436.0f},                     // a BaseHeight stored as -100
        {65535, 65535, 0, 98302.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.heightScale << "/" << row.baseHeight << " s=" << row.s);
        TTerrainHeader header;
        header.HeightScale = row.heightScale;
        header.BaseHeight = row.baseHeight;
        EXPECT_EQ(SliderToHeight(header, row.s), row.expected);
    }
}

TEST(ReliefFactor, StoredInSinglePrecision)
{
    struct Row {
        std::uint16_t heightScale, baseHeight;
        float expected;
    };
    // The rows follow (base + scale / 2) / 12, so 33 and 13 give (13 + 16.5) / 12.
    const Row rows[] = {
        {0, 0, 0.0f},
        {32, 0, 1.3333334f},
        {1, 0, 0.041666668f},
        {33, 13, 29.5f / 12.0f},
        {65535, 0, float(65535.0L / 24.0L)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.heightScale << "/" << row.baseHeight);
        TTerrainHeader header;
        header.HeightScale = row.heightScale;
        header.BaseHeight = row.baseHeight;
        EXPECT_EQ(ReliefFactorOf(header), row.expected);
    }
}
