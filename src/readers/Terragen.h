#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

// Reads a Terragen height field into ws.Header and ws.bmpHeight (stretched to 257 x 257).
// All or nothing: a refused file throws Error and leaves the workspace exactly as it was.
void LoadTerrainFile(Workspace& ws, const std::string& path);

} // namespace velmora
