#pragma once

#include "model/HeightField.h"
#include "model/Workspace.h"

#include <string>

namespace velmora {

class BinaryFile;

// Reads a 16-bit raw height map: n x n unsigned little-endian samples, top row first, no header,
// n found from the size. Each level is the high byte of its sample, stretched to 257 x 257.
// ws.Header becomes that of a raw file (HeightScale 32, BaseHeight 0) with n x n points.
// All or nothing: a refused file throws Error and leaves the workspace exactly as it was.
void LoadRaw16File(Workspace& ws, const std::string& path);
void LoadRaw16File(Workspace& ws, BinaryFile& file);

// Every sample of the file (within the field's budget), unsigned 16-bit.
HeightField ReadRaw16Field(BinaryFile& file, FieldProgress& progress);

} // namespace velmora
