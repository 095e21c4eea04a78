#pragma once

#include "profile/FieldView.h"

#include "model/Point.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace velmora {

// One point of the full-resolution profile.
struct ProfilePoint {
    double distance = 0; // from the start, in metres or samples (TrueProfile::metres)
    double u = 0;        // kept-field column position
    double v = 0;        // kept-field row position
    double height = 0;   // meaningless at a gap
    bool gap = false;    // outside the field, or touching a no-data sample

    friend bool operator==(const ProfilePoint&, const ProfilePoint&) = default;
};

// Every sample under the line: both ends and every whole position of the longer axis between.
struct TrueProfile {
    std::vector<ProfilePoint> points;
    bool metres = false;       // distances in metres (else samples)
    bool heightMetres = false; // heights in metres (else terrain units)
    int step = 1;              // the field keeps every step-th file sample

    bool empty() const { return points.empty(); }
    double length() const { return points.empty() ? 0 : points.back().distance; }
    // Grades mean something only when distance and height share a unit.
    bool hasGrade() const { return metres == heightMetres; }
};

// Where map position `at` lies on the field, as kept-field coordinates (u, v).
struct FieldPosition {
    double u = 0;
    double v = 0;
};
FieldPosition MapToField(const FieldView& field, Point at);

// The bilinear height at (u, v), none when the position is outside the field (beyond 1e-9)
// or a sample that carries weight is no-data.
std::optional<double> BilinearHeight(const FieldView& field, double u, double v);

// The profile of the map line start-end over the field. Empty for an empty field.
TrueProfile SampleTrueProfile(const FieldView& field, Point start, Point end);

// The grade in % from point a to point b, none across a gap, for coinciding points, or where
// distance and height have different units.
std::optional<double> Grade(const TrueProfile& profile, std::size_t a, std::size_t b);

// The grade under point i: over one point each side (one sample spacing), the point itself at
// an end of the line.
std::optional<double> GradeAt(const TrueProfile& profile, std::size_t i);

// The index of the point nearest to `distance` (the first on a tie); 0 for an empty profile.
std::size_t NearestPoint(const TrueProfile& profile, double distance);

} // namespace velmora
