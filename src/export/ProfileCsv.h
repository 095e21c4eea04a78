#pragma once

#include "profile/LineSampling.h"

#include <string>
#include <vector>

namespace velmora {

// The profile as CSV: the header "index,x,y,level,height" and one line per sample, the height
// in terrain units with two decimals and '.' whatever the regional settings say; lines end in '\n'.
std::string ProfileCsv(const std::vector<ProfileSample>& samples);

// The same under Metres: the header says "height_m" and each height is metres[i], two decimals.
std::string ProfileCsvMetres(const std::vector<ProfileSample>& samples, const std::vector<long double>& metres);

} // namespace velmora
