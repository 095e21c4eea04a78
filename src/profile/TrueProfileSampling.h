#pragma once

// The sampling of the full-resolution profile as templates over the field type, so a caller with
// a concrete (final) view gets every sample read inlined: a 16385-point line is read in a few
// nanoseconds a point instead of through two virtual calls each. TrueProfile.h's functions are
// these over the abstract FieldView.

#include "profile/TrueProfile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::sampling {

// How far outside the field a position may lie and still count as on its edge.
constexpr double kEdgeTolerance = 1e-9;

// Map pixels 0 .. 256 span the field's first to last kept sample.
inline double MapToAxis(int mapCoordinate, int samples)
{
    return samples <= 1 ? 0.0 : double(std::int64_t(mapCoordinate) * (samples - 1)) / 256.0;
}

inline bool Inside(double p, int n)
{
    return p >= -kEdgeTolerance && p <= double(n - 1) + kEdgeTolerance;
}

// The cell index and fraction of a position within the tolerance of [0, n - 1].
struct AxisCell {
    int index = 0;
    double fraction = 0;
};

inline AxisCell CellOf(double p, int n)
{
    p = std::clamp(p, 0.0, double(n - 1));
    const int index = int(p); // 0 <= p <= n - 1: the cast is the floor, and a sample
    return {index, p - index};
}

// The bilinear height at (u, v) into `height`; false at a gap.
template <class Field>
bool BilinearInto(const Field& field, double u, double v, double& height)
{
    const int w = field.width(), h = field.height();
    if (w <= 0 || h <= 0 || !Inside(u, w) || !Inside(v, h))
        return false;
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
                return false;
            sum += wx * wy * field.Value(col, row);
        }
    }
    height = sum;
    return true;
}

template <class Field>
std::optional<double> Bilinear(const Field& field, double u, double v)
{
    double height = 0;
    return BilinearInto(field, u, v, height) ? std::optional<double>(height) : std::nullopt;
}

// The height at the whole along position `a` and cross cell `c`: BilinearInto's sum over the one
// or two samples of the cross axis that carry weight (the along axis' neighbour has weight 0),
// without the general case's clamps and tests. False at a no-data sample. Inlined by force: GCC
// would otherwise call it once a point.
template <bool AlongU, class Field>
[[gnu::always_inline]] inline bool AcrossInto(const Field& field, int a, AxisCell c, double& height)
{
    const auto read = [&](int at, double weight, double& sum) {
        const int col = AlongU ? a : at, row = AlongU ? at : a;
        if (field.IsNoData(col, row))
            return false;
        sum += weight * field.Value(col, row);
        return true;
    };
    double sum = 0;
    if (!read(c.index, 1 - c.fraction, sum) || (c.fraction != 0 && !read(c.index + 1, c.fraction, sum)))
        return false;
    height = sum;
    return true;
}

// The points strictly between a line's ends: every whole position of the longer (along) axis.
struct WholeSteps {
    std::size_t count = 0;
    double first = 0;     // the first whole position
    double direction = 1; // +1 or -1 along the axis
    double from = 0;      // the start's along position
    double crossFrom = 0; // the start's cross position
    double slope = 0;     // cross per along: ±0 along an axis, which leaves crossFrom exact
    double perWhole = 0;  // distance per along

    double WholeAt(std::size_t i) const { return first + double(i) * direction; }
    // crossFrom is never -0 (a whole map position over 256), so adding ±0 keeps it as it is.
    double AcrossAt(double whole) const { return crossFrom + (whole - from) * slope; }
};

// Whether the point at whole along position `along` and cross position `across` lies on the field.
template <bool AlongU, class Field>
bool OnField(const Field& field, double along, double across)
{
    const int nAlong = AlongU ? field.width() : field.height();
    const int nAcross = AlongU ? field.height() : field.width();
    return along >= 0 && along <= double(nAlong - 1) && Inside(across, nAcross);
}

