#pragma once

#include "profile/FieldView.h"

#include "model/Point.h"
#include "model/Workspace.h"

namespace velmora {

// How far along the line start-end map point `at` lies, in the distance unit of the field's
// profile: the point projected onto the line (clamped to its ends), so a rasterised point a
// fraction off the exact line still lands where it belongs. 0 when the ends coincide.
double DistanceAlong(const FieldView& field, Point start, Point end, Point at);

// Where the chart draws the marker: the distance of the marker's map point along the line.
double MarkerDistance(const Workspace& ws, const FieldView& field);

// The marker slider position (0 .. ws.Marker.M) whose point lies nearest to `distance` along
// the current line: position k < SampleCount is the k-th sampled point, the highest one the end
// point. The first of two equally near.
int NearestMarkerPosition(const Workspace& ws, const FieldView& field, double distance);

} // namespace velmora
