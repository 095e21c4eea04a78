/*
 * Reduces a profile to height ranges per pixel column in one pass, merging consecutive points of a
 * column.
 */
#include "profile/ProfileColumns.h"

#include <algorithm>

namespace velmora {

std::vector<ColumnSpan> ColumnSpans(const TrueProfile& profile, double from, double to, int columns)
{
    std::vector<ColumnSpan> spans;
    if (columns <= 0)
        return spans;
    // An empty or reversed range gets scale 0, which puts every point in column 0. For 0 to 100
    // over 50 columns the scale is 0.5, and distance 100 gives 50, clamped to 49.
    const double scale = to > from ? columns / (to - from) : 0;
    bool broken = false;
    for (const ProfilePoint& p : profile.points) {
        if (p.gap) {
            broken = true;
            continue;
        }
        // Truncation, not floor: the two differ only below 0, which the clamp takes to 0 either way.
        const int column = std::clamp(int((p.distance - from) * scale), 0, columns - 1);
        if (!spans.empty() && !broken && spans.back().column == column) {
            ColumnSpan& s = spans.back();
            s.low = std::min(s.low, p.height);
            s.high = std::max(s.high, p.height);
            s.last = p.height;
            continue;
        }
        spans.push_back({column, p.height, p.height, p.height, p.height, !spans.empty() && !broken});
        broken = false;
    }
    return spans;
}

} // namespace velmora
