/*
 * Checks the figures taken from a stretch of a height profile and the reduction of a profile to
 * chart columns. Profiles are built by hand from distances and heights, with NaN standing for a
 * gap. One short walk with a plateau, a gap and a longer last step serves the tests of figures and
 * of distance lookup. A gap is not counted as a point, and no rise or fall is taken across it. The
 * column tests require peaks and pits to survive when many points share a column.
 */
#include "profile/ProfileColumns.h"
#include "profile/StretchFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr double G = NAN; // a gap

// A profile in samples and terrain units from distances and heights (NaN for a gap).
TrueProfile MakeProfile(const std::vector<double>& distances, const std::vector<double>& heights)
{
    TrueProfile profile;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        ProfilePoint p;
        p.distance = distances[i];
        p.gap = std::isnan(heights[i]);
        // A gap stores 0 rather than NaN, so only the flag marks it; code that ignored the flag
        // would report 0 as the lowest height of the walk instead of 9.
        p.height = p.gap ? 0 : heights[i];
        profile.points.push_back(p);
    }
    return profile;
}

// A rise, a plateau, a fall, a gap, then a fall and a steep rise over a longer step:
//   d: 0   1   2   3   4   5   6   8
//   h: 10  12  12  9   -   15  14  20
const TrueProfile kWalk = MakeProfile({0, 1, 2, 3, 4, 5, 6, 8}, {10, 12, 12, 9, G, 15, 14, 20});

TEST(StretchFigures, WholeWalkWithAPlateauAndAGap)
{
    const StretchFigures f = FiguresOf(kWalk);
    EXPECT_EQ(f.points, 7u);
    EXPECT_DOUBLE_EQ(f.length, 8);
    // Last height less first, 20 - 10; highest less lowest would be 11.
    EXPECT_DOUBLE_EQ(f.difference, 10);
    EXPECT_DOUBLE_EQ(f.ascent, 2 + 6);      // 9 -> 15 spans the gap and counts for nothing
    EXPECT_DOUBLE_EQ(f.descent, 3 + 1);
    EXPECT_EQ(f.lowest, (HeightAt{9, 3}));
    EXPECT_EQ(f.highest, (HeightAt{20, 8}));
    EXPECT_DOUBLE_EQ(f.mean, 92.0 / 7);
    EXPECT_DOUBLE_EQ(*f.steepestUp, 300);   // 6 over 2, steeper than 2 over 1
    EXPECT_DOUBLE_EQ(*f.steepestDown, -300); // 3 over 1
}

