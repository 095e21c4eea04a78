#pragma once

#include "model/Image.h"
#include "model/Workspace.h"

#include <array>
#include <optional>

namespace velmora {

constexpr int kGraphWidth = 321;
constexpr int kGraphHeight = 257;
constexpr int kGraphRight = kGraphWidth - 1;   // the profile is stretched over x = 0 .. 320
constexpr int kGraphBottom = kGraphHeight - 1; // level 0 is drawn on the bottom row, y = 256

// The end points as the four coordinate fields show them after a graph redraw.
struct LineFields {
    int x1 = kStartLineStart.x, y1 = kStartLineStart.y, x2 = kStartLineEnd.x, y2 = kStartLineEnd.y;
    friend bool operator==(const LineFields&, const LineFields&) = default;
};

// Draws the profile, the marker line and the water line at y = W into graph, which is made
// 321 x 257 first if it is not. Returns the values for the coordinate fields.
LineFields DrawSlopeGraph(const Workspace& ws, int W, Image& graph);

// What one drawing painted over the black area: the profile from (0, profileStartY) through its
// vertices, the marker line at markerX and the water line at waterY.
struct GraphStrokes {
    int profileStartY = 0;
    int profileSegments = 0;
    std::array<Point, kSampleCapacity> profile{};
    int markerX = 0;
    int waterY = 0;
};

// DrawSlopeGraph for a graph that nothing else draws on. `last` describes the drawing the graph
// holds (none at first): it is painted over in black, which leaves the graph exactly as the full
// black fill would at a fraction of the cost, and then describes the new drawing.
LineFields RedrawSlopeGraph(const Workspace& ws, int W, Image& graph, std::optional<GraphStrokes>& last);

} // namespace velmora
