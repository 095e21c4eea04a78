#pragma once

#include "model/Workspace.h"

namespace velmora {

// Makes start-end the profile line: samples ws.bmpHeight along it into ws.Samples, places
// ws.ptMarker by ws.Marker.P, and sets ws.Marker's maximum to the sample count.
void SetLine(Workspace& ws, Point start, Point end);

} // namespace velmora