// The points of `steps` into `out`; unless Checked, every point is known to lie on the field.
template <bool AlongU, bool Checked, class Field>
void PlaceEachStep(const Field& field, const WholeSteps& steps, ProfilePoint* out)
{
    const int nAcross = AlongU ? field.height() : field.width();
    double whole = steps.first; // exact: whole numbers far below 2^53 add exactly
    for (std::size_t i = 0; i < steps.count; ++i, whole += steps.direction) {
        const double across = steps.AcrossAt(whole);
        ProfilePoint& p = out[i];
        p = {std::abs(whole - steps.from) * steps.perWhole, AlongU ? whole : across, AlongU ? across : whole, 0, false};
        if (Checked && !OnField<AlongU>(field, whole, across))
            p.gap = true;
        else
            p.gap = !AcrossInto<AlongU>(field, int(whole), CellOf(across, nAcross), p.height);
    }
}

#if defined(__SSE2__)
// PlaceEachStep<AlongU, false> two steps at a time: the positions, distances and cells of a pair
// in one set of vector operations (the same operations, so the same values, as one at a time);
// the samples are read one by one. A drag resamples its whole line at every step.
template <bool AlongU, class Field>
void PlaceStepsOnField(const Field& field, const WholeSteps& steps, ProfilePoint* out)
{
    static_assert(offsetof(ProfilePoint, v) == offsetof(ProfilePoint, u) + sizeof(double),
                  "a point's u and v are stored as one pair");
    const int nAcross = AlongU ? field.height() : field.width();
    const __m128d from = _mm_set1_pd(steps.from), crossFrom = _mm_set1_pd(steps.crossFrom);
    const __m128d slope = _mm_set1_pd(steps.slope), perWhole = _mm_set1_pd(steps.perWhole);
    const __m128d pairStep = _mm_set1_pd(2 * steps.direction), zero = _mm_setzero_pd();
    const __m128d last = _mm_set1_pd(double(nAcross - 1));
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d whole = _mm_set_pd(steps.first + steps.direction, steps.first);
    std::size_t i = 0;
    for (; i + 1 < steps.count; i += 2, whole = _mm_add_pd(whole, pairStep)) {
        const __m128d offset = _mm_sub_pd(whole, from);
        const __m128d across = _mm_add_pd(crossFrom, _mm_mul_pd(offset, slope));
        const __m128d distance = _mm_mul_pd(_mm_andnot_pd(sign, offset), perWhole);
        // std::clamp(across, 0, n - 1): max and min in the operand order that keeps its results.
        const __m128d clamped = _mm_min_pd(last, _mm_max_pd(zero, across));
        const __m128i index = _mm_cvttpd_epi32(clamped);
        const __m128d fraction = _mm_sub_pd(clamped, _mm_cvtepi32_pd(index));
        const __m128d uv0 = AlongU ? _mm_unpacklo_pd(whole, across) : _mm_unpacklo_pd(across, whole);
        const __m128d uv1 = AlongU ? _mm_unpackhi_pd(whole, across) : _mm_unpackhi_pd(across, whole);
        const int along0 = _mm_cvttsd_si32(whole);
        const AxisCell cell0{_mm_cvtsi128_si32(index), _mm_cvtsd_f64(fraction)};
        const AxisCell cell1{_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1)), _mm_cvtsd_f64(_mm_unpackhi_pd(fraction, fraction))};
        ProfilePoint& p0 = out[i];
        ProfilePoint& p1 = out[i + 1];
        p0.distance = _mm_cvtsd_f64(distance);
        p1.distance = _mm_cvtsd_f64(_mm_unpackhi_pd(distance, distance));
        _mm_storeu_pd(&p0.u, uv0);
        _mm_storeu_pd(&p1.u, uv1);
        p0.height = p1.height = 0;
        p0.gap = !AcrossInto<AlongU>(field, along0, cell0, p0.height);
        p1.gap = !AcrossInto<AlongU>(field, along0 + int(steps.direction), cell1, p1.height);
    }
    if (i < steps.count) {
        WholeSteps rest = steps;
        rest.first = steps.WholeAt(i);
        rest.count = steps.count - i;
        PlaceEachStep<AlongU, false>(field, rest, out + i);
    }
}
#else
template <bool AlongU, class Field>
void PlaceStepsOnField(const Field& field, const WholeSteps& steps, ProfilePoint* out)
{
    PlaceEachStep<AlongU, false>(field, steps, out);
}
#endif

