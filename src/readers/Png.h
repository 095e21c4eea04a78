#pragma once

#include "PngRows.h"
#include "model/HeightField.h"
#include "model/Workspace.h"

#include <string>

namespace velmora {

// Reads a PNG height map into ws.bmpHeight, stretched to 257 x 257; ws.Header is not touched.
// Colour and palette pixels go through ColorToGrey, grey keeps its level (samples below 8 bits
// scaled to 0..255), 16-bit samples give their high byte; alpha and transparency play no part.
// Each row is decoded once, in one row of memory; only the picked pixels become levels.
// Returns the file's header. All or nothing: a refused file throws Error and leaves the
// workspace exactly as it was.
PngHeader LoadPngFile(Workspace& ws, const std::string& path, PngChecksums checksums = PngChecksums::Check);
// The same from a file already open, so that its map and its field come from one file.
PngHeader LoadPngFile(Workspace& ws, BinaryFile& file, PngChecksums checksums = PngChecksums::Check);

// The PNG's height field: 16-bit samples as they are (colour through the grey weights on the
// whole 16 bits), samples of 8 bits or fewer as their levels. Decodes the whole file once.
HeightField ReadPngField(BinaryFile& file, FieldProgress& progress);

} // namespace velmora