TEST(StretchFigures, PartsOfTheWalk)
{
    struct Case {
        std::string name;
        std::size_t first, last;
        std::size_t points;
        double length, ascent, descent;
        HeightAt lowest, highest;
        std::optional<double> up, down;
    };
    // Length runs between the first and last real points: 4 to 5 starts at the gap, so it has one
    // point and length 0, while 3 to 5 has length 2 but no ascent, although 9 and 15 differ. A
    // flat step gives no grade in either direction. Index 99 is cut to 7.
    const std::vector<Case> cases = {
        {"plateau tie: the first highest", 0, 3, 4, 3, 2, 3, {9, 3}, {12, 1}, 200, -300},
        {"the plateau alone", 1, 2, 2, 1, 0, 0, {12, 1}, {12, 1}, std::nullopt, std::nullopt},
        {"from the gap", 4, 5, 1, 0, 0, 0, {15, 5}, {15, 5}, std::nullopt, std::nullopt},
        {"across the gap", 3, 5, 2, 2, 0, 0, {9, 3}, {15, 5}, std::nullopt, std::nullopt},
        {"last clamped to the end", 6, 99, 2, 2, 6, 0, {14, 6}, {20, 8}, 300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StretchFigures f = FiguresOf(kWalk, c.first, c.last);
        EXPECT_EQ(f.points, c.points);
        EXPECT_DOUBLE_EQ(f.length, c.length);
        EXPECT_DOUBLE_EQ(f.ascent, c.ascent);
        EXPECT_DOUBLE_EQ(f.descent, c.descent);
        EXPECT_EQ(f.lowest, c.lowest);
        EXPECT_EQ(f.highest, c.highest);
        EXPECT_EQ(f.steepestUp, c.up);
        EXPECT_EQ(f.steepestDown, c.down);
    }
}

TEST(StretchFigures, NothingButGapsHasNoFigures)
{
    EXPECT_TRUE(FiguresOf(kWalk, 4, 4).empty());
    EXPECT_TRUE(FiguresOf(MakeProfile({0, 1}, {G, G})).empty());
    EXPECT_TRUE(FiguresOf(TrueProfile{}).empty());
}

TEST(StretchFigures, NoGradeWhereUnitsDiffer)
{
    TrueProfile mixed = kWalk;
    mixed.metres = true; // distances in metres, heights in terrain units
    const StretchFigures f = FiguresOf(mixed);
    EXPECT_FALSE(f.steepestUp);
    EXPECT_FALSE(f.steepestDown);
    // Ascent adds heights alone, so the differing units leave it at 2 + 6.
    EXPECT_DOUBLE_EQ(f.ascent, 8);
}

TEST(StretchFigures, PointsBetweenTwoDistances)
{
    struct Case {
        double from, to;
        std::optional<std::pair<std::size_t, std::size_t>> expected;
    };
    // Both limits are inclusive and may come in either order. The results are indices, which part
    // from the distances at the end of the walk: index 7 lies at distance 8, so 7 to 100 finds it
    // alone, and 6.5 to 7.5 falls between two points.
    const std::vector<Case> cases = {
        {0, 8, std::pair<std::size_t, std::size_t>{0, 7}},
        {8, 0, std::pair<std::size_t, std::size_t>{0, 7}},
        {0.5, 3, std::pair<std::size_t, std::size_t>{1, 3}},
        {6.5, 7.5, std::nullopt},
        {-3, -1, std::nullopt},
        {7, 100, std::pair<std::size_t, std::size_t>{7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " .. " + std::to_string(c.to));
        const std::optional<PointRange> got = PointsBetween(kWalk, c.from, c.to);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->first, c.expected->first);
            EXPECT_EQ(got->last, c.expected->second);
        }
    }
}

TEST(ProfileColumns, EachColumnKeepsItsLowestAndHighestAndGapsSplitSpans)
{
    // Columns two units wide over 0 .. 6.
    const TrueProfile profile = MakeProfile({0, 1, 2, 3, 4, 5}, {1, 5, 2, G, 3, 0});
    // Distance 2 sits on a border and goes to the second column. That column also holds the gap at
    // 3, which sets the flag but adds no height, so low and high are both 2.
    const std::vector<ColumnSpan> expected = {
        {0, 1, 5, 1, 5, false},
        {1, 2, 2, 2, 2, true},
        {2, 0, 3, 3, 0, false},
    };
    EXPECT_EQ(ColumnSpans(profile, 0, 6, 3), expected);
}

TEST(ProfileColumns, ANarrowChartLosesNoPeakOrPit)
{
    // 10 001 points of a gentle wave with one sharp peak and one sharp pit, on 7 columns.
    std::vector<double> d, h;
    for (int i = 0; i <= 10000; ++i) {
        d.push_back(i);
        h.push_back(std::sin(i / 500.0) + (i == 4321 ? 50 : 0) - (i == 8765 ? 40 : 0));
    }
    const TrueProfile profile = MakeProfile(d, h);
    const std::vector<ColumnSpan> spans = ColumnSpans(profile, 0, 10000, 7);
    // The point at 10000 lies on the upper limit and must not open an eighth column.
    ASSERT_EQ(spans.size(), 7u);
    double low = spans[0].low, high = spans[0].high;
    for (const ColumnSpan& s : spans) {
        low = std::min(low, s.low);
        high = std::max(high, s.high);
    }
    // Compared exactly, as a span has to keep the profile's own height and not a rounded or
    // averaged one.
    EXPECT_EQ(high, *std::max_element(h.begin(), h.end()));
    EXPECT_EQ(low, *std::min_element(h.begin(), h.end()));
}

} // namespace
} // namespace velmora
