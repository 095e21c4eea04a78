#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <string>

namespace velmora {

class BinaryFile;

// A PGM picture: binary P5 or plain P2, width, height and maxval (1..65535) in the header ('#'
// comments allowed), then width x height codes 0..maxval, top row first; a binary sample takes
// two bytes, big-endian, when maxval >= 256. Throws Error naming the file and the line when the
// header is malformed or a binary file too short; a plain file's bad value or short count is
// found (and thrown) as its rows are read.
std::unique_ptr<GridReader> OpenPgmFile(const std::string& path);
// The same, over a file opened already (kept open for a later read of its height field).
std::unique_ptr<GridReader> OpenPgmFile(std::shared_ptr<BinaryFile> file);

} // namespace velmora
