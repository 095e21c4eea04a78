#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

// Reads 257 rows of 257 level bytes into ws.bmpHeight; HeightScale := 32, BaseHeight := 0.
void LoadRawFile(Workspace& ws, const std::string& path);

} // namespace velmora
