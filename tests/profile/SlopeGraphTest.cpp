#include "profile/SlopeGraph.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

using namespace velmora;
using velmora::test::Pixel;
using velmora::test::PixelSet;

namespace {

PixelSet PixelsOfColour(const Image& graph, TColor colour)
{
    PixelSet found;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (Pixels(graph, x, y) == colour)
                found.insert({x, y});
    return found;
}

std::set<int> ColumnsOfColour(const Image& graph, int y, TColor colour)
{
    std::set<int> columns;
    for (int x = 0; x < graph.width(); ++x)
        if (Pixels(graph, x, y) == colour)
            columns.insert(x);
    return columns;
}

PixelSet Column(int x, int top, int bottom)
{
    PixelSet out;
    for (int y = top; y <= bottom; ++y)
        out.insert({x, y});
    return out;
}

// 128 samples of level 0 with level 200 at the given indices; marker at the start.
Workspace FlatWithPeaks(std::initializer_list<int> peaks)
{
    Workspace ws;
    ws.SampleCount = 128;
    ws.Marker = {0, 128};
    for (int i : peaks)
        ws.Samples[std::size_t(i)] = 200;
    return ws;
}

constexpr int kPeakRow = 256 - 200;

} // namespace

TEST(DrawSlopeGraph, StartUpShowsOnlyTheMarkerAndWaterLines)
{
    const Workspace ws;
    Image graph;
    const LineFields fields = DrawSlopeGraph(ws, 256, graph);
    ASSERT_EQ(graph.width(), 321);
    ASSERT_EQ(graph.height(), 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 321; ++x) {
            const TColor expected = y == 256 ? clWaterLine : x == 0 ? clLime : clBlack;
            ASSERT_EQ(Pixels(graph, x, y), expected) << "(" << x << "," << y << ")";
        }
    EXPECT_EQ(fields, (LineFields{128, 256, 128, 128}));
}

TEST(DrawSlopeGraph, SamplesAreStretchedWithHalvesToEven)
{
    // Sample i of 128 sits at Round(2.5 i). A lone peak's own pixel is the only red one on
    // its row: the stroke towards it leaves the pixel out, the stroke away from it starts there.
    struct Row {
        int sample;
        int x;
    };
    const Row rows[] = {{1, 2}, {2, 5}, {3, 8}, {5, 12}, {7, 18}, {126, 315}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sample " << row.sample);
        const Workspace ws = FlatWithPeaks({row.sample});
        Image graph;
        DrawSlopeGraph(ws, 0, graph);
        EXPECT_EQ(ColumnsOfColour(graph, kPeakRow, clRed), std::set<int>{row.x});
    }
}

TEST(DrawSlopeGraph, PeaksOfSamplesOneAndThree)
{
    const Workspace ws = FlatWithPeaks({1, 3});
    Image graph;
    DrawSlopeGraph(ws, 0, graph);
    EXPECT_EQ(ColumnsOfColour(graph, kPeakRow, clRed), (std::set<int>{2, 8}));
}

TEST(DrawSlopeGraph, LastSamplesPixelIsLeftOut)
{
    // The last of 128 samples is at Round(317.5) = 318; the stroke towards it stops one short.
    const Workspace ws = FlatWithPeaks({127});
    Image graph;
    DrawSlopeGraph(ws, 0, graph);
    EXPECT_TRUE(ColumnsOfColour(graph, kPeakRow, clRed).empty());
    EXPECT_EQ(ColumnsOfColour(graph, kPeakRow + 1, clRed), std::set<int>{318});
}

TEST(DrawSlopeGraph, OneSampleDrawsNoProfile)
{
    struct Row {
        int P;
        int markerX;
    };
    const Row rows[] = {{0, 0}, {1, 320}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "P " << row.P);
        Workspace ws;
        ws.SampleCount = 1;
        ws.Samples[0] = 100;
        ws.Marker = {row.P, 1};
        Image graph;
        DrawSlopeGraph(ws, 256, graph);
        EXPECT_TRUE(PixelsOfColour(graph, clRed).empty());
        EXPECT_EQ(PixelsOfColour(graph, clLime), Column(row.markerX, 0, 255));
    }
}

