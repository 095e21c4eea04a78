/*
 * Summarises a run of profile points in a single pass, and finds the run that a distance interval
 * covers as inclusive indices that FiguresOf can take.
 */
#include "profile/StretchFigures.h"

#include <algorithm>

namespace velmora {

StretchFigures FiguresOf(const TrueProfile& profile, std::size_t first, std::size_t last)
{
    StretchFigures f;
    const auto& pts = profile.points;
    if (pts.empty() || first >= pts.size())
        return f;
    // If last is still below first, the loop makes no pass and the figures stay empty.
    last = std::min(last, pts.size() - 1);

    double sum = 0;
    const ProfilePoint* firstValid = nullptr;
    const ProfilePoint* lastValid = nullptr;
    for (std::size_t i = first; i <= last; ++i) {
        const ProfilePoint& p = pts[i];
        if (p.gap)
            continue;
        // Seeding both extremes from the first valid point keeps the default 0 from winning, for
        // instance when all heights are negative.
        if (!firstValid) {
            firstValid = &p;
            f.lowest = f.highest = {p.height, p.distance};
        }
        lastValid = &p;
        ++f.points;
        sum += p.height;
        if (p.height < f.lowest.height)
            f.lowest = {p.height, p.distance};
        if (p.height > f.highest.height)
            f.highest = {p.height, p.distance};

        // The first point has no neighbour inside the stretch, even when the profile continues
        // before it. Heights 10, 12, 11 give ascent 2, descent 1 and difference 1.
        if (i == first || pts[i - 1].gap)
            continue;
        const double rise = p.height - pts[i - 1].height;
        if (rise > 0)
            f.ascent += rise;
        else
            f.descent -= rise;
        if (const std::optional<double> grade = Grade(profile, i - 1, i)) {
            if (*grade > 0 && (!f.steepestUp || *grade > *f.steepestUp))
                f.steepestUp = *grade;
            if (*grade < 0 && (!f.steepestDown || *grade < *f.steepestDown))
                f.steepestDown = *grade;
        }
    }
    // With no valid point the mean would divide by zero and both pointers would still be null.
    if (f.points == 0)
        return f;
    f.mean = sum / double(f.points);
    f.length = lastValid->distance - firstValid->distance;
    f.difference = lastValid->height - firstValid->height;
    return f;
}

StretchFigures FiguresOf(const TrueProfile& profile)
{
    return profile.empty() ? StretchFigures{} : FiguresOf(profile, 0, profile.points.size() - 1);
}

std::optional<PointRange> PointsBetween(const TrueProfile& profile, double from, double to)
{
    if (from > to)
        std::swap(from, to);
    const auto& pts = profile.points;
    auto byDistance = [](const ProfilePoint& p, double d) { return p.distance < d; };
    // Both searches rely on points in ascending distance. For distances 0, 1, 2, 3 and the
    // interval 1 to 2, lo is index 1 and hi is index 3, giving 1 to 2.
    auto lo = std::lower_bound(pts.begin(), pts.end(), from, byDistance);
    auto hi = std::upper_bound(pts.begin(), pts.end(), to,
                               [](double d, const ProfilePoint& p) { return d < p.distance; });
    if (lo >= hi)
        return std::nullopt;
    return PointRange{std::size_t(lo - pts.begin()), std::size_t(hi - pts.begin()) - 1};
}

} // namespace velmora
