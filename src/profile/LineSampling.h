#pragma once

#include "model/Point.h"
#include "model/Workspace.h"

namespace velmora {

// Makes start-end the profile line: samples ws.bmpHeight along it into ws.Samples, places
// ws.ptMarker by ws.Marker.P, and sets ws.Marker's maximum to the sample count.
// Start and end are taken by value: callers often pass ws.ptLineStart or ws.ptLineEnd.
void SetLine(Workspace& ws, Point start, Point end);

// The rasteriser's callback for one point of the line: records the level there (255 outside
// the height image) and moves the marker there when it is the P-th point. Once the sample
// buffer is full, further points are neither recorded nor counted.
void SampleLinePoint(Workspace& ws, Point p);

} // namespace velmora
