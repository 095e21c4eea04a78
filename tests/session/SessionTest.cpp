/*
 * Drives a Session through opening a map, moving the profile line, setting marker and water, and
 * reading values back, then checks the state and pictures it leaves behind. Most tests build their
 * own Session, put small generated height maps on disk when they need heights, and compare results
 * with numbers worked out from the level formulas. Two pictures matter throughout: the map view,
 * which carries the line as an overlay, and the graph of the heights along that line. Several
 * tests pin down which calls refresh which picture, since the view follows the line at once while
 * the graph may lag until it is drawn.
 */
#include "session/Session.h"

#include "model/Error.h"
#include "model/NumberFormat.h"
#include "profile/Overlay.h"
#include "support/HeightMapFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Level x + 2y: steep enough that a short line crosses many levels.
int SteepRamp(int x, int y)
{
    return (x + 2 * y) & 0xFF;
}

// Gives an irregular surface, so moving the line to another place changes the sampled heights and
// therefore the graph; level (1, 1) is 7 ^ 13 = 10.
int Bumpy(int x, int y)
{
    return ((x * 7) ^ (y * 13)) & 0xFF;
}

// A raw height map of `size` bytes whose level at (x, y) is levelAt(x, y).
fs::path WriteRaw(const std::string& name, int (*levelAt)(int, int) = SteepRamp, std::size_t size = 257 * 257)
{
    // Being a function-local static, the folder is created on the first call and shared by every
    // later one, so each test uses its own file name to keep clear of the others.
    static const test::TempDir folder("session"); // removed when the test program ends
    return test::WriteRawMap(folder, name, levelAt, size);
}

// What the view must show: the display image with the current overlay drawn once.
Image FreshView(const Session& session)
{
    // Painting starts from an empty image, so nothing left over from earlier overlays can get in.
    // A session that forgot to remove an old line, or drew the current one twice, would differ
    // from this result.
    Image view;
    pbxHeightmapPaint(session.workspace(), view);
    return view;
}

} // namespace

TEST(Session, StartUp)
{
    const Session session;
    const Workspace& ws = session.workspace();
    EXPECT_EQ(session.caption(), "Velmora");
    EXPECT_EQ(session.WaterLabel(), "0.00");
    // The four fields are start x, start y, end x, end y.
    EXPECT_EQ(session.fields(), (LineFields{128, 256, 128, 128}));
    EXPECT_EQ(ws.bmpDisplay, Image(257, 257));
    // The line runs up from (128, 256) towards (128, 128), inverted white on black.
    EXPECT_EQ(Pixels(session.view(), 128, 200), RGB(255, 255, 255));
    // The end point stays black, which fits the sampling: the line covers y = 256 down to 129, 128
    // points, and leaves out the end itself.
    EXPECT_EQ(Pixels(session.view(), 128, 128), clBlack);
    EXPECT_EQ(Pixels(session.graph(), 0, 10), clLime);
    // The water line sits on the graph row equal to the water level, here 256, the bottom row of
    // the range.
    EXPECT_EQ(Pixels(session.graph(), 100, 256), clWaterLine);
}

TEST(Session, OpenRawFile)
{
    Session session;
    const fs::path path = WriteRaw("ramp.raw");
    session.Open(path.string());
    const Workspace& ws = session.workspace();
    EXPECT_EQ(session.caption(), "ramp.raw - Velmora");
    // The label is (128 - water level) / 8, so the starting level 256 gives -128 / 8 = -16.00.
    EXPECT_EQ(session.WaterLabel(), "-16.00");
    EXPECT_EQ(ws.ReliefFactor, 1.3333334f);
    // 10 + 2 × 3 = 16. Swapped axes would give 23 and a map read upside down 4, so this one pixel
    // settles the orientation.
    EXPECT_EQ(Level(ws.bmpHeight, 10, 3), 16);
    // The unchanged line, resampled over the new heights.
    ASSERT_EQ(ws.SampleCount, 128);
    // 640 & 0xFF = 128 at the start point, and 386 & 0xFF = 130 at the last sample, which is one
    // pixel short of the line's end.
    EXPECT_EQ(ws.Samples[0], (128 + 2 * 256) & 0xFF);
    EXPECT_EQ(ws.Samples[127], (128 + 2 * 129) & 0xFF);
    EXPECT_EQ(session.view(), FreshView(session));
    // With W = 256 nothing is water: the display shows the relief image.
    EXPECT_EQ(ws.bmpDisplay, ws.bmpRelief);
}

