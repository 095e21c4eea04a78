#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

enum class TMapFormat { mfTerragen = 0, mfBitmap = 1, mfRaw = 2, mfPng = 3, mfRaw16 = 4 };

// The reader a file name selects, from its extension alone.
TMapFormat GetMapFormat(const std::string& path);

// Reads the file with the reader its name selects. Throws Error on refusal; the workspace is then unchanged.
void LoadMapFile(Workspace& ws, const std::string& path);

} // namespace velmora
