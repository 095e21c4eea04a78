#pragma once

#include "model/Point.h"
#include "profile/LineSampling.h"

#include <string>
#include <vector>

namespace velmora {

// The --stats lines for a line from `start` to `end` with these samples (at least one):
//   samples: <count>
//   outside the map: <count>                    (only when some points lie off the map)
//   lowest: level <v> at <x>,<y> height <h>     (the first lowest sample from the start)
//   highest: level <v> at <x>,<y> height <h>    (likewise)
//   mean height: <h>
//   ascent: <sum of the height rises between consecutive samples>
//   descent: <sum of the height falls, as a positive number>
//   length: <distance from start to end in map pixels>
// Heights in terrain units as the Z readout shows them; heights and length with two decimals, '.'.
// The figures from lowest to descent are those of the points on the map, and left out when
// there are none.
std::string StatisticsText(const std::vector<ProfileSample>& samples, Point start, Point end);

} // namespace velmora
