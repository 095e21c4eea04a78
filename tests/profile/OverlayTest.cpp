/*
 * Checks the overlay of marker cross, start cross and line, which is laid over the display image
 * by inverting pixels. Inverting twice restores a pixel, so drawing the same state again erases
 * the overlay, and pixels covered an even number of times stay as they were. Expected pictures are
 * therefore built with Xor over pixel sets. Order matters when the state changes: erase with the
 * old line and marker, change them, then draw with the new ones, which the last test repeats with
 * random changes.
 */
#include "profile/Overlay.h"

#include "profile/LineSampling.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace velmora;
using namespace velmora::test;

namespace {

// The pixels of the line stroke from `from` up to, not including, `to`, written out for the
// straight cases the tests use.
PixelSet VerticalStroke(int x, int fromY, int toY)
{
    // Equal ends give an empty set. The step follows the direction, so 256 to 128 yields y 256
    // down to 129.
    PixelSet out;
    for (int y = fromY; y != toY; y += fromY < toY ? 1 : -1)
        out.insert({x, y});
    return out;
}

std::set<int> ChangedColumns(const Image& before, const Image& after, int y)
{
    std::set<int> columns;
    for (const Pixel& p : ChangedPixels(before, after))
        if (p.second == y)
            columns.insert(p.first);
    return columns;
}

} // namespace

TEST(DrawCross, ArmFourInvertsFourLeftAndBelowThreeRightAndAbove)
{
    const Image black(257, 257);
    Image view = black;
    Canvas canvas(view);
    canvas.penMode = PenMode::Not;
    DrawCross(canvas, 100, 100, 4);

    // The strokes run over x 96 to 103 and y 97 to 104. Both cover the centre, so it is inverted
    // twice and stays black.
    PixelSet expected;
    for (int x : {96, 97, 98, 99, 101, 102, 103})
        expected.insert({x, 100});
    for (int y : {97, 98, 99, 101, 102, 103, 104})
        expected.insert({100, y});
    EXPECT_EQ(ChangedPixels(black, view), expected);
    EXPECT_EQ(Pixels(view, 99, 100), 0xFFFFFFu);
    EXPECT_EQ(canvas.penPos(), (Point{100, 100}));
}

TEST(DrawOverlay, StartUpOverlayOnBlack)
{
    const Workspace ws;
    Image view;
    pbxHeightmapPaint(ws, view);
    ASSERT_EQ(view.width(), 257);
    ASSERT_EQ(view.height(), 257);

    // Marker and start coincide at (128, 256): the overlapping arms cancel.
    EXPECT_EQ(ChangedColumns(ws.bmpDisplay, view, 256), (std::set<int>{122, 123, 128, 132, 133}));

    const PixelSet expected = Xor(Xor(CrossPixels(128, 256, 4), CrossPixels(128, 256, 6)),
                                  VerticalStroke(128, 256, 128));
    EXPECT_EQ(ChangedPixels(ws.bmpDisplay, view), expected);
    for (const Pixel& p : expected)
        EXPECT_EQ(Pixels(view, p.first, p.second), 0xFFFFFFu);
}

TEST(DrawOverlay, StartEqualToEndDrawsOnlyTheCrosses)
{
    Workspace ws;
    ws.ptLineStart = ws.ptLineEnd = {50, 60};
    ws.ptMarker = {20, 30};
    Image view;
    pbxHeightmapPaint(ws, view);
    EXPECT_EQ(ChangedPixels(ws.bmpDisplay, view),
              Xor(CrossPixels(20, 30, 4), CrossPixels(50, 60, 6)));
}

TEST(DrawOverlay, DrawnTwiceLeavesTheDisplayImage)
{
    std::mt19937 rng(4043);
    struct Row {
        const char* name;
        Point start, end, marker;
    };
    const Row rows[] = {
        {"start-up", {128, 256}, {128, 128}, {128, 256}},
        {"corner to corner", {0, 0}, {256, 256}, {100, 100}},
        {"partly outside", {-99, 40}, {256, 300}, {-99, 40}},
        {"start equals end", {7, 7}, {7, 7}, {7, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Workspace ws;
        ws.bmpDisplay = RandomImage(rng);
        ws.ptLineStart = row.start;
        ws.ptLineEnd = row.end;
        ws.ptMarker = row.marker;
        Image view;
        pbxHeightmapPaint(ws, view);
        // Without this check an overlay that draws nothing would pass the comparison after the
        // second drawing.
        EXPECT_NE(view, ws.bmpDisplay);
        DrawOverlay(ws, view);
        EXPECT_EQ(view, ws.bmpDisplay);
    }
}

TEST(pbxHeightmapPaint, ReplacesWhateverTheViewHeld)
{
    std::mt19937 rng(77);
    Workspace ws;
    ws.bmpDisplay = RandomImage(rng);
    Image fresh;
    pbxHeightmapPaint(ws, fresh);

    Image stale = RandomImage(rng, 30, 40);
    pbxHeightmapPaint(ws, stale);
    EXPECT_EQ(stale, fresh);
}

TEST(WithOverlayRedrawn, ViewAlwaysHoldsExactlyOneOverlay)
{
    // Random lines, marker moves and resamplings, each as erase-change-draw: the view must
    // always equal a fresh copy of the display with one overlay of the current state.
    std::mt19937 rng(20261215);
    Workspace ws;
    ws.bmpHeight = RandomImage(rng);
    ws.bmpDisplay = RandomImage(rng);
    Image view;
    pbxHeightmapPaint(ws, view);

    // The longest line these bounds allow has 256 + 99 = 355 points, which fits the sample buffer.
    std::uniform_int_distribution<int> coordinate(-99, 256);
    std::uniform_int_distribution<int> action(0, 4);
    for (int step = 0; step < 500; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const int what = action(rng);
        // The change has to happen inside the callback: the old overlay is erased from the old
        // state before it runs, and the new one is drawn after it.
        WithOverlayRedrawn(ws, view, [&] {
            const Point p{coordinate(rng), coordinate(rng)};
            switch (what) {
            case 0: // drag the start
                SetLine(ws, p, ws.ptLineEnd);
                break;
            case 1: // drag the end
                SetLine(ws, ws.ptLineStart, p);
                break;
            case 2: { // move the marker slider
                std::uniform_int_distribution<int> position(0, ws.Marker.M);
                ws.Marker.P = position(rng);
                // Setting P does not move ptMarker by itself; SetLine has to run again to place
                // it.
                SetLine(ws, ws.ptLineStart, ws.ptLineEnd);
                break;
            }
            case 3: // collapse the line onto its start
                SetLine(ws, ws.ptLineStart, ws.ptLineStart);
                break;
            default: // the same line resampled
                SetLine(ws, ws.ptLineStart, ws.ptLineEnd);
                break;
            }
        });
        Image expected;
        pbxHeightmapPaint(ws, expected);
        // Stops at the first mismatch, as each step builds on the view the last one left.
        ASSERT_EQ(view, expected);
    }
}