TEST(DrawSlopeGraph, MarkerLinePosition)
{
    struct Row {
        MarkerRange marker;
        int x;
    };
    const Row rows[] = {
        {{0, 128}, 0},   {{64, 128}, 160}, {{128, 128}, 320}, {{1, 3}, 107},
        {{1, 256}, 1},   {{2, 256}, 2},    {{3, 256}, 4}, // 1.25, 2.5 (to even), 3.75
        {{0, 0}, 0}, // a maximum of 0 leaves only the start
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "P " << row.marker.P << " M " << row.marker.M);
        Workspace ws;
        ws.Marker = row.marker;
        Image graph;
        DrawSlopeGraph(ws, 256, graph);
        EXPECT_EQ(PixelsOfColour(graph, clLime), Column(row.x, 0, 255));
    }
}

TEST(DrawSlopeGraph, WaterLineSplitsLevelsAboveAndBelow)
{
    // With W = 100 a level of 156 is drawn on the water line, 157 above it, 155 below.
    struct Row {
        int level;
        int y;
        TColor colour;
    };
    const Row rows[] = {{157, 99, clRed}, {156, 100, clWaterLine}, {155, 101, clRed}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level);
        Workspace ws;
        ws.SampleCount = 10;
        ws.Samples.fill(std::uint8_t(row.level));
        ws.Marker = {0, 10};
        Image graph;
        DrawSlopeGraph(ws, 100, graph);
        EXPECT_EQ(Pixels(graph, 50, row.y), row.colour);
        std::set<int> all;
        for (int x = 0; x <= 320; ++x)
            all.insert(x);
        EXPECT_EQ(ColumnsOfColour(graph, 100, clWaterLine), all);
    }
}

TEST(DrawSlopeGraph, RedrawClearsAndSizesTheGraph)
{
    Workspace ws;
    ws.ptLineStart = {1, 2};
    ws.ptLineEnd = {-3, 256};
    Image wrongSize(10, 10);
    DrawSlopeGraph(ws, 256, wrongSize);
    EXPECT_EQ(wrongSize.width(), 321);
    EXPECT_EQ(wrongSize.height(), 257);

    Image stale(321, 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 321; ++x)
            SetGrey(stale, x, y, 255);
    const LineFields fields = DrawSlopeGraph(ws, 256, stale);
    EXPECT_EQ(stale, wrongSize);
    EXPECT_EQ(fields, (LineFields{1, 2, -3, 256}));
}

// A run of changes drawn by erasing the last drawing must leave the graph, spare bytes included,
// exactly as a full redraw does: random profiles of every length (0, 1, a few, the whole buffer,
// a hand-made count past it), markers and water lines, from a patterned start.
TEST(RedrawSlopeGraph, EveryStepEqualsAFullRedraw)
{
    Image full(kGraphWidth, kGraphHeight);
    for (int y = 0; y < kGraphHeight; ++y)
        for (int x = 0; x < kGraphWidth; ++x)
            for (int i = 0; i < 4; ++i)
                full.pixelBytes(x, y)[i] = std::uint8_t(x * 3 + y * 5 + i * 7);
    Image redrawn = full;
    std::optional<GraphStrokes> last;
    std::mt19937 random(7);
    const int counts[] = {0, 1, 2, 3, 128, 257, 366, 400};
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        Workspace ws;
        ws.SampleCount = counts[random() % std::size(counts)];
        for (auto& level : ws.Samples)
            level = std::uint8_t(step % 3 == 0 ? 100 + random() % 3 : random());
        ws.Marker = {int(random() % 300), int(random() % 300)};
        ws.Marker.P = std::min(ws.Marker.P, ws.Marker.M);
        ws.ptLineStart = {int(random() % 400) - 100, int(random() % 400)};
        const int W = int(random() % 257);
        const LineFields expected = DrawSlopeGraph(ws, W, full);
        EXPECT_EQ(RedrawSlopeGraph(ws, W, redrawn, last), expected);
        ASSERT_EQ(redrawn, full);
    }
}
