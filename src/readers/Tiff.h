#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <string>

namespace velmora {

class BinaryFile;

// A TIFF image (the file's first), read through libtiff: one sample per pixel of 8- or 16-bit
// unsigned codes, 16- or 32-bit signed heights or 32-bit float heights, in strips or tiles, any
// compression libtiff reads. GDAL's no-data tag (42113) is honoured; a float NaN or infinity is
// no-data too. Rows are decoded a strip row or a row of tiles at a time. Throws Error naming the
// file and what it holds when the layout is another; libtiff's own complaints become the
// message of an Error and never reach the terminal.
std::unique_ptr<GridReader> OpenTiffFile(const std::string& path);
// The same, over a file opened already (kept open for a later read of its height field).
std::unique_ptr<GridReader> OpenTiffFile(std::shared_ptr<BinaryFile> file);

} // namespace velmora
