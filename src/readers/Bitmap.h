#pragma once

#include "model/Workspace.h"

#include <string>

namespace velmora {

class BinaryFile;

// Reads a Windows bitmap into ws.bmpHeight; ws.Header is not touched.
void LoadBitmapFile(Workspace& ws, const std::string& path);
// The same from a file already open, so that its map and its field come from one file.
void LoadBitmapFile(Workspace& ws, BinaryFile& file);

} // namespace velmora
