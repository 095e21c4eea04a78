#pragma once

#include "BinaryFile.h"
#include "model/HeightField.h"

#include <cstdint>
#include <string>

namespace velmora {

// The height field of a grid stored row after row from dataOffset with no gaps, little-endian
// samples of shape.type; bottomFirst when the first row in the file is the bottom row of the
// map. Only the kept rows are read, each straight into the field when every column is kept.
// A row the file does not hold whole throws Error(truncated).
HeightField ReadGridField(BinaryFile& file, std::uint64_t dataOffset, const FieldShape& shape, bool bottomFirst,
                          FieldProgress& progress, const std::string& truncated);

} // namespace velmora
