#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora {

class BinaryFile;

// The latitude of the southern edge of the tile a file name names (N45E006.hgt: 45, s12w077.hgt:
// -12), from the name's first seven characters; none when the name does not start that way.
std::optional<int> TileLatitude(const std::string& path);

// An SRTM tile: n x n big-endian signed 16-bit heights in metres, n from the file size (2n² bytes,
// n >= 2), -32768 no-data. The spacing follows from the latitude in the tile's name, on a sphere
// of the Earth's mean radius; a name without one leaves it unknown. Throws Error when the size
// is not of that form.
std::unique_ptr<GridReader> OpenHgtFile(const std::string& path);
// The same, over a file opened already (kept open for a later read of its height field).
std::unique_ptr<GridReader> OpenHgtFile(std::shared_ptr<BinaryFile> file);

} // namespace velmora
