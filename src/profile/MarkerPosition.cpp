/*
 * Turns marker positions into distances along the profile line and back, with both directions
 * measuring through DistanceAlong so that they agree.
 */
#include "profile/MarkerPosition.h"

#include "profile/TrueProfile.h"

#include <algorithm>
#include <cmath>

namespace velmora {

double DistanceAlong(const FieldView& field, Point start, Point end, Point at)
{
    const std::optional<Spacing> spacing = field.spacing();
    const double sx = field.step() * (spacing ? spacing->x : 1.0);
    const double sy = field.step() * (spacing ? spacing->y : 1.0);
    const FieldPosition a = MapToField(field, start), b = MapToField(field, end), m = MapToField(field, at);
    const double lx = (b.u - a.u) * sx, ly = (b.v - a.v) * sy;
    const double length2 = lx * lx + ly * ly;
    if (length2 == 0)
        return 0;
    // Both vectors are scaled to the distance unit before the dot product, so the projection stays
    // right when columns and rows are spaced differently.
    const double t = std::clamp(((m.u - a.u) * sx * lx + (m.v - a.v) * sy * ly) / length2, 0.0, 1.0);
    return t * std::sqrt(length2);
}

double MarkerDistance(const Workspace& ws, const FieldView& field)
{
    return DistanceAlong(field, ws.ptLineStart, ws.ptLineEnd, ws.ptMarker);
}

int NearestMarkerPosition(const Workspace& ws, const FieldView& field, double distance)
{
    const int sampled = std::clamp(ws.SampleCount, 0, kSampleCapacity);
    int best = 0;
    double bestOff = INFINITY;
    // The loop includes M because SetLine makes the maximum equal the sample count: with 10
    // samples, positions 0 to 9 are recorded points and 10 is the end point.
    for (int k = 0; k <= ws.Marker.M; ++k) {
        const Point at = k < sampled ? ws.SamplePoints[std::size_t(k)] : ws.ptLineEnd;
        const double off = std::abs(DistanceAlong(field, ws.ptLineStart, ws.ptLineEnd, at) - distance);
        if (off < bestOff) {
            bestOff = off;
            best = k;
        }
    }
    return best;
}

} // namespace velmora
