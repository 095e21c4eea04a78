#include "GridField.h"

#include "profile/LineSampling.h"
#include "profile/MarkerPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::FlatField;

// On a 5 x 5 field map pixel x lies at u = x / 64.
TEST(MarkerPosition, TheMarkerLiesWhereItsMapPointProjectsOntoTheLine)
{
    Workspace ws;
    ws.Marker.P = 64;
    SetLine(ws, {0, 128}, {256, 128});
    EXPECT_DOUBLE_EQ(MarkerDistance(ws, FlatField(5, 5)), 1.0);
    EXPECT_DOUBLE_EQ(MarkerDistance(ws, FlatField(5, 5, 2, Spacing{30, 10})), 60.0); // thinned, metres

    // A point beside the line counts where it projects; one beyond an end, at that end.
    EXPECT_DOUBLE_EQ(DistanceAlong(FlatField(5, 5), {0, 0}, {256, 0}, {128, 200}), 2.0);
    EXPECT_DOUBLE_EQ(DistanceAlong(FlatField(5, 5), {0, 0}, {256, 0}, {-64, 0}), 0.0);
    EXPECT_DOUBLE_EQ(DistanceAlong(FlatField(5, 5), {0, 0}, {256, 0}, {300, 0}), 4.0);
    EXPECT_DOUBLE_EQ(DistanceAlong(FlatField(5, 5), {9, 9}, {9, 9}, {100, 100}), 0.0);
}

TEST(MarkerPosition, AClickPicksTheNearestSampledPointOrTheEnd)
{
    struct Case {
        std::string name;
        Point start, end;
        std::optional<Spacing> spacing;
        double distance;
        int expected;
    };
    const std::vector<Case> cases = {
        {"start", {0, 128}, {256, 128}, std::nullopt, 0, 0},
        {"middle", {0, 128}, {256, 128}, std::nullopt, 2.0, 128},
        {"between two samples: the first", {0, 128}, {256, 128}, std::nullopt, 2.0 + 0.5 / 64, 128},
        {"just past half way", {0, 128}, {256, 128}, std::nullopt, 2.0 + 0.51 / 64, 129},
        {"the end point is the highest position", {0, 128}, {256, 128}, std::nullopt, 4.0, 256},
        {"metres", {0, 128}, {256, 128}, Spacing{30, 10}, 60.0, 128},
        {"right to left", {256, 0}, {0, 0}, std::nullopt, 1.0, 64},
        {"upward column", {100, 256}, {100, 0}, std::nullopt, 3.0, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        SetLine(ws, c.start, c.end);
        EXPECT_EQ(NearestMarkerPosition(ws, FlatField(5, 5, 1, c.spacing), c.distance), c.expected);
    }
}

// On a slanted line the rasterised points stray from the exact line; each is still found again
// from its own distance, and the distances grow along the line.
TEST(MarkerPosition, SlantedLineFindsEverySampledPointAgain)
{
    Workspace ws;
    SetLine(ws, {3, 250}, {240, 17});
    const auto field = FlatField(9, 9, 1, Spacing{20, 35});
    double previous = -1;
    for (int k = 0; k < ws.SampleCount; ++k) {
        SCOPED_TRACE(k);
        const double d = DistanceAlong(field, ws.ptLineStart, ws.ptLineEnd, ws.SamplePoints[std::size_t(k)]);
        EXPECT_GT(d, previous);
        previous = d;
        EXPECT_EQ(NearestMarkerPosition(ws, field, d), k);
    }
}

} // namespace
} // namespace velmora
