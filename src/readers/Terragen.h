#pragma once

#include "model/HeightField.h"
#include "model/TerrainHeader.h"
#include "model/Workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class BinaryFile;

// The leading block of a Terragen file in which the header tags are looked up. Bytes that
// a shorter file does not hold are 0, which no tag letter matches.
constexpr int kTerrainHeaderBlockSize = 128;
using TerrainHeaderBlock = std::array<std::uint8_t, kTerrainHeaderBlockSize>;

// The offset just past the first occurrence of the four-byte tag that starts at 9..124,
// or 0 when there is none.
int FindTag(const TerrainHeaderBlock& block, std::string_view tag);

// Fills all five fields of header from the file's leading block (SIZE, XPTS, YPTS, ALTW, with
// their defaults when absent) and returns the offset of the elevation block. A value whose
// bytes lie past the block is read from the file; one past the end of the file throws Error
// naming the file as truncated, and header is then left as it was.
std::uint64_t ReadTerrainHeader(BinaryFile& file, TTerrainHeader& header);

// The SCAL values x, y, z (three little-endian floats after the tag, found in the leading block
// as the other tags are), or none when the tag is absent or the file ends inside its values.
std::optional<std::array<float, 3>> ReadTerrainScal(BinaryFile& file);

// Reads a Terragen height field into ws.Header and ws.bmpHeight (stretched to 257 x 257), with
// ws.Grid and ws.Scal. All or nothing: a refused file throws Error and leaves the workspace
// exactly as it was.
void LoadTerrainFile(Workspace& ws, const std::string& path);
void LoadTerrainFile(Workspace& ws, BinaryFile& file);

// Every elevation sample of the file (within the field's budget), row 0 the top of the map.
HeightField ReadTerrainField(BinaryFile& file, FieldProgress& progress);

} // namespace velmora
