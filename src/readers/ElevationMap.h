#pragma once

#include "ElevationGrid.h"
#include "model/Image.h"
#include "model/Metres.h"
#include "model/TerrainHeader.h"
#include "model/Workspace.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {


// The level of a code: floor(code × 256 / (maxval + 1)), the high byte of a 16-bit code, an
// 8-bit code itself. A code above maxval counts as maxval.
std::uint8_t CodeLevel(std::uint32_t code, std::uint32_t maxval);

// The level of height h in a stretch of lo..hi onto 0..255: min(255, floor(256 (h − lo) / (hi − lo))),
// 128 when hi = lo.
std::uint8_t StretchedLevel(double h, double lo, double hi);

// The sample value at which level L starts: L (maxval + 1) / 256 for codes, lo + L (hi − lo) / 256
// for heights.
double LevelStart(const MapLevels& levels, int L);

// The header a raw file sets (HeightScale 32, BaseHeight 0), with Size, XPts and YPts from a grid
// of columns x rows samples (Size the shorter side less one, as Terragen has it).
TTerrainHeader HeaderOfGrid(int columns, int rows);

// Throws Error naming the file when a side of the grid is 0 or does not fit XPts and YPts.
void CheckGridSides(const std::string& what, int columns, int rows);

// A grid reduced to the map: the samples the stretch onto 257 x 257 picks, as levels.
struct ElevationMap {
    Image height;
    TTerrainHeader header;
    MapLevels levels;
    FieldShape grid;
    std::optional<MetresScale> metres; // what the file states
    std::vector<std::pair<std::string, std::string>> stated;
};

// The metres a grid's facts state: heights in metres, spacing where known; none otherwise.
std::optional<MetresScale> StatedMetresOf(const GridFacts& facts);

// Reads the rows of the grid that the stretch picks and turns their picked samples into levels
// (codes or the stretch of heights; a no-data sample is level 0).
ElevationMap MapOfGrid(GridReader& grid);

// The map into the workspace: bmpHeight, Header, Grid and what the file states change (Scal
// is gone), nothing else.
void PutMap(Workspace& ws, ElevationMap map);

} // namespace velmora
