#include "profile/TrueProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// How far outside the field a position may lie and still count as on its edge.
constexpr double kEdgeTolerance = 1e-9;

// Map pixels 0 .. 256 span the field's first to last kept sample.
double MapToAxis(int mapCoordinate, int samples)
{
    return samples <= 1 ? 0.0 : double(std::int64_t(mapCoordinate) * (samples - 1)) / 256.0;
}

// The cell index and fraction of a position already known to lie within [0, n - 1].
struct AxisCell {
    int index = 0;
    double fraction = 0;
};

AxisCell CellOf(double p, int n)
{
    p = std::clamp(p, 0.0, double(n - 1));
    int index = std::min(int(std::floor(p)), n - 1);
    return {index, p - index};
}

bool Inside(double p, int n)
{
    return p >= -kEdgeTolerance && p <= double(n - 1) + kEdgeTolerance;
}

} // namespace

FieldPosition MapToField(const FieldView& field, Point at)
{
    return {MapToAxis(at.x, field.width()), MapToAxis(at.y, field.height())};
}

std::optional<double> BilinearHeight(const FieldView& field, double u, double v)
{
    const int w = field.width(), h = field.height();
    if (w <= 0 || h <= 0 || !Inside(u, w) || !Inside(v, h))
        return std::nullopt;
    const AxisCell cu = CellOf(u, w), cv = CellOf(v, h);
    double sum = 0;
    for (int dy = 0; dy < 2; ++dy) {
        const double wy = dy == 0 ? 1 - cv.fraction : cv.fraction;
        if (wy == 0)
            continue;
        for (int dx = 0; dx < 2; ++dx) {
            const double wx = dx == 0 ? 1 - cu.fraction : cu.fraction;
            if (wx == 0)
                continue;
            const int col = cu.index + dx, row = cv.index + dy;
            if (field.IsNoData(col, row))
                return std::nullopt;
            sum += wx * wy * field.Value(col, row);
        }
    }
    return sum;
}

TrueProfile SampleTrueProfile(const FieldView& field, Point start, Point end)
{
    TrueProfile profile;
    profile.step = field.step();
    const std::optional<Spacing> spacing = field.spacing();
    profile.metres = spacing.has_value();
    profile.heightMetres = field.heightsInMetres();
    if (field.width() <= 0 || field.height() <= 0)
        return profile;

    const FieldPosition a = MapToField(field, start), b = MapToField(field, end);
    const double du = b.u - a.u, dv = b.v - a.v;
    const double sx = profile.step * (spacing ? spacing->x : 1.0);
    const double sy = profile.step * (spacing ? spacing->y : 1.0);

    auto add = [&](double u, double v) {
        ProfilePoint p;
        p.u = u;
        p.v = v;
        p.distance = std::hypot((u - a.u) * sx, (v - a.v) * sy);
        const std::optional<double> height = BilinearHeight(field, u, v);
        p.gap = !height;
        p.height = height.value_or(0);
        profile.points.push_back(p);
    };

    add(a.u, a.v);
    if (du == 0 && dv == 0)
        return profile;

    // Walk the whole positions of the longer axis strictly between the ends; that axis takes
    // the whole value exactly, so a point on a sample reads the sample itself.
    const bool alongU = std::abs(du) >= std::abs(dv);
    const double from = alongU ? a.u : a.v, to = alongU ? b.u : b.v;
    const double direction = to > from ? 1 : -1;
    double whole = direction > 0 ? std::floor(from) + 1 : std::ceil(from) - 1;
    profile.points.reserve(std::size_t(std::abs(to - from)) + 2);
    for (; direction > 0 ? whole < to : whole > to; whole += direction) {
        const double t = (whole - from) / (to - from);
        if (alongU)
            add(whole, dv == 0 ? a.v : a.v + t * dv);
        else
            add(du == 0 ? a.u : a.u + t * du, whole);
    }
    add(b.u, b.v);
    return profile;
}

std::optional<double> Grade(const TrueProfile& profile, std::size_t a, std::size_t b)
{
    if (!profile.hasGrade() || a >= profile.points.size() || b >= profile.points.size())
        return std::nullopt;
    const ProfilePoint& p = profile.points[a];
    const ProfilePoint& q = profile.points[b];
    const double run = q.distance - p.distance;
    if (p.gap || q.gap || run == 0)
        return std::nullopt;
    return (q.height - p.height) / run * 100.0;
}

std::optional<double> GradeAt(const TrueProfile& profile, std::size_t i)
{
    if (i >= profile.points.size())
        return std::nullopt;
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
    if (i > 0 && distance - pts[i - 1].distance <= pts[i].distance - distance)
        return i - 1;
    return i;
}

} // namespace velmora
