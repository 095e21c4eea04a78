#pragma once

#include "model/Image.h"
#include "model/Workspace.h"

namespace velmora {

constexpr int kGraphWidth = 321;
constexpr int kGraphHeight = 257;

// The end points as the four coordinate fields show them after a graph redraw.
struct LineFields {
    int x1 = 128, y1 = 256, x2 = 128, y2 = 128;
    friend bool operator==(const LineFields&, const LineFields&) = default;
};

// Draws the profile, the marker line and the water line at y = W into graph, which is made
// 321 x 257 first if it is not. Returns the values for the coordinate fields.
LineFields DrawSlopeGraph(const Workspace& ws, int W, Image& graph);

} // namespace velmora
