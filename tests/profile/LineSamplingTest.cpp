/*
 * Checks that laying a line over the 257 x 257 height image gives the right points, levels and
 * marker. The SetLine tables start each case from a new workspace, set a marker range, run the
 * line and compare the state left behind. Levels come from an image whose neighbouring pixels
 * differ, so a point sampled one pixel off shows as a wrong level. SetLine also rewrites the
 * marker range: M becomes the sample count and P is cut to it. The last test reads lines back as a
 * list through ProfileSamples.
 */
#include "profile/LineSampling.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora;
using velmora::test::Coded;
using velmora::test::CodedHeight;

namespace velmora {

// The level is cast to int because an eight-bit value streams as a character: 65 would print as A.
// gtest finds this overload by argument-dependent lookup, so it has to live in the namespace of
// ProfileSample.
inline void PrintTo(const ProfileSample& s, std::ostream* os)
{
    *os << "#" << s.index << " (" << s.at.x << "," << s.at.y << ") level " << int(s.level) << " height "
        << s.height;
}

} // namespace velmora

namespace {

// One spot check: an index into Samples and the level expected there.
struct SampleAt {
    int index;
    int level;
};

// Out-of-image points read the all-ones colour, whose lowest byte is 255.
constexpr int kOutside = 255;

} // namespace

