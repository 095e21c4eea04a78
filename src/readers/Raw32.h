#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <string>

namespace velmora {

// A 32-bit float raw file: n x n little-endian floats (4n² bytes), top row first, no header.
// NaN is no-data, and so is an infinity, which no height is. Throws Error when the size is
// not of that form.
std::unique_ptr<GridReader> OpenRaw32File(const std::string& path);

} // namespace velmora
