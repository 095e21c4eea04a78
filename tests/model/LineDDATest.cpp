#include "model/LineDDA.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora;

namespace {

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
    EXPECT_EQ(PointsOf({-99, -99}, {256, 0}).size(), 355u);
    EXPECT_EQ(PointsOf({0, 0}, {256, 256}).back(), (Point{255, 255}));
}