TEST(Session, RefusedOpenChangesNothing)
{
    Session session;
    session.Open(WriteRaw("good.raw").string());
    session.SetLineEnds({10, 10}, {200, 90});
    session.SetMarker(7);
    // The copy is taken after the line and marker have left their defaults, so a failed open that
    // reset them would show up as well as one that replaced the heights.
    const Session before = session;
    // A full map needs 257 × 257 = 66049 bytes, so 1000 bytes must be refused.
    const fs::path shortFile = WriteRaw("short.raw", SteepRamp, 1000);
    EXPECT_THROW(session.Open(shortFile.string()), Error);
    EXPECT_THROW(session.Open("/nonexistent/velmora/map.ter"), Error);
    const Workspace& ws = session.workspace();
    const Workspace& was = before.workspace();
    EXPECT_EQ(ws.Header, was.Header);
    EXPECT_EQ(ws.bmpHeight, was.bmpHeight);
    EXPECT_EQ(ws.bmpDisplay, was.bmpDisplay);
    EXPECT_EQ(ws.ptMarker, was.ptMarker);
    EXPECT_EQ(session.view(), before.view());
    EXPECT_EQ(session.graph(), before.graph());
    EXPECT_EQ(session.caption(), before.caption());
}

TEST(Session, OpenKeepsLineMarkerWaterAndOptions)
{
    Session session;
    // All settings are made before any map is open, so the open has to carry them over and apply
    // them to the new heights.
    session.SetLineEnds({20, 30}, {220, 30});
    session.SetMarker(50);
    session.SetWaterLevel(100);
    session.SetOption(&Options::Relief, false);
    session.Open(WriteRaw("keep.raw").string());
    const Workspace& ws = session.workspace();
    EXPECT_EQ(ws.ptLineStart, (Point{20, 30}));
    EXPECT_EQ(ws.ptLineEnd, (Point{220, 30}));
    // The range holds the marker position and the sample count: 220 - 20 = 200 samples. Position
    // 50 then lies at x = 20 + 50 = 70.
    EXPECT_EQ(ws.Marker, (MarkerRange{50, 200}));
    EXPECT_EQ(ws.ptMarker, (Point{70, 30}));
    EXPECT_EQ(session.water(), 100);
    // (128 - 100) / 8 = 3.50. The highest flooded level is 255 - 100 = 155, and (155 - 127) / 8
    // gives the same figure, so label and map readout share one scale.
    EXPECT_EQ(session.WaterLabel(), "3.50");
    // Relief off: a pixel above the water (level 155 < 156) shows its own height.
    EXPECT_EQ(Level(ws.bmpHeight, 200, 0), 200);
    EXPECT_EQ(Pixels(ws.bmpDisplay, 200, 0), RGB(200, 200, 200));
    EXPECT_NE(Pixels(ws.bmpDisplay, 100, 0), RGB(100, 100, 100)); // under water
    EXPECT_EQ(session.fields(), (LineFields{20, 30, 220, 30}));
}

TEST(Session, ReopeningGivesTheSamePictures)
{
    Session session;
    const fs::path path = WriteRaw("again.raw");
    session.Open(path.string());
    // The first result is copied because the second open works on the same session. An overlay or
    // marker drawn on top of the old one would make the pictures differ.
    const Session first = session;
    session.Open(path.string());
    EXPECT_EQ(session.view(), first.view());
    EXPECT_EQ(session.graph(), first.graph());
    EXPECT_EQ(session.workspace().Samples, first.workspace().Samples);
}

