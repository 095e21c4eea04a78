#pragma once

#include "ElevationMap.h"
#include "model/Workspace.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora {

enum class TMapFormat {
    mfTerragen = 0,
    mfBitmap = 1,
    mfRaw = 2,
    mfPng = 3,
    mfRaw16 = 4,
    mfHgt = 5,
    mfAsciiGrid = 6,
    mfTiff = 7,
    mfRaw32 = 8,
    mfPgm = 9,
};

// The reader a file name selects, from its extension alone.
TMapFormat GetMapFormat(const std::string& path);

// The grid of a file whose format is read through a GridReader (.hgt, .asc, TIFF, .r32, PGM),
// opened and its header checked (Error when refused); none for every other format.
std::unique_ptr<GridReader> OpenGridFile(const std::string& path);

// Reads the file with the reader its name selects. Throws Error on refusal; the workspace is then
// unchanged. Returns how the levels stand for the file's samples for every format Velmora adds
// to Terragen, bitmaps and raw files (none for those three).
std::optional<MapLevels> LoadMapFile(Workspace& ws, const std::string& path);

} // namespace velmora
