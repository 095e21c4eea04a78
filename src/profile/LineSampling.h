#pragma once

#include "model/Point.h"
#include "model/Workspace.h"

#include <cstdint>
#include <vector>

namespace velmora {

// Makes start-end the profile line: samples ws.bmpHeight along it into ws.Samples, places
// ws.ptMarker by ws.Marker.P, and sets ws.Marker's maximum to the sample count.
// Start and end are taken by value: callers often pass ws.ptLineStart or ws.ptLineEnd.
void SetLine(Workspace& ws, Point start, Point end);

// The rasteriser's callback for one point of the line: records the level there (255 outside
// the height image) and the point itself, and moves the marker there when it is the P-th point.
// Once the sample buffer is full, further points are neither recorded nor counted.
void SampleLinePoint(Workspace& ws, Point p);

// Whether a point of a line lies on the map. A point off it reads as level 255 for the graph,
// but has no height: exports and figures leave it out.
constexpr bool IsOnMap(Point p)
{
    return p.x >= 0 && p.y >= 0 && p.x < kMapSize && p.y < kMapSize;
}

// One sample of the current profile line.
struct ProfileSample {
    int index = 0;         // 0 at the start point
    Point at;              // the map position it was read at
    std::uint8_t level = 0;
    float height = 0.0f;   // in terrain units, as the Z readout shows it; none off the map (IsOnMap)

    friend bool operator==(const ProfileSample&, const ProfileSample&) = default;
};

// The samples of the current line, SampleCount of them, as the last SetLine read them.
// When start equals end the one sample is the start point with the level read there now, not
// the stale Samples[0] the graph keeps.
std::vector<ProfileSample> ProfileSamples(const Workspace& ws);

} // namespace velmora
