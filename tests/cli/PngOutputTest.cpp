#include "RenderRun.h"
#include "support/Fixtures.h"

#include "model/Image.h"
#include "session/Session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

QImage LoadPng(const std::string& path)
{
    return QImage(QString::fromStdString(path));
}

// Every pixel of the PNG has the red, green and blue bytes of our image's pixel.
void ExpectSamePixels(const QImage& png, const Image& ours)
{
    ASSERT_FALSE(png.isNull());
    ASSERT_EQ(png.width(), ours.width());
    ASSERT_EQ(png.height(), ours.height());
    EXPECT_FALSE(png.hasAlphaChannel());
    int differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const std::uint8_t* p = ours.pixelBytes(x, y);
            if (png.pixel(x, y) != qRgb(p[2], p[1], p[0]) && ++differing <= 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ")";
        }
    EXPECT_EQ(differing, 0);
}

// The line as typed on the command line, and the end points a window's fields would end with.
struct LineArg {
    std::string typed;
    Point start;
    Point end;
};

// What the user would do in the window: options and water level, open, line, marker.
struct Scenario {
    std::string file;
    int water = 256;
    bool relief = true;
    bool scaledWater = true;
    std::optional<LineArg> line;
    int marker = 0;
};

std::vector<std::string> CommandLine(const Scenario& s)
{
    std::vector<std::string> args{s.file, "--water", std::to_string(s.water), "--marker", std::to_string(s.marker)};
    if (!s.relief)
        args.push_back("--no-relief");
    if (!s.scaledWater)
        args.push_back("--no-scaled-water");
    if (s.line) {
        args.push_back("--line");
        args.push_back(s.line->typed);
    }
    return args;
}

Session InTheWindow(const Scenario& s)
{
    Session session;
    session.SetOption(&Options::Relief, s.relief);
    session.SetOption(&Options::ScaledWater, s.scaledWater);
    session.SetWaterLevel(s.water);
    session.Open(s.file);
    if (s.line)
        session.SetLineEnds(s.line->start, s.line->end);
    session.SetMarker(s.marker);
    return session;
}

} // namespace

// The three pictures are what a session shows after the same steps.
TEST(RenderPng, PicturesEqualWhatTheSessionShows)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const Scenario scenarios[] = {
        {WriteRampRaw(dir), 256, true, true, std::nullopt, 0},
        {Fixture("terragen/assimp-RealisticTerrain_Large.ter"), 100, false, true, LineArg{"10,250,200,30", {10, 250}, {200, 30}}, 50},
        {Fixture("terragen/assimp-RealisticTerrain.ter"), 60, true, false, LineArg{"-20,5,300,140", {-20, 5}, {256, 140}}, 999},
        {Fixture("bmpsuite/g/rgb24.bmp"), 0, true, true, LineArg{"3,3,3,3", {3, 3}, {3, 3}}, 1},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.file + " water " + std::to_string(s.water));
        std::vector<std::string> args = CommandLine(s);
        for (const char* name : {"map", "graph", "height"}) {
            args.push_back(std::string("--") + name);
            args.push_back(dir.file(std::string(name) + ".png"));
        }
        const RunResult run = RunRender(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const Session session = InTheWindow(s);
        {
            SCOPED_TRACE("map");
            ExpectSamePixels(LoadPng(dir.file("map.png")), session.view());
        }
        {
            SCOPED_TRACE("graph");
            ExpectSamePixels(LoadPng(dir.file("graph.png")), session.graph());
        }
        {
            SCOPED_TRACE("height");
            ExpectSamePixels(LoadPng(dir.file("height.png")), session.workspace().bmpHeight);
        }
    }
}

// Hand-worked pixels on the ramp, independent of the session: the height image is the file,
// the map's colour channels are in the right order, and the overlay is drawn exactly once.
TEST(RenderPng, HandWorkedPixels)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string height = dir.file("height.png");
    const std::string plain = dir.file("plain.png");
    const std::string flooded = dir.file("flooded.png");
    ASSERT_EQ(RunRender({ramp, "--height", height, "--no-relief", "--map", plain}).exitCode, 0);
    ASSERT_EQ(RunRender({ramp, "--water", "0", "--no-relief", "--no-scaled-water", "--map", flooded}).exitCode, 0);

    const QImage heightPng = LoadPng(height);
    ASSERT_EQ(heightPng.size(), QSize(257, 257));
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const int v = RampLevel(x, y);
            ASSERT_EQ(heightPng.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }

    // No water, no relief: the map is the height image, inverted only under the overlay.
    // Row 256 of the start-up overlay is inverted at x = 122, 123, 128, 132 and 133.
    const QImage plainPng = LoadPng(plain);
    struct Pixel {
        int x, y, level;
    };
    const Pixel plainPixels[] = {
        {5, 1, RampLevel(5, 1)},          {121, 256, RampLevel(121, 256)},
        {122, 256, 255 - RampLevel(122, 256)}, {124, 256, RampLevel(124, 256)},
        {128, 256, 255 - RampLevel(128, 256)}, {133, 256, 255 - RampLevel(133, 256)},
        {128, 129, 255 - RampLevel(128, 129)}, {128, 128, RampLevel(128, 128)},
    };
    for (const Pixel& p : plainPixels) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(plainPng.pixel(p.x, p.y), qRgb(p.level, p.level, p.level));
    }

    // All water, unscaled: level 128 (at (128,0)) becomes red 49, green 86, blue 156.
    EXPECT_EQ(LoadPng(flooded).pixel(128, 0), qRgb(49, 86, 156));
}

// The graph's marker line sits at x = 0 for P = 0, and at x = 320 when P is clamped to M.
TEST(RenderPng, MarkerLineFollowsTheClampedMarker)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    struct Case {
        std::string marker;
        int limeX;
    };
    const Case cases[] = {{"0", 0}, {"128", 320}, {"999", 320}, {"64", 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        const std::string graph = dir.file("graph.png");
        ASSERT_EQ(RunRender({ramp, "--marker", c.marker, "--graph", graph}).exitCode, 0);
        const QImage png = LoadPng(graph);
        ASSERT_EQ(png.size(), QSize(321, 257));
        // The water line (W = 256) takes the bottom row; row 255 shows the marker line alone
        // wherever the profile does not pass.
        EXPECT_EQ(png.pixel(c.limeX, 0), qRgb(0, 255, 0));
        EXPECT_EQ(png.pixel(c.limeX, 255), qRgb(0, 255, 0));
        EXPECT_EQ(png.pixel(c.limeX == 0 ? 320 : 0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(png.pixel(5, 256), qRgb(99, 134, 214));
    }
}
