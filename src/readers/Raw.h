#pragma once

#include "model/HeightField.h"
#include "model/Workspace.h"

#include <string>

namespace velmora {

class BinaryFile;

// Reads 257 rows of 257 level bytes into ws.bmpHeight; HeightScale := 32, BaseHeight := 0.
// ws.Grid becomes 257 x 257 bytes; Size, XPts and YPts keep their values.
void LoadRawFile(Workspace& ws, const std::string& path);
void LoadRawFile(Workspace& ws, BinaryFile& file);

// The 257 x 257 levels of the file as its field.
HeightField ReadRawField(BinaryFile& file, FieldProgress& progress);

} // namespace velmora
