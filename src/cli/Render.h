#pragma once

#include "Arguments.h"
#include "session/Session.h"

namespace velmora {

// Replays the open command on args.file over a start-up session, with the options and the
// water level set first, then lays the line, places the marker and draws the graph.
// Throws Error when the file is refused.
Session Render(const RenderArgs& args);

} // namespace velmora
