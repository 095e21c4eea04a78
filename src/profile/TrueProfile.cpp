/*
 * Answers grade and nearest-point queries on a sampled profile, and forwards mapping,
 * interpolation and sampling to the templates in the sampling namespace.
 */
#include "profile/TrueProfile.h"

#include "profile/TrueProfileSampling.h"

#include <algorithm>

namespace velmora {

FieldPosition MapToField(const FieldView& field, Point at)
{
    return {sampling::MapToAxis(at.x, field.width()), sampling::MapToAxis(at.y, field.height())};
}

std::optional<double> BilinearHeight(const FieldView& field, double u, double v)
{
    return sampling::Bilinear(field, u, v);
}

TrueProfile SampleTrueProfile(const FieldView& field, Point start, Point end)
{
    return sampling::Sample(field, start, end);
}

std::optional<double> Grade(const TrueProfile& profile, std::size_t a, std::size_t b)
{
    // Differing units rule out every grade, and the index checks must come before the points are
    // read.
    if (!profile.hasGrade() || a >= profile.points.size() || b >= profile.points.size())
        return std::nullopt;
    const ProfilePoint& p = profile.points[a];
    const ProfilePoint& q = profile.points[b];
    const double run = q.distance - p.distance;
    if (p.gap || q.gap || run == 0)
        return std::nullopt;
    // A rise of 3 over a run of 20 gives 15; swapping a and b changes both signs and leaves the
    // grade the same.
    return (q.height - p.height) / run * 100.0;
}

std::optional<double> GradeAt(const TrueProfile& profile, std::size_t i)
{
    if (i >= profile.points.size())
        return std::nullopt;
    // At an end the missing neighbour is replaced by i itself. A profile of one point compares it
    // with itself, so the zero run yields none.
    const std::size_t before = i > 0 ? i - 1 : i;
    const std::size_t after = i + 1 < profile.points.size() ? i + 1 : i;
    return Grade(profile, before, after);
}

std::size_t NearestPoint(const TrueProfile& profile, double distance)
{
    const auto& pts = profile.points;
    if (pts.empty())
        return 0;
    auto it = std::lower_bound(pts.begin(), pts.end(), distance,
                               [](const ProfilePoint& p, double d) { return p.distance < d; });
    if (it == pts.end())
        return pts.size() - 1;
    std::size_t i = std::size_t(it - pts.begin());
    // Here i is the first point at or beyond the distance, so only its predecessor can be nearer.
    // Between points at 0 and 1, distance 0.5 ties and returns the earlier.
    if (i > 0 && distance - pts[i - 1].distance <= pts[i].distance - distance)
        return i - 1;
    return i;
}

} // namespace velmora
