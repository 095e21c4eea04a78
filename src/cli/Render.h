#pragma once

#include "Arguments.h"
#include "model/Point.h"
#include "model/Workspace.h"
#include "session/Session.h"

#include <vector>

namespace velmora {

// Replays the open command on args.file over a start-up session, with the options and the
// water level set first, then lays the line, places the marker and draws the graph.
// Throws Error when the file is refused.
Session Render(const RenderArgs& args);

// One sample of the profile line: the point the rasteriser reported and the level read there.
struct ProfileRow {
    int index = 0;
    Point at;
    int level = 0;
};

// The samples of the current line, one row per sample.
std::vector<ProfileRow> ProfileRows(const Workspace& ws);

} // namespace velmora
