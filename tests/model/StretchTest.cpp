/*
 * Checks the nearest-pixel scaling of an image to another size, first through the index rule alone
 * and then through StretchDraw on whole images.
 */
#include "model/Stretch.h"
#include "support/StretchDraw.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

TEST(Stretch, SourceIndexTable)
{
    struct Row {
        int srcLen, target, expected;
    };
    // The source index is that of the target pixel's centre, floor((target + 0.5) × srcLen / 257).
    // For 1025 and target 1 this is 1.5 × 1025 / 257 = 5.98, so 5; without the half it would be 3.
    const Row rows[] = {
        {513, 0, 0},  {513, 1, 2},   {513, 128, 256}, {513, 255, 510}, {513, 256, 512},
        {65, 0, 0},   {65, 1, 0},    {65, 3, 0},      {65, 4, 1},      {65, 128, 32},
        {65, 256, 64}, {1, 0, 0},    {1, 256, 0},     {257, 0, 0},     {257, 100, 100},
        {257, 256, 256}, {1025, 1, 5}, {1000, 256, 998},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.srcLen << " -> 257, target " << row.target);
        EXPECT_EQ(StretchSource(row.target, row.srcLen, 257), row.expected);
    }
}

TEST(Stretch, SixtyFiveSamplesCoverAboutFourPixelsEach)
{
    int run = 0;
    // Counts the targets that read source sample 10. Those are 40 to 42, whose centres lie between
    // 39.54 and 43.49.
    for (int t = 0; t < 257; ++t)
        run += StretchSource(t, 65, 257) == 10 ? 1 : 0;
    EXPECT_GE(run, 3);
    EXPECT_LE(run, 5);
}

TEST(Stretch, OnePixelFillsEverything)
{
    Image src(1, 1);
    SetGrey(src, 0, 0, 42);
    Image dest(257, 257);
    StretchDraw(src, dest);
    for (int y = 0; y < 257; y += 64)
        for (int x = 0; x < 257; x += 64)
            EXPECT_EQ(Level(dest, x, y), 42);
    EXPECT_EQ(Level(dest, 256, 256), 42);
}

TEST(Stretch, PicksTheMappedSourcePixel)
{
    Image src(513, 513);
    for (int y = 0; y < 513; ++y)
        for (int x = 0; x < 513; ++x)
            SetGrey(src, x, y, std::uint8_t((x * 3 + y * 5) & 0xFF));
    Image dest(257, 257);
    StretchDraw(src, dest);
    // With 513 source pixels, target t reads source 2t. Taking points off the main diagonal makes
    // swapped axes visible.
    for (int t : {0, 1, 100, 256})
        EXPECT_EQ(Level(dest, t, 256 - t), Level(src, 2 * t, 2 * (256 - t)));
}

TEST(Stretch, EmptySourceChangesNothing)
{
    Image dest(257, 257);
    // One nonblack pixel lets the comparison notice a target that was cleared.
    SetGrey(dest, 3, 3, 9);
    const Image before = dest;
    StretchDraw(Image(), dest);
    EXPECT_EQ(dest, before);
}
