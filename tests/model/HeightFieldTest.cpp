/*
 * Checks how a large height file is thinned to fit a memory budget and how map pixels lead back to
 * samples of the file. ThinningStep picks a step k, the shape derives its kept columns and rows
 * from it, and NearestFileSample returns file positions that KeptIndex turns into positions in the
 * kept grid. The last test stores raw samples in a field and reads them back.
 */
#include "model/HeightField.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velmora;

TEST(ThinningStep, SmallestStepThatFitsTheBudget)
{
    // The kept count is the side divided by k, rounded up, because sample 0 is kept: 65535 / 6 =
    // 10922.5 gives 10923.
    const struct {
        std::uint64_t side;
        SampleType type;
        int k;
        int kept;
    } cases[] = {
        {257, SampleType::Int16, 1, 257},
        {11585, SampleType::Int16, 1, 11585}, // 268,424,450 bytes: just inside 256 MiB
        {11586, SampleType::Int16, 2, 5793},  // 268,470,792 bytes: just over
        {16384, SampleType::UInt8, 1, 16384}, // exactly 256 MiB
        {16385, SampleType::Int16, 2, 8193},
        {16385, SampleType::UInt8, 2, 8193},
        {65535, SampleType::Int16, 6, 10923}, // k = 5 would keep 13107², 343 MB
        {65535, SampleType::UInt16, 6, 10923},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << "² of " << SampleTypeName(c.type));
        const FieldShape shape{int(c.side), int(c.side), c.type};
        EXPECT_EQ(shape.step(), c.k);
        EXPECT_EQ(shape.keptColumns(), c.kept);
        EXPECT_EQ(shape.keptRows(), c.kept);
    }
}

TEST(ThinningStep, OblongGridCountsBothSides)
{
    // 65535 x 2048 samples of 16 bits fit 256 MiB; one more row does not.
    EXPECT_EQ(ThinningStep(65535, 2048, 2), 1);
    EXPECT_EQ(ThinningStep(65535, 2049, 2), 2);
    // The last argument replaces the budget in bytes. The grid needs 20000 and is allowed 19999,
    // so one missing byte is enough to double the step.
    EXPECT_EQ(ThinningStep(100, 100, 2, 100 * 100 * 2 - 1), 2);
}

TEST(NearestFileSample, MapPixelsToFileColumnsAndRows)
{
    // Map pixels 0 to 256 span file samples 0 to columns - 1, so the position is at × (columns -
    // 1) / 256, rounded with halves going up. For 513 columns, pixel 100 gives 100 × 512 / 256 =
    // 200.
    const struct {
        int columns, rows;
        Point at;
        Point expected;
    } cases[] = {
        {0, 0, {100, 37}, {100, 37}}, // no file yet: one to one
        {257, 257, {100, 256}, {100, 256}},
        {513, 513, {100, 1}, {200, 2}},
        {65, 65, {100, 256}, {25, 64}},
        {4097, 4097, {256, 100}, {4096, 1600}},
        {1000, 3, {1, 64}, {4, 1}},   // 3.90 -> 4; exactly 0.5 -> 1
        {1000, 3, {-1, -64}, {-4, 0}}, // outside the map: -3.90 -> -4; -0.5 -> 0
        {1, 1, {200, 200}, {0, 0}},
        {2, 2, {128, 127}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " at " << c.at.x << "," << c.at.y);
        const Point p = NearestFileSample(FieldShape{c.columns, c.rows, SampleType::UInt8}, c.at);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(NearestFileSample, ThinnedFieldReportsFilePositions)
{
    // Kept 10923 columns with k = 6: the last kept column is file column 65532.
    const FieldShape shape{65535, 65535, SampleType::Int16};
    // Rounding happens among the kept samples and the result is then multiplied by the step, so a
    // reported position is one that was really kept.
    EXPECT_EQ(NearestFileSample(shape, {256, 0}).x, 65532);
    EXPECT_EQ(NearestFileSample(shape, {1, 1}).x, 43 * 6); // 10922 / 256 = 42.66
    EXPECT_EQ(KeptIndex(65532, 6), 10922);
    EXPECT_EQ(KeptIndex(8, 6), 1);
    EXPECT_EQ(KeptIndex(2, 6), 0);
}

TEST(HeightField, HoldsSamplesOfItsTypeAndNoData)
{
    HeightField field(FieldShape{2, 1, SampleType::Int16});
    // The lowest 16-bit value is an ordinary height here: it must not read as no-data, even after
    // its neighbour has been marked.
    const std::int16_t samples[] = {-32768, 1234};
    std::memcpy(field.Row(0), samples, sizeof samples);
    EXPECT_EQ(field.Value(0, 0), -32768);
    EXPECT_EQ(field.Value(1, 0), 1234);
    EXPECT_FALSE(field.IsNoData(1, 0));
    field.SetNoData(1, 0);
    EXPECT_TRUE(field.IsNoData(1, 0));
    EXPECT_FALSE(field.IsNoData(0, 0));

    HeightField wide(FieldShape{1, 1, SampleType::UInt16});
    // The same two bytes would read as -1 if taken for a signed sample.
    const std::uint16_t top = 65535;
    std::memcpy(wide.Row(0), &top, 2);
    EXPECT_EQ(wide.Value(0, 0), 65535);
}
