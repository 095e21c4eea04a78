/*
 * Checks how a map line becomes a profile of points with position, height, distance and gap flag,
 * and what is then read from that profile. SampleTrueProfile turns map pixels into grid positions
 * (u, v), and BilinearHeight gives the height at such a position or nothing. Grade, GradeAt and
 * NearestPoint work on the finished profile, so their tests first sample a small grid whose
 * results can be worked by hand. The test of every point ties the two height reads together by
 * comparing a profile with BilinearHeight at its own positions.
 */
#include "GridField.h"

#include "profile/TrueProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using test::FlatField;
using test::GridField;
using test::kNoData;
using UV = std::pair<double, double>;

// Keeps just the (u, v) of each point, in profile order, so a placement case can be written as a
// plain list and does not depend on heights or gaps.
std::vector<UV> Positions(const TrueProfile& profile)
{
    std::vector<UV> uv;
    for (const ProfilePoint& p : profile.points)
        uv.emplace_back(p.u, p.v);
    return uv;
}

// On a 5 x 5 field map pixel x lies at u = x / 64.
TEST(TrueProfile, PlacesBothEndsAndEveryWholePositionOfTheLongerAxisBetween)
{
    struct Case {
        std::string name;
        int w, h;
        Point start, end;
        std::vector<UV> expected;
    };
    // Whole positions are counted on the axis with the larger extent in samples, and the other
    // coordinate follows in proportion. From {0, 0} to {64, 224} the line spans 1 column and 3.5
    // rows, so points fall at v = 1, 2, 3 between the ends, with u = v / 3.5. An end already on a
    // whole position appears once, and a line with equal ends gives one point. With one column, u
    // stays 0 whatever x is. Positions off the field are still listed.
    const std::vector<Case> cases = {
        {"horizontal", 5, 5, {0, 128}, {256, 128}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"vertical, upward", 5, 5, {64, 256}, {64, 0}, {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}},
        {"diagonal", 5, 5, {0, 0}, {256, 128}, {{0, 0}, {1, 0.5}, {2, 1}, {3, 1.5}, {4, 2}}},
        {"ends between samples", 5, 5, {32, 0}, {160, 0}, {{0.5, 0}, {1, 0}, {2, 0}, {2.5, 0}}},
        {"start between, end on a sample", 5, 5, {32, 0}, {192, 0}, {{0.5, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"leftward from between", 5, 5, {160, 64}, {0, 64}, {{2.5, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {"rows the longer axis", 5, 5, {0, 0}, {64, 224},
         {{0, 0}, {1 / 3.5, 1}, {2 / 3.5, 2}, {3 / 3.5, 3}, {1, 3.5}}},
        {"ends coincide", 5, 5, {32, 32}, {32, 32}, {{0.5, 0.5}}},
        {"shorter than a sample", 5, 5, {0, 0}, {32, 0}, {{0, 0}, {0.5, 0}}},
        {"one column", 1, 3, {200, 0}, {200, 256}, {{0, 0}, {0, 1}, {0, 2}}},
        {"leaves the field", 5, 5, {-64, 128}, {320, 128},
         {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrueProfile profile = SampleTrueProfile(FlatField(c.w, c.h), c.start, c.end);
        const std::vector<UV> got = Positions(profile);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-12) << "point " << i;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-12) << "point " << i;
        }
    }
}

// Bilinear heights on a field whose heights are not a plane, so a wrong weight shows.
//   0  10  20
//  30  40  80
//  60  70 100
TEST(TrueProfile, BilinearHeightCountsOnlySamplesThatCarryWeight)
{
    const GridField plain({{0, 10, 20}, {30, 40, 80}, {60, 70, 100}});
    // Same heights as the plain grid except the top right sample, so any difference in result
    // comes from that one sample.
    const GridField holed({{0, 10, kNoData}, {30, 40, 80}, {60, 70, 100}});
    struct Case {
        std::string name;
        const GridField* field;
        double u, v;
        std::optional<double> expected;
    };
    // Uneven weights, traced: at (1.5, 1.75) row 1 gives (40 + 80) / 2 = 60 and row 2 gives (70 +
    // 100) / 2 = 85, so the height is 0.25 * 60 + 0.75 * 85 = 78.75. On the holed grid, (1, 0.5)
    // needs only column 1, (10 + 40) / 2 = 25, whereas (1.5, 0.5) gives the no-data sample a
    // quarter of the weight and so has no height.
    const std::vector<Case> cases = {
        {"on a sample", &plain, 1, 1, 40},
        {"cell centre", &plain, 0.5, 0.5, 20},
        {"right cell centre", &plain, 1.5, 0.5, 37.5},
        {"on a row, between columns", &plain, 0.25, 1, 32.5},
        {"uneven weights", &plain, 1.5, 1.75, 78.75},
        {"last corner (no sample beyond is read)", &plain, 2, 2, 100},
        {"within 1e-9 before the edge", &plain, -1e-10, 0, 0},
        {"within 1e-9 past the far edge", &plain, 2 + 1e-10, 2, 100},
        {"beyond 1e-9 before the edge", &plain, -1e-8, 0, std::nullopt},
        {"beyond the far edge", &plain, 2.001, 2, std::nullopt},
        {"below the last row", &plain, 1, 2.5, std::nullopt},
        {"no-data sample of weight 0", &holed, 1, 0.5, 25},
        {"no-data sample beside, on a sample", &holed, 2, 1, 80},
        {"no-data sample with weight", &holed, 1.5, 0.5, std::nullopt},
        {"no-data sample on the column", &holed, 2, 0.5, std::nullopt},
        {"on the no-data sample", &holed, 2, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> got = BilinearHeight(*c.field, c.u, c.v);
        // Both must agree on having a value before either is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(TrueProfile, GapsWhereTheLineLeavesTheFieldOrTouchesNoData)
{
    // 3 x 3: map pixel x lies at u = x / 128.
    const GridField field({{1, 2, 3}, {4, kNoData, 6}, {7, 8, 9}});
    // The start lies at u = -1, one sample before the field, so the four points are at u = -1, 0,
    // 1 and 2 and the first has no height.
    const TrueProfile across = SampleTrueProfile(field, {-128, 0}, {256, 0});
    ASSERT_EQ(across.points.size(), 4u);
    EXPECT_TRUE(across.points[0].gap);
    EXPECT_FALSE(across.points[1].gap);
    EXPECT_EQ(across.points[1].height, 1);
    EXPECT_EQ(across.points[3].height, 3);
    EXPECT_DOUBLE_EQ(across.points[3].distance, 3); // distances run from the start, gap or not

    // Runs along row 1 through 4, no data and 6. The neighbours of the hole keep their heights
    // because it has weight 0 at their positions.
    const TrueProfile middle = SampleTrueProfile(field, {0, 128}, {256, 128});
    std::vector<bool> gaps;
    for (const ProfilePoint& p : middle.points)
        gaps.push_back(p.gap);
    EXPECT_EQ(gaps, (std::vector<bool>{false, true, false}));

    // Half a sample below the top row the no-data sample weighs in from column 0.5 to 1.5.
    const TrueProfile upper = SampleTrueProfile(field, {0, 64}, {256, 64});
    ASSERT_EQ(upper.points.size(), 3u);
    // Mean of 1 and 4 in column 0; the last point is likewise the mean of 3 and 6 in column 2.
    EXPECT_DOUBLE_EQ(upper.points[0].height, 2.5);
    EXPECT_TRUE(upper.points[1].gap);
    EXPECT_DOUBLE_EQ(upper.points[2].height, 4.5);
}

TEST(TrueProfile, DistancesInMetresWhenTheSpacingIsKnownElseInSamples)
{
    struct Case {
        std::string name;
        int step;
        std::optional<Spacing> spacing;
        double diagonalStep; // distance between neighbouring points of the 5 x 5 diagonal
    };
    // One diagonal step crosses one column and one row. With 30 m columns and 10 m rows that is
    // sqrt(900 + 100) m, and a grid thinned by 3 makes each step three times as long.
    const std::vector<Case> cases = {
        {"samples", 1, std::nullopt, std::sqrt(2.0)},
        {"samples, thinned", 4, std::nullopt, 4 * std::sqrt(2.0)},
        {"metres", 1, Spacing{30, 10}, std::sqrt(1000.0)},
        {"metres, thinned", 3, Spacing{30, 10}, 3 * std::sqrt(1000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrueProfile profile = SampleTrueProfile(FlatField(5, 5, c.step, c.spacing), {0, 0}, {256, 256});
        EXPECT_EQ(profile.metres, c.spacing.has_value());
        ASSERT_EQ(profile.points.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(profile.points[i].distance, double(i) * c.diagonalStep, 1e-9) << "point " << i;
    }
    // Along a row only the column spacing counts.
    const TrueProfile row = SampleTrueProfile(FlatField(5, 5, 1, Spacing{30, 10}), {0, 0}, {256, 0});
    // Four column steps of 30 m; using the row spacing would give 40.
    EXPECT_DOUBLE_EQ(row.length(), 120);
}

TEST(TrueProfile, GradesOnlyBetweenHeightsAndDistancesOfOneUnit)
{
    // A single row, so v stays 0 and the five points fall exactly on the samples, the last one a
    // gap.
    const std::vector<std::vector<double>> rows = {{0, 1, 3, 3, kNoData}};
    // Samples and terrain units: rises of 1 and 2 over one sample.
    const TrueProfile units = SampleTrueProfile(GridField(rows), {0, 0}, {256, 0});
    // Grades are percentages: a rise of 1 over a distance of 1 is 100.
    EXPECT_DOUBLE_EQ(*Grade(units, 0, 1), 100);
    EXPECT_DOUBLE_EQ(*Grade(units, 1, 2), 200);
    // Taken across both neighbours, (3 - 0) / 2, not from either single step.
    EXPECT_DOUBLE_EQ(*GradeAt(units, 1), 150); // one point each side
    EXPECT_DOUBLE_EQ(*GradeAt(units, 0), 100); // the start and the point after it
    EXPECT_FALSE(GradeAt(units, 3));           // the point after it is a gap
    // A point paired with itself has no distance to divide by, so there is no grade.
    EXPECT_FALSE(Grade(units, 1, 1));

    // Metres both ways: 2 m over 10 m.
    const TrueProfile metres = SampleTrueProfile(GridField(rows, 1, Spacing{10, 10}, true), {0, 0}, {256, 0});
    EXPECT_DOUBLE_EQ(*Grade(metres, 1, 2), 20);
    // Distances in metres, heights in terrain units: no grade.
    const TrueProfile mixed = SampleTrueProfile(GridField(rows, 1, Spacing{10, 10}, false), {0, 0}, {256, 0});
    EXPECT_FALSE(Grade(mixed, 1, 2));
}

TEST(TrueProfile, NearestPointToADistance)
{
    const TrueProfile profile = SampleTrueProfile(FlatField(5, 1), {0, 0}, {256, 0}); // 0 1 2 3 4
    // Distances before the start or past the end settle on the nearest end, and a tie such as 0.5
    // goes to the earlier point.
    const std::vector<std::pair<double, std::size_t>> cases = {
        {-5, 0}, {0, 0}, {0.4, 0}, {0.5, 0}, {0.6, 1}, {2.2, 2}, {3.9, 4}, {99, 4}};
    for (const auto& [distance, index] : cases) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(NearestPoint(profile, distance), index);
    }
}

// The points between the ends are read without the general read's bounds tests whenever the
// first and last of them lie on the field; every point must still read what the general read
// gives at its position. Map pixel x lies at u = x * 6 / 256, y at v = y * 4 / 256.
TEST(TrueProfile, EveryPointReadsTheBilinearHeightAtItsPosition)
{
    const GridField field({{0, 10, 20, 5, 7, 1, 3},
                           {30, 40, 80, 2, 9, 4, 4},
                           {60, 70, 100, 11, 13, kNoData, 8},
                           {15, 25, 35, 45, 55, 65, 75},
                           {1, 2, 3, 4, 5, 6, 7}});
    // The lines cover both directions and either axis as the longer one. {10, -30} to {200, 290}
    // has both ends off the field while all its points between lie on it; {-40, 128} to {300, 140}
    // also has a point between, at u = 7, beyond the last column.
    const std::vector<std::pair<Point, Point>> lines = {
        {{0, 0}, {256, 256}},     {{3, 250}, {251, 7}},   {{256, 100}, {0, 31}}, {{17, 256}, {90, 0}},
        {{-40, 128}, {300, 140}}, {{-20, 300}, {250, -5}}, {{10, -30}, {200, 290}}, {{-99, -99}, {256, 256}},
        {{0, 64}, {256, 64}},     {{255, 1}, {1, 255}},
    };
    for (const auto& [start, end] : lines) {
        SCOPED_TRACE(testing::Message() << start.x << "," << start.y << " to " << end.x << "," << end.y);
        const TrueProfile profile = SampleTrueProfile(field, start, end);
        for (std::size_t i = 0; i < profile.points.size(); ++i) {
            const ProfilePoint& p = profile.points[i];
            const std::optional<double> expected = BilinearHeight(field, p.u, p.v);
            ASSERT_EQ(p.gap, !expected.has_value()) << "point " << i;
            if (expected) {
                // Exact equality, with no tolerance: both ways of reading must round alike, so a
                // change to the arithmetic of one has to be matched in the other.
                EXPECT_EQ(p.height, *expected) << "point " << i;
            }
        }
    }
}

// A grid without rows yields a profile with no points at all, not a row of gaps.
TEST(TrueProfile, EmptyFieldGivesNoPoints)
{
    EXPECT_TRUE(SampleTrueProfile(GridField({}), {0, 0}, {256, 256}).empty());
}

} // namespace
} // namespace velmora
