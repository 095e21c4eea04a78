#include "ProfileCsv.h"

#include "model/NumberFormat.h"

namespace velmora {

std::string ProfileCsv(const std::vector<ProfileSample>& samples)
{
    std::string csv = "index,x,y,level,height\n";
    for (const ProfileSample& s : samples)
        csv += FormatInt(s.index) + ',' + FormatInt(s.at.x) + ',' + FormatInt(s.at.y) + ',' +
               FormatInt(s.level) + ',' + FormatFixed2(s.height) + '\n';
    return csv;
}

} // namespace velmora
