#pragma once

// Every sample of a grid as its reader hands it on, row after row, for comparing with
// hand-worked values (NaN for no-data).

#include "readers/ElevationGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace velmora::test {

inline std::vector<double> AllSamples(GridReader& grid)
{
    const GridFacts& facts = grid.facts();
    std::vector<int> rows(static_cast<std::size_t>(facts.rows));
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<double> samples;
    int expected = 0;
    grid.Read(rows, [&](int y, std::span<const double> row) {
        EXPECT_EQ(y, expected++);
        EXPECT_EQ(row.size(), std::size_t(facts.columns));
        samples.insert(samples.end(), row.begin(), row.end());
    });
    EXPECT_EQ(expected, facts.rows);
    return samples;
}

// Equal samples, no-data in the same places.
inline void ExpectSamples(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "sample " << i << " is " << actual[i] << ", not no-data";
        else
            EXPECT_EQ(actual[i], expected[i]) << "sample " << i;
    }
}

} // namespace velmora::test
