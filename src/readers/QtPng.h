#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

// Reads a PNG height map into ws.bmpHeight, stretched to 257 x 257; ws.Header is not touched.
// Colour and 8-bit pictures go through ColorToGrey; 16-bit samples give their high byte.
// All or nothing: a refused file throws Error and leaves the workspace exactly as it was.
void LoadPngFile(Workspace& ws, const std::string& path);

} // namespace velmora
