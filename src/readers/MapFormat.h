#pragma once

#include "ElevationMap.h"
#include "model/HeightField.h"
#include "model/Workspace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A format as the open dialog offers it: its name and the extensions (with the dot, lower
// case; the choice ignores case) that select its reader.
struct MapFormatKind {
    TMapFormat format;
    const char* name;
    std::vector<std::string> extensions;
};

// Every format with the extensions that choose it, in the order the open dialog lists them: the
// one table GetMapFormat reads. A name with none of these extensions is read as raw.
const std::vector<MapFormatKind>& MapFormatKinds();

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
// of the name. Once `cancel` is cancelled the read stops within a row or a read of the file with
// FieldLoadCancelled, the workspace unchanged.
std::optional<MapLevels> LoadMapFile(Workspace& ws, const std::string& path,
                                     std::shared_ptr<BinaryFile>* opened = nullptr,
                                     const FieldProgress* cancel = nullptr);

// Whether a format's height field can be read (LoadFieldFile): every format read is.
bool HasFieldReader(TMapFormat format);

// The height field of a file that LoadMapFile opened as `format`. Throws Error when the file
// no longer holds what the open read (written to since), FieldLoadCancelled when cancelled.
HeightField LoadFieldFile(BinaryFile& file, TMapFormat format, FieldProgress& progress);

} // namespace velmora
