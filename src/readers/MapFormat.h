#pragma once

#include "ElevationMap.h"
#include "model/HeightField.h"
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

class BinaryFile;

// Reads the file with the reader its name selects. Throws Error on refusal; the workspace is then
// unchanged. Returns how the levels stand for the file's samples for every format Velmora adds
// to Terragen, bitmaps and raw files (none for those three). When `opened` is given it receives
// the file still open, so that its height field is read from the same file later whatever becomes
// of the name.
std::optional<MapLevels> LoadMapFile(Workspace& ws, const std::string& path,
                                     std::shared_ptr<BinaryFile>* opened = nullptr);

// Whether a format's height field can be read (LoadFieldFile): every format read is.
bool HasFieldReader(TMapFormat format);

// The height field of a file that LoadMapFile opened as `format`. Throws Error when the file
// no longer holds what the open read (written to since), FieldLoadCancelled when cancelled.
HeightField LoadFieldFile(BinaryFile& file, TMapFormat format, FieldProgress& progress);

} // namespace velmora
