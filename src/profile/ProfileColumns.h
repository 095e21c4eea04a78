#pragma once

#include "profile/TrueProfile.h"

#include <vector>

namespace velmora {

// What one pixel column of a chart shows of a run of profile points: their lowest and highest
// height (so no peak or pit is lost however narrow the chart), and the first and last height
// to join the neighbouring columns by.
struct ColumnSpan {
    int column = 0;
    double low = 0;
    double high = 0;
    double first = 0;
    double last = 0;
    bool joined = false; // drawn from the previous span's last height (no gap between)

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// The spans of the profile's non-gap points over `columns` pixel columns, distance `from` at
// the left edge of column 0 and `to` at the right edge of the last column. A gap splits a
// column's points into two spans.
std::vector<ColumnSpan> ColumnSpans(const TrueProfile& profile, double from, double to, int columns);

} // namespace velmora