TEST(SetLine, SamplesAlongTheLineAndPlacesTheMarker)
{
    struct Row {
        const char* name;
        Point start, end;
        MarkerRange before;
        // Steps along the longer axis, max(|dx|, |dy|), as the end point itself is not sampled:
        // (128, 256) to (128, 128) gives 128 samples, the last at y 129.
        int count;
        MarkerRange after;
        Point marker;
        std::vector<SampleAt> samples;
    };
    // P below the count puts the marker on sample P; P equal to the count puts it on the end
    // point, which has no sample. On the diagonal M drops from 300 to 256, so P 256 is the end.
    // For x from -3 to 3, samples 0 to 2 lie outside and sample 3 is the first inside, at x 0.
    const Row rows[] = {
        {"start-up line, P 0", {128, 256}, {128, 128}, {0, 128}, 128, {0, 128}, {128, 256},
         {{0, Coded(128, 256)}, {1, Coded(128, 255)}, {127, Coded(128, 129)}}},
        {"start-up line, P 1", {128, 256}, {128, 128}, {1, 128}, 128, {1, 128}, {128, 255}, {}},
        {"start-up line, P 127", {128, 256}, {128, 128}, {127, 128}, 128, {127, 128}, {128, 129}, {}},
        {"start-up line, P 128 is the end", {128, 256}, {128, 128}, {128, 128}, 128, {128, 128},
         {128, 128}, {}},
        {"diagonal, P 256 is the end", {0, 0}, {256, 256}, {256, 300}, 256, {256, 256}, {256, 256},
         {{0, Coded(0, 0)}, {100, Coded(100, 100)}, {255, Coded(255, 255)}}},
        {"diagonal, P 100", {0, 0}, {256, 256}, {100, 128}, 256, {100, 256}, {100, 100}, {}},
        {"reversed: points taken by value", {128, 128}, {128, 256}, {0, 128}, 128, {0, 128},
         {128, 128}, {{0, Coded(128, 128)}, {127, Coded(128, 255)}}},
        {"negative x reads 255", {-3, 5}, {3, 5}, {1, 128}, 6, {1, 6}, {-2, 5},
         {{0, kOutside}, {2, kOutside}, {3, Coded(0, 5)}, {5, Coded(2, 5)}}},
        {"x beyond 256 reads 255", {254, 200}, {260, 200}, {0, 128}, 6, {0, 6}, {254, 200},
         {{2, Coded(256, 200)}, {3, kOutside}, {5, kOutside}}},
        {"y beyond 256 reads 255", {10, 255}, {10, 259}, {0, 128}, 4, {0, 4}, {10, 255},
         {{0, Coded(10, 255)}, {1, Coded(10, 256)}, {2, kOutside}, {3, kOutside}}},
        {"longest pasted line", {-99, -99}, {256, 256}, {355, 366}, 355, {355, 355}, {256, 256},
         {{0, kOutside}, {98, kOutside}, {99, Coded(0, 0)}, {354, Coded(255, 255)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Workspace ws;
        ws.bmpHeight = CodedHeight();
        ws.Marker = row.before;
        SetLine(ws, row.start, row.end);
        EXPECT_EQ(ws.SampleCount, row.count);
        EXPECT_EQ(ws.Marker, row.after);
        EXPECT_EQ(ws.ptMarker, row.marker);
        EXPECT_EQ(ws.ptLineStart, row.start);
        EXPECT_EQ(ws.ptLineEnd, row.end);
        for (const SampleAt& s : row.samples)
            EXPECT_EQ(ws.Samples[std::size_t(s.index)], s.level) << "sample " << s.index;
    }
}

TEST(SetLine, StartEqualToEndKeepsOneStaleSample)
{
    struct Row {
        int P;
        int expectedP;
        bool markerAtEnd;
    };
    // With no step to take, the count is still 1 but no level is read. P 0 then leaves the old
    // marker point alone, and P 1 is the end. P 5 is cut to 1 and so lands on the end as well.
    const Row rows[] = {{0, 0, false}, {1, 1, true}, {5, 1, true}};
    const Point point{40, 50};
    const Point oldMarker{7, 9};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "P " << row.P);
        Workspace ws;
        ws.bmpHeight = CodedHeight();
        ws.Samples[0] = 77; // differs from the level under the point
        ws.ptMarker = oldMarker;
        ws.Marker = {row.P, 128};
        SetLine(ws, point, point);
        EXPECT_EQ(ws.SampleCount, 1);
        EXPECT_EQ(ws.Marker, (MarkerRange{row.expectedP, 1}));
        EXPECT_EQ(ws.ptMarker, row.markerAtEnd ? point : oldMarker);
        EXPECT_EQ(ws.Samples[0], 77);
    }
}

TEST(SetLine, ShorteningBelowTheMarkerMovesItToTheEnd)
{
    Workspace ws;
    ws.Marker = {0, 200};
    SetLine(ws, {0, 0}, {200, 0});
    ws.Marker.P = 150;
    SetLine(ws, {0, 0}, {200, 0});
    EXPECT_EQ(ws.ptMarker, (Point{150, 0}));

    // P 150 exceeds the new count of 100 and is cut to 100, which equals M and therefore means the
    // end point.
    SetLine(ws, {0, 0}, {100, 0});
    EXPECT_EQ(ws.ptMarker, (Point{100, 0}));
    EXPECT_EQ(ws.Marker, (MarkerRange{100, 100}));

    // Lengthening again keeps the clamped position: the marker stays on the 100th point.
    SetLine(ws, {0, 0}, {200, 0});
    EXPECT_EQ(ws.ptMarker, (Point{100, 0}));
    EXPECT_EQ(ws.Marker, (MarkerRange{100, 200}));
}

TEST(SetLine, LevelIsTheRedByte)
{
    Workspace ws;
    std::uint8_t* p = ws.bmpHeight.pixelBytes(5, 5);
    p[0] = 10; // blue
    p[1] = 20; // green
    p[2] = 30; // red
    p[3] = 40; // spare
    // A one-step line takes a single sample, at (5, 5). The four bytes all differ, so a level read
    // from another channel would not give 30.
    SetLine(ws, {5, 5}, {6, 5});
    EXPECT_EQ(ws.Samples[0], 30);
}

TEST(SetLine, LineLongerThanTheBufferKeepsItsFirstPoints)
{
    struct Row {
        const char* name;
        Point start, end;
        MarkerRange before;
        MarkerRange after;
        Point marker;
        std::vector<SampleAt> samples;
    };
    // The count stops at 366 while the line runs on to x 900. P 366 equals the count and still
    // means the true end, not the last kept point; P 365 is that point, at x -100 + 365 = 265.
    // Sample 356 is at x 256, the last column, so 357 onwards reads outside.
    const Row rows[] = {
        {"1000 points, marker at the end", {-100, 10}, {900, 10}, {366, 400}, {366, 366}, {900, 10},
         {{0, kOutside}, {99, kOutside}, {100, Coded(0, 10)}, {356, Coded(256, 10)},
          {357, kOutside}, {365, kOutside}}},
        {"1000 points, marker on the last kept point", {-100, 10}, {900, 10}, {365, 400},
         {365, 366}, {265, 10}, {}},
        {"(-500,0)-(500,0)", {-500, 0}, {500, 0}, {0, 128}, {0, 366}, {-500, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Workspace ws;
        ws.bmpHeight = CodedHeight();
        ws.Marker = row.before;
        SetLine(ws, row.start, row.end);
        EXPECT_EQ(ws.SampleCount, kSampleCapacity);
        EXPECT_EQ(ws.Marker, row.after);
        EXPECT_EQ(ws.ptMarker, row.marker);
        EXPECT_EQ(ws.ptLineStart, row.start);
        EXPECT_EQ(ws.ptLineEnd, row.end);
        for (const SampleAt& s : row.samples)
            EXPECT_EQ(ws.Samples[std::size_t(s.index)], s.level) << "sample " << s.index;
    }
}

TEST(SampleLinePoint, FullBufferIgnoresFurtherPoints)
{
    Workspace ws;
    ws.SampleCount = kSampleCapacity;
    // P equals the count, the index the next point would take, so a point that got past the full
    // buffer could move the marker.
    ws.Marker = {kSampleCapacity, 400};
    const Point marker = ws.ptMarker;
    const auto samples = ws.Samples;
    SampleLinePoint(ws, {3, 3});
    EXPECT_EQ(ws.SampleCount, kSampleCapacity);
    EXPECT_EQ(ws.ptMarker, marker);
    EXPECT_EQ(ws.Samples, samples);
}

// The profile as a list: the rasteriser's points with the levels read there and their heights.
// HeightScale 32, BaseHeight 0 (a raw file's header): level v is (v - 127) / 8 terrain units.
TEST(ProfileSamples, PointsLevelsAndHeightsOfTheCurrentLine)
{
    struct Row {
        const char* name;
        Point start, end;
        std::size_t count;
        std::vector<ProfileSample> expected; // checked by index; empty: only the count
    };
    // Takes the level from the coding formula, so it fits points inside the image only; outside
    // ones are written out with level 255 and height (255 - 127) / 8 = 16.
    const auto at = [](int index, int x, int y) {
        const std::uint8_t level = Coded(x, y);
        return ProfileSample{index, {x, y}, level, (level - 127) / 8.0f};
    };
    const Row rows[] = {
        // Halves of k*dx/n round up: x steps at k = 1, 3, 5.
        {"six points", {10, 20}, {13, 26}, 6,
         {at(0, 10, 20), at(1, 11, 21), at(2, 11, 22), at(3, 12, 23), at(4, 12, 24), at(5, 13, 25)}},
        {"start equal to end", {40, 50}, {40, 50}, 1, {at(0, 40, 50)}},
        {"one point, outside", {-5, 300}, {-5, 300}, 1, {{0, {-5, 300}, 255, 16.0f}}},
        {"outside, then in", {-2, 0}, {1, 0}, 3, {{0, {-2, 0}, 255, 16.0f}, {1, {-1, 0}, 255, 16.0f}, at(2, 0, 0)}},
        {"longer than the buffer", {-100, 10}, {900, 10}, std::size_t(kSampleCapacity), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Workspace ws;
        ws.bmpHeight = CodedHeight();
        ws.Header.HeightScale = 32;
        // A previous line leaves its samples behind; none of them may show.
        SetLine(ws, {200, 3}, {0, 250});
        SetLine(ws, row.start, row.end);
        const std::vector<ProfileSample> samples = ProfileSamples(ws);
        ASSERT_EQ(samples.size(), row.count);
        EXPECT_EQ(samples.size(), std::size_t(ws.SampleCount));
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(samples[i], row.expected[i]);
        }
        // Every sample is the level the graph draws, at a point the map's line passes through.
        for (const ProfileSample& s : samples) {
            EXPECT_EQ(s.level, PixelLevel(ws.bmpHeight, s.at.x, s.at.y));
            // A line of no length is left out because Samples[0] then keeps the previous line's
            // level, Coded(200, 3) = 107, whereas the list reads the point itself, for instance
            // Coded(40, 50) = 42.
            if (row.start != row.end) {
                EXPECT_EQ(s.level, ws.Samples[std::size_t(s.index)]);
            }
        }
    }
}
