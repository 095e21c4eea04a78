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

std::string StatisticsText(const std::vector<ProfileSample>& samples, Point start, Point end)
{
    const ProfileSample* lowest = &samples.front();
    const ProfileSample* highest = &samples.front();
    // Heights are single-precision values; their sums are kept in extended precision.
    long double sum = 0.0L;
    long double ascent = 0.0L;
    long double descent = 0.0L;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ProfileSample& s = samples[i];
        if (s.level < lowest->level)
            lowest = &s;
        if (s.level > highest->level)
            highest = &s;
        sum += s.height;
        if (i > 0) {
            const long double step = static_cast<long double>(s.height) - samples[i - 1].height;
            (step > 0 ? ascent : descent) += std::fabs(step);
        }
    }
    const long double dx = static_cast<long double>(end.x) - start.x;
    const long double dy = static_cast<long double>(end.y) - start.y;
    return "samples: " + FormatInt(static_cast<long long>(samples.size())) + "\n" +
           Extreme("lowest", *lowest) + Extreme("highest", *highest) +
           "mean height: " + FormatFixed2(sum / static_cast<long double>(samples.size())) + "\n" +
           "ascent: " + FormatFixed2(ascent) + "\n" +
           "descent: " + FormatFixed2(descent) + "\n" +
           "length: " + FormatFixed2(std::sqrt(dx * dx + dy * dy)) + "\n";
}

} // namespace velmora
