#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <string>

namespace velmora {

class BinaryFile;

// A 32-bit float raw file: n x n little-endian floats (4n² bytes), top row first, no header.
// NaN is no-data, and so is an infinity, which no height is. Throws Error when the size is
// not of that form.
std::unique_ptr<GridReader> OpenRaw32File(const std::string& path);
// The same, over a file opened already (kept open for a later read of its height field).
std::unique_ptr<GridReader> OpenRaw32File(std::shared_ptr<BinaryFile> file);

} // namespace velmora
