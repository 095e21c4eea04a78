#pragma once

#include "model/Image.h"
#include "model/Workspace.h"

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

} // namespace velmora
