/*
 * Turns profile samples into CSV text, one line each in the order given; both exports share Row
 * and differ in the header and the source of the height.
 */
#include "ProfileCsv.h"

#include "model/NumberFormat.h"

namespace velmora {

namespace {

// A point off the map has no height: its field stays empty.
std::string Row(const ProfileSample& s, long double height)
{
    // The comma before the height is always written, so an off-map line still has five fields.
    return FormatInt(s.index) + ',' + FormatInt(s.at.x) + ',' + FormatInt(s.at.y) + ',' + FormatInt(s.level) + ','
           + (IsOnMap(s.at) ? FormatFixed2(height) : std::string()) + '\n';
}

} // namespace

std::string ProfileCsv(const std::vector<ProfileSample>& samples)
{
    std::string csv = "index,x,y,level,height\n";
    for (const ProfileSample& s : samples)
        csv += Row(s, s.height);
    return csv;
}

std::string ProfileCsvMetres(const std::vector<ProfileSample>& samples, const std::vector<long double>& metres)
{
    std::string csv = "index,x,y,level,height_m\n";
    // The two lists run in parallel; at() throws std::out_of_range if metres is the shorter one.
    for (std::size_t i = 0; i < samples.size(); ++i)
        csv += Row(samples[i], metres.at(i));
    return csv;
}

} // namespace velmora