TEST(Session, DragMovesTheEndItsButtonChose)
{
    Session session;
    session.Open(WriteRaw("drag.raw", Bumpy).string());
    const Image graphBefore = session.graph();
    // Left takes hold of the start point and moves it on the press itself, before any drag; the
    // fields and the graph follow in the same call.
    ASSERT_TRUE(session.PressOnMap(MouseButton::Left, {10, 20}));
    EXPECT_EQ(session.workspace().ptLineStart, (Point{10, 20}));
    EXPECT_EQ(session.fields(), (LineFields{10, 20, 128, 128}));
    EXPECT_NE(session.graph(), graphBefore);

    // Were this press accepted, the drag would switch ends halfway, and the next DragOnMap would
    // move the end point instead of the start.
    EXPECT_FALSE(session.PressOnMap(MouseButton::Right, {200, 200})); // ignored during a drag
    EXPECT_EQ(session.workspace().ptLineEnd, (Point{128, 128}));

    session.DragOnMap({30, 40});
    EXPECT_EQ(session.workspace().ptLineStart, (Point{30, 40}));
    session.EndDrag();
    session.DragOnMap({90, 90}); // no drag any more
    EXPECT_EQ(session.workspace().ptLineStart, (Point{30, 40}));

    // The middle button takes the other end, so the start must stay where the first drag left it.
    ASSERT_TRUE(session.PressOnMap(MouseButton::Middle, {200, 210}));
    session.DragOnMap({201, 211});
    EXPECT_EQ(session.workspace().ptLineStart, (Point{30, 40}));
    EXPECT_EQ(session.workspace().ptLineEnd, (Point{201, 211}));
    EXPECT_EQ(session.view(), FreshView(session));
}

TEST(Session, TypedCoordinatesMoveTheOverlayButNotTheGraph)
{
    Session session;
    const Image graphBefore = session.graph();
    // Both texts of the pair are passed, x then y, and both are applied: the sender is X, yet y
    // also moves from 256 to 60.
    EXPECT_EQ(session.EditPosition(LineEnd::Start, Axis::X, {"50", "60"}), PositionEdit::Moved);
    EXPECT_EQ(session.workspace().ptLineStart, (Point{50, 60}));
    EXPECT_EQ(session.view(), FreshView(session));
    EXPECT_EQ(session.graph(), graphBefore);
    EXPECT_EQ(session.EditPosition(LineEnd::End, Axis::X, {"7", "128"}), PositionEdit::Moved);
    EXPECT_EQ(session.workspace().ptLineEnd, (Point{7, 128}));
    // Drawing brings the graph up to date with both edits made above, and the fields then show the
    // new ends.
    session.DrawGraph();
    EXPECT_EQ(session.fields(), (LineFields{50, 60, 7, 128}));
}

// The sample under a graph column is the one drawn nearest it; columns beyond either end
// give the end samples, and before any line is sampled there is none.
TEST(Session, SampleAtGraphXIsTheSampleDrawnNearest)
{
    Session session;
    // A new session already shows a line but has no samples, so callers must be ready for an empty
    // result.
    EXPECT_FALSE(session.SampleAtGraphX(10).has_value());
    struct Row {
        Point start, end;
        int x;
        int index;
    };
    const Row rows[] = {
        {{0, 0}, {0, 200}, 0, 0},     // 200 samples, sample i drawn at Round(1.6 i)
        {{0, 0}, {0, 200}, 160, 100},
        {{0, 0}, {0, 200}, 2, 1},     // 1.25 rounds to 1
        {{0, 0}, {0, 200}, 320, 199}, // past the last sample, drawn at 318
        {{0, 0}, {0, 200}, -7, 0},
        {{0, 0}, {0, 200}, 400, 199},
        {{5, 5}, {5, 5}, 0, 0},       // one sample
        {{5, 5}, {5, 5}, 320, 0},
        {{0, 0}, {4, 0}, 40, 0},      // 4 samples at 0, 80, 160, 240: 40 is halfway, half to even
        {{0, 0}, {4, 0}, 120, 2},
    };
    // One session serves all rows, so each SetLineEnds must replace the previous profile
    // completely, including the change from 200 samples to a single one. No redraw is needed
    // before asking for a sample.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "line to " << row.end.x << "," << row.end.y << " at x " << row.x);
        session.SetLineEnds(row.start, row.end);
        const auto sample = session.SampleAtGraphX(row.x);
        ASSERT_TRUE(sample.has_value());
        EXPECT_EQ(sample->index, row.index);
        EXPECT_EQ(sample->at, session.Profile()[std::size_t(row.index)].at);
    }
}

