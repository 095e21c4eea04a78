#pragma once

#include "profile/TrueProfile.h"

#include <cstddef>
#include <optional>

namespace velmora {

// A point's height and where it lies along the line.
struct HeightAt {
    double height = 0;
    double distance = 0;
    friend bool operator==(const HeightAt&, const HeightAt&) = default;
};

// The figures of a stretch of the profile, over its non-gap points.
struct StretchFigures {
    std::size_t points = 0;  // non-gap points
    double length = 0;       // last non-gap point's distance minus the first's
    HeightAt lowest;         // the first from the start on a tie
    HeightAt highest;
    double mean = 0;
    double difference = 0;   // last non-gap height minus the first's
    double ascent = 0;       // sum of rises between neighbours not split by a gap
    double descent = 0;      // sum of falls, positive
    std::optional<double> steepestUp;   // the largest grade in %, positive
    std::optional<double> steepestDown; // the steepest falling grade in %, negative

    bool empty() const { return points == 0; }
};

// The figures of points first .. last (inclusive, clamped to the profile).
StretchFigures FiguresOf(const TrueProfile& profile, std::size_t first, std::size_t last);

// The figures of the whole line.
StretchFigures FiguresOf(const TrueProfile& profile);

// The points whose distance lies in [from, to] (either order): first and last index, none when
// no point does.
struct PointRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
std::optional<PointRange> PointsBetween(const TrueProfile& profile, double from, double to);

} // namespace velmora
