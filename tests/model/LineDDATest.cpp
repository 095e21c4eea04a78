/*
 * Checks that LineDDA reports the points of a line in order, from the start up to but not
 * including the target. A small table fixes the rounding, a sweep compares short lines with the
 * direct formula through RoundStep, and a last test does the same close to the limits of int. Both
 * comparisons also check the number of points, since a line that stops early could otherwise pass
 * with correct points.
 */
#include "model/LineDDA.h"
#include "support/FullRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace velmora;

namespace {

// The callback appends each point as it is reported, so the vector keeps their order as well as
// their number.
std::vector<Point> PointsOf(Point from, Point to)
{
    std::vector<Point> points;
    LineDDA(from, to, [&](Point p) { points.push_back(p); });
    return points;
}

} // namespace

TEST(LineDDA, ReportsStartNeverTarget)
{
    struct Row {
        Point from, to;
        std::vector<Point> expected;
    };
    // Halves go up for negative steps too, so a line and its mirror image differ. Toward (-4, -2),
    // k = 1 gives y = floor((-4 + 4) / 8) = 0, while toward (4, 2) it gives floor((4 + 4) / 8) =
    // 1.
    const Row rows[] = {
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {{3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},     // halves go toward +infinity
        {{0, 0}, {-4, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}}},
        {{0, 0}, {2, -4}, {{0, 0}, {1, -1}, {1, -2}, {2, -3}}},
        {{5, 5}, {5, 5}, {}},
        {{128, 256}, {128, 253}, {{128, 256}, {128, 255}, {128, 254}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.from.x << "," << row.from.y << ")->("
                                        << row.to.x << "," << row.to.y << ")");
        EXPECT_EQ(PointsOf(row.from, row.to), row.expected);
    }
}

TEST(LineDDA, CountIsTheLongerAxis)
{
    EXPECT_EQ(PointsOf({0, 0}, {256, 256}).size(), 256u);
    // The sides are 355 and 99, and the longer one sets the count.
    EXPECT_EQ(PointsOf({-99, -99}, {256, 0}).size(), 355u);
    EXPECT_EQ(PointsOf({0, 0}, {256, 256}).back(), (Point{255, 255}));
}

// The stepping must give exactly the points of the direct formula
// from + floor((2·k·d + n) / 2n) for every line up to 300 pixels along either axis (a developer's
// run: every line up to 64, and beyond that every line whose sides are multiples of 5).
TEST(LineDDA, EveryShortLineMatchesTheDirectFormula)
{
    // The stride thins only the lines longer than 64 on some axis; with a stride of 1 every line
    // is swept.
    const int stride = int(test::SweepStride(5));
    const auto swept = [&](int dx, int dy) {
        return std::max(std::abs(dx), std::abs(dy)) <= 64 || (dx % stride == 0 && dy % stride == 0);
    };
    for (const Point from : {Point{0, 0}, Point{-77, 300}}) {
        for (int dy = -300; dy <= 300; ++dy) {
            for (int dx = -300; dx <= 300; ++dx) {
                if (!swept(dx, dy))
                    continue;
                const Point to{from.x + dx, from.y + dy};
                const long long n = std::max(std::abs(dx), std::abs(dy));
                long long k = 0;
                bool same = true;
                // Testing k < n before the formula keeps a surplus point from reaching RoundStep,
                // which matters for the line of length 0, where n is 0.
                LineDDA(from, to, [&](Point p) {
                    same = same && k < n && p.x == from.x + RoundStep(k, dx, n) &&
                           p.y == from.y + RoundStep(k, dy, n);
                    ++k;
                });
                if (!same || k != n) {
                    ADD_FAILURE() << "from (" << from.x << "," << from.y << ") by (" << dx << ","
                                  << dy << ")";
                    // One broken rule would fail for a great many lines, so the sweep ends at the
                    // first.
                    return;
                }
            }
        }
    }
}

TEST(LineDDA, LongLinesNearTheIntegerLimits)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    struct Row {
        Point from, to;
    };
    // These lines begin or end right at a limit. The first has its target at the largest int, so
    // its last point is one below that, and a step computed beyond it would overflow.
    const Row rows[] = {
        {{big - 5000, small + 10}, {big, small + 3001}},
        {{big, big}, {big - 4097, big - 4096}},
        {{small, 0}, {small + 999, -1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.from.x << "," << row.from.y << ")->("
                                        << row.to.x << "," << row.to.y << ")");
        // Widening before the subtraction keeps the difference from being formed in int, where
        // coordinates this large leave little room.
        const long long dx = static_cast<long long>(row.to.x) - row.from.x;
        const long long dy = static_cast<long long>(row.to.y) - row.from.y;
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        const std::vector<Point> points = PointsOf(row.from, row.to);
        // This has to stop the test on a mismatch, because the loop below indexes the vector up to
        // n - 1.
        ASSERT_EQ(static_cast<long long>(points.size()), n);
        for (long long k = 0; k < n; ++k)
            ASSERT_EQ(points[std::size_t(k)],
                      (Point{int(row.from.x + RoundStep(k, dx, n)), int(row.from.y + RoundStep(k, dy, n))}))
                << "point " << k;
    }
}