// A repaint draws the graph only when the line changed without a redraw (typed coordinates,
// both ends at once); what it draws is what a redraw draws.
TEST(Session, RefreshDrawsTheGraphOnlyAfterAnUndrawnChange)
{
    Session session;
    EXPECT_FALSE(session.RefreshGraph());
    session.SetLineEnds({10, 20}, {200, 100});
    Session redrawn;
    redrawn.SetLineEnds({10, 20}, {200, 100});
    redrawn.DrawGraph();
    EXPECT_TRUE(session.RefreshGraph());
    EXPECT_EQ(session.graph(), redrawn.graph());
    EXPECT_EQ(session.fields(), (LineFields{10, 20, 200, 100}));
    // The first refresh has used up the pending change, so repeated repaints cost no further
    // drawing.
    EXPECT_FALSE(session.RefreshGraph());

    ASSERT_EQ(session.EditPosition(LineEnd::End, Axis::Y, {"200", "5"}), PositionEdit::Moved);
    EXPECT_TRUE(session.RefreshGraph());
    EXPECT_EQ(session.fields(), (LineFields{10, 20, 200, 5}));
    // Changes that draw the graph themselves leave nothing for the repaint.
    session.SetMarker(3);
    session.SetWaterLevel(100);
    ASSERT_TRUE(session.PressOnMap(MouseButton::Left, {7, 8}));
    EXPECT_FALSE(session.RefreshGraph());
}

TEST(Session, ValueAbove256AsksForARewrite)
{
    Session session;
    const Image view = session.view();
    // A capped value is reported through the return value, not an exception, and moves nothing:
    // the caller has to rewrite the field and submit again.
    EXPECT_EQ(session.EditPosition(LineEnd::Start, Axis::X, {"300", "256"}), PositionEdit::Capped);
    EXPECT_EQ(session.view(), view);
    EXPECT_EQ(session.workspace().ptLineStart, (Point{128, 256}));
    // The sender is judged before its partner is read.
    EXPECT_EQ(session.EditPosition(LineEnd::End, Axis::Y, {"x", "257"}), PositionEdit::Capped);
    EXPECT_EQ(session.view(), view);
    // 256 is still accepted because a map 257 pixels wide has coordinates 0 to 256.
    EXPECT_EQ(session.EditPosition(LineEnd::Start, Axis::X, {"256", "256"}), PositionEdit::Moved);
    EXPECT_EQ(session.workspace().ptLineStart, (Point{256, 256}));
}

TEST(Session, UnreadableCoordinatesLeaveOneOverlay)
{
    struct Row {
        LineEnd end;
        Axis sender;
        PointTexts texts;
        std::string message;
    };
    const Row rows[] = {
        {LineEnd::Start, Axis::X, {"1a", "256"}, "'1a' is not a valid integer value"},
        {LineEnd::Start, Axis::X, {"", "256"}, "'' is not a valid integer value"},
        {LineEnd::End, Axis::Y, {"128", ""}, "'' is not a valid integer value"},
        // The sender is read first, then the pair's Y field, then its X field.
        {LineEnd::Start, Axis::Y, {"zz", "1a"}, "'1a' is not a valid integer value"},
        {LineEnd::End, Axis::X, {"5", "x"}, "'x' is not a valid integer value"},
        {LineEnd::End, Axis::Y, {"q", "7"}, "'q' is not a valid integer value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        Session session;
        session.SetLineEnds({40, 41}, {90, 91});
        // Taken with the overlay in place. If an edit removed the overlay before parsing and then
        // threw, the view would come back without its line and fail the comparison below.
        const Image view = session.view();
        try {
            (void)session.EditPosition(row.end, row.sender, row.texts);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), row.message);
        }
        EXPECT_EQ(session.view(), view);
        EXPECT_EQ(session.workspace().ptLineStart, (Point{40, 41}));
        EXPECT_EQ(session.workspace().ptLineEnd, (Point{90, 91}));
    }
}

