#pragma once

#include "profile/StretchFigures.h"
#include "profile/TrueProfile.h"

#include <string>

namespace velmora {

// The unit names the chart, the figures and the CSV use.
std::string DistanceUnit(const TrueProfile& profile); // "m" or "samples"
std::string HeightUnit(const TrueProfile& profile);   // "m" or "units"

// The full-resolution profile as CSV: the header "distance,x,y,height" and one line per point;
// x and y in file samples with two decimals, distance and height as the shortest text that
// reads back to the same number, and an empty height at a gap. Lines end in '\n'.
std::string TrueProfileCsv(const TrueProfile& profile);

// The figures as "key: value" lines, two decimals and the units named; a stretch without a
// non-gap point says so in one line.
std::string FiguresText(const TrueProfile& profile, const StretchFigures& figures);

} // namespace velmora