// Both coordinates change monotonically from step to step (each operation of the steps rounds
// monotonically), so when the first and last step lie on the field, all between them do too and
// need no test of their own.
template <bool AlongU, class Field>
void PlaceSteps(const Field& field, const WholeSteps& steps, ProfilePoint* out)
{
    if (steps.count == 0)
        return;
    const double a = steps.WholeAt(0), b = steps.WholeAt(steps.count - 1);
    if (OnField<AlongU>(field, a, steps.AcrossAt(a)) && OnField<AlongU>(field, b, steps.AcrossAt(b)))
        PlaceStepsOnField<AlongU>(field, steps, out);
    else
        PlaceEachStep<AlongU, true>(field, steps, out);
}

// The profile into `profile`, whose points' memory is reused: a drag resamples at every step.
template <class Field>
void SampleInto(const Field& field, Point start, Point end, TrueProfile& profile)
{
    profile.step = field.step();
    const std::optional<Spacing> spacing = field.spacing();
    profile.metres = spacing.has_value();
    profile.heightMetres = field.heightsInMetres();
    const int w = field.width(), h = field.height();
    if (w <= 0 || h <= 0) {
        profile.points.clear();
        return;
    }

    const double au = MapToAxis(start.x, w), av = MapToAxis(start.y, h);
    const double bu = MapToAxis(end.x, w), bv = MapToAxis(end.y, h);
    const double du = bu - au, dv = bv - av;
    const double sx = profile.step * (spacing ? spacing->x : 1.0);
    const double sy = profile.step * (spacing ? spacing->y : 1.0);

    // The points are written over those of the line before: a drag resamples at every step, and
    // clearing them first would have the vector initialise every point before it is written.
    std::vector<ProfilePoint>& points = profile.points;
    const auto placeEnd = [&](ProfilePoint& p, double distance, double u, double v) {
        p = {distance, u, v, 0, false};
        p.gap = !BilinearInto(field, u, v, p.height);
    };
    if (du == 0 && dv == 0) {
        points.resize(1);
        placeEnd(points[0], 0, au, av);
        return;
    }
    // Every point lies on the line, so its distance is its share of the line's length along the
    // longer axis: one multiplication a point instead of a square root.
    const double length = std::sqrt(du * sx * du * sx + dv * sy * dv * sy);
    // The whole positions of the longer axis strictly between the ends; that axis takes the
    // whole value exactly, so a point on a sample reads the sample itself.
    const bool alongU = std::abs(du) >= std::abs(dv);
    const double from = alongU ? au : av, to = alongU ? bu : bv;
    WholeSteps steps;
    steps.direction = to > from ? 1 : -1;
    steps.first = steps.direction > 0 ? std::floor(from) + 1 : std::ceil(from) - 1;
    const double last = steps.direction > 0 ? std::ceil(to) - 1 : std::floor(to) + 1;
    steps.count = std::size_t(std::max(0.0, (last - steps.first) * steps.direction + 1));
    steps.from = from;
    steps.crossFrom = alongU ? av : au;
    steps.slope = (alongU ? dv : du) / (to - from);
    steps.perWhole = length / std::abs(to - from);

    points.resize(steps.count + 2);
    placeEnd(points.front(), 0, au, av);
    if (alongU)
        PlaceSteps<true>(field, steps, points.data() + 1);
    else
        PlaceSteps<false>(field, steps, points.data() + 1);
    placeEnd(points.back(), length, bu, bv);
}

template <class Field>
TrueProfile Sample(const Field& field, Point start, Point end)
{
    TrueProfile profile;
    SampleInto(field, start, end, profile);
    return profile;
}

} // namespace velmora::sampling