TEST(Session, MarkerWalksTheLine)
{
    Session session;
    session.SetMarker(10);
    // The line runs upwards from (128, 256), so ten steps give y = 256 - 10 = 246.
    EXPECT_EQ(session.workspace().ptMarker, (Point{128, 246}));
    EXPECT_EQ(session.view(), FreshView(session));
    // Lime line at Round(10 × 320 / 128) = 25.
    EXPECT_EQ(Pixels(session.graph(), 25, 5), clLime);
    // Position 128 equals the sample count and is one past the last sample, 127; it is allowed and
    // lands on the line's end point.
    session.SetMarker(128);
    EXPECT_EQ(session.workspace().ptMarker, (Point{128, 128}));
}

TEST(Session, Readout)
{
    Session session;
    Readout r = session.ReadoutAt({100, 5});
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(session.workspace().Header.XPts, 0) << "reading changed the header";
    // Returns the same coordinates as ReadoutAt but also fills in the header's point counts, so
    // the two calls are not interchangeable where the header must stay as it is.
    r = session.PointAtMap({100, 5});
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(session.workspace().Header.XPts, 257);
    EXPECT_EQ(session.workspace().Header.YPts, 257);

    session.Open(WriteRaw("readout.raw").string());
    // (x + 2y) mod 256: (128, 0) is level 128, (127, 0) 127, (126, 0) 126, (255, 0) 255.
    const std::pair<Point, const char*> rows[] = {
        {{128, 0}, "0.13"}, {{127, 0}, "0.00"}, {{126, 0}, "-0.13"},
        {{132, 0}, "0.63"}, {{255, 0}, "16.00"}, {{-5, 300}, "16.00"}, // outside reads 255
    };
    for (const auto& [at, z] : rows) {
        SCOPED_TRACE(z);
        // The height is (level - 127) / 8: level 132 gives 5 / 8 = 0.625, shown as 0.63. Halves
        // round away from zero on both sides, so 126 gives -0.125 and shows as -0.13.
        EXPECT_EQ(FormatFixed2(session.ReadoutAt(at).z), z);
    }
}

TEST(Session, WaterFollowsTheSliderAndTheOptions)
{
    Session session;
    session.Open(WriteRaw("water.raw", Bumpy).string());
    const Image relief = session.workspace().bmpRelief;
    const Image display = session.workspace().bmpDisplay;

    // Setting the level redraws only the graph's water line; the map keeps its old water until
    // Recompose, so a caller who wants both must make both calls.
    session.SetWaterLevel(100);
    EXPECT_EQ(Pixels(session.graph(), 50, 100), clWaterLine);
    EXPECT_EQ(session.workspace().bmpDisplay, display); // not recomposed yet
    session.Recompose();
    EXPECT_NE(session.workspace().bmpDisplay, display);
    EXPECT_EQ(session.view(), FreshView(session));
    const Image flooded = session.workspace().bmpDisplay;

    // Unlike the water level, an option takes effect on the display at once, without Recompose.
    session.SetOption(&Options::Relief, false);
    EXPECT_NE(session.workspace().bmpDisplay, flooded);
    session.SetOption(&Options::Relief, true);
    EXPECT_EQ(session.workspace().bmpDisplay, flooded);
    // Water is composed into the display alone. The relief image must stay untouched, or switching
    // back could not give the same flooded picture again.
    EXPECT_EQ(session.workspace().bmpRelief, relief);

    session.SetOption(&Options::ScaledWater, false);
    EXPECT_NE(session.workspace().bmpDisplay, flooded);
    session.SetOption(&Options::RealTimeWater, false);
    EXPECT_FALSE(session.options().RealTimeWater);
}
