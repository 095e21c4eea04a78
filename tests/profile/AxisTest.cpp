/*
 * Checks how a chart axis picks a round step, extends its ends to multiples of that step and
 * labels its ticks. The expected steps are those RoundStep gives for the span divided by maxTicks.
 */
#include "profile/Axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(Axis, RoundStepIsOneTwoOrFiveTimesAPowerOfTen)
{
    // The result is the smallest round step not below the raw one. The computed inputs, such as
    // 0.2 * 3, carry a small binary error.
    const std::vector<std::pair<double, double>> cases = {
        {0.7, 1}, {1, 1}, {1.1, 2}, {2, 2}, {2.5, 5}, {5, 5}, {7, 10}, {0.03, 0.05},
        {1234, 2000}, {0.3 / 0.1 / 10, 0.5}, {0.2 * 3, 1}, {4.9e-7, 5e-7}};
    for (const auto& [raw, step] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_DOUBLE_EQ(RoundStep(raw), step);
    }
}

TEST(Axis, RoundEndsThatCoverTheData)
{
    struct Case {
        double lo, hi;
        int maxTicks;
        double low, high, step;
        std::vector<std::string> labels;
    };
    // For 0 to 97 with maxTicks 5, 97 / 5 = 19.4 becomes 20. Widening to 0 and 100 then yields six
    // labels, so maxTicks does not cap their number. Equal ends are spread out to give a usable
    // range.
    const std::vector<Case> cases = {
        {0, 97, 5, 0, 100, 20, {"0", "20", "40", "60", "80", "100"}},
        {412.37, 530.2, 6, 400, 540, 20, {"400", "420", "440", "460", "480", "500", "520", "540"}},
        {-3.2, 7.9, 5, -5, 10, 5, {"-5", "0", "5", "10"}},
        {5, 5, 4, 2, 8, 2, {"2", "4", "6", "8"}},
        {0.011, 0.049, 4, 0.01, 0.05, 0.01, {"0.01", "0.02", "0.03", "0.04", "0.05"}},
        {-0.3, 0.1, 4, -0.3, 0.1, 0.1, {"-0.3", "-0.2", "-0.1", "0.0", "0.1"}},
        {0, 16384, 8, 0, 20000, 5000, {"0", "5000", "10000", "15000", "20000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
        const Axis axis = MakeAxis(c.lo, c.hi, c.maxTicks);
        EXPECT_DOUBLE_EQ(axis.step, c.step);
        EXPECT_NEAR(axis.low, c.low, 1e-12);
        EXPECT_NEAR(axis.high, c.high, 1e-12);
        // These are exact, unlike the two above: even a tiny shortfall would leave data outside
        // the axis.
        EXPECT_LE(axis.low, c.lo);
        EXPECT_GE(axis.high, c.hi);
        std::vector<std::string> labels;
        for (double t : axis.Ticks())
            labels.push_back(axis.Label(t));
        EXPECT_EQ(labels, c.labels);
    }
}

} // namespace
} // namespace velmora
