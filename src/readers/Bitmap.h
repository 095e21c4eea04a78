#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

// Reads a Windows bitmap into ws.bmpHeight; ws.Header is not touched.
void LoadBitmapFile(Workspace& ws, const std::string& path);

} // namespace velmora
