#include "Statistics.h"

#include "model/NumberFormat.h"

#include <cmath>

namespace velmora {

namespace {

std::string Extreme(const char* name, const ProfileSample& s)
{
    return std::string(name) + ": level " + FormatInt(s.level) + " at " + FormatInt(s.at.x) + "," +
           FormatInt(s.at.y) + " height " + FormatFixed2(s.height) + "\n";
}

} // namespace

// Points off the map have no height: the figures are those of the points on it, and a line
// says how many were left out. Ascent and descent sum the steps between consecutive points on
// the map (a straight line leaves the map only at its ends).
std::string StatisticsText(const std::vector<ProfileSample>& samples, Point start, Point end)
{
    const ProfileSample* lowest = nullptr;
    const ProfileSample* highest = nullptr;
    const ProfileSample* previous = nullptr;
    // Heights are single-precision values; their sums are kept in extended precision.
    long double sum = 0.0L;
    long double ascent = 0.0L;
    long double descent = 0.0L;
    long long onMap = 0;
    for (const ProfileSample& s : samples) {
        if (!IsOnMap(s.at))
            continue;
        ++onMap;
        if (!lowest || s.level < lowest->level)
            lowest = &s;
        if (!highest || s.level > highest->level)
            highest = &s;
        sum += s.height;
        if (previous) {
            const long double step = static_cast<long double>(s.height) - previous->height;
            (step > 0 ? ascent : descent) += std::fabs(step);
        }
        previous = &s;
    }
    const long long outside = static_cast<long long>(samples.size()) - onMap;
    const long double dx = static_cast<long double>(end.x) - start.x;
    const long double dy = static_cast<long double>(end.y) - start.y;
    std::string text = "samples: " + FormatInt(static_cast<long long>(samples.size())) + "\n";
    if (outside > 0)
        text += "outside the map: " + FormatInt(outside) + "\n";
    if (onMap > 0)
        text += Extreme("lowest", *lowest) + Extreme("highest", *highest) +
                "mean height: " + FormatFixed2(sum / static_cast<long double>(onMap)) + "\n" +
                "ascent: " + FormatFixed2(ascent) + "\n" +
                "descent: " + FormatFixed2(descent) + "\n";
    return text + "length: " + FormatFixed2(std::sqrt(dx * dx + dy * dy)) + "\n";
}

} // namespace velmora
