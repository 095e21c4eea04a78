/*
 * Reduces an opened elevation grid to the small map of grey levels and hands it to the workspace.
 * MapOfGrid works in two passes: it first copies the picked samples out of the rows the reader
 * delivers, then turns them into levels, because a stretch of heights depends on the lowest and
 * highest of them. CodeLevel and StretchedLevel do that conversion, and LevelStart goes the other
 * way, from a level to a sample value. PutMap changes the workspace from a finished map, so a read
 * that throws inside MapOfGrid leaves it untouched.
 */
#include "ElevationMap.h"

#include "model/Error.h"
#include "model/Stretch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {

std::uint8_t CodeLevel(std::uint32_t code, std::uint32_t maxval)
{
    // 64-bit arithmetic keeps c * 256 and maxval + 1 from wrapping at 32 bits. With the code held
    // to maxval the quotient stays below 256: for maxval 1023, code 1023 gives 261888 / 1024,
    // level 255.
    const std::uint64_t c = std::min(code, maxval);
    return std::uint8_t(c * 256 / (std::uint64_t(maxval) + 1));
}

std::uint8_t StretchedLevel(double h, double lo, double hi)
{
    if (hi == lo)
        return 128;
    // In extended precision, so that a height that lies exactly on a level's start gets that level.
    const long double level = std::floor(256.0L * ((long double)h - lo) / ((long double)hi - lo));
    // The highest sample comes out as 256 and needs the clamp: in a stretch of 0..100, 50 gives
    // 128 and 100 gives 256, kept as 255.
    return std::uint8_t(std::clamp(level, 0.0L, 255.0L));
}

double LevelStart(const MapLevels& levels, int L)
{
    if (levels.scale == SampleScale::Codes)
        return double((long double)L * ((long double)levels.maxval + 1) / 256.0L);
    return double(levels.lo + (long double)L * ((long double)levels.hi - levels.lo) / 256.0L);
}

TTerrainHeader HeaderOfGrid(int columns, int rows)
{
    TTerrainHeader header;
    header.Size = std::int16_t(std::min(columns, rows) - 1);
    header.XPts = std::uint16_t(columns);
    header.YPts = std::uint16_t(rows);
    header.HeightScale = 32;
    header.BaseHeight = 0;
    return header;
}

void CheckGridSides(const std::string& what, int columns, int rows)
{
    const std::string grid = std::to_string(columns) + " x " + std::to_string(rows);
    if (columns <= 0 || rows <= 0)
        throw Error("The grid of " + what + " is empty (" + grid + ")");
    // XPts and YPts hold the sides.
    if (columns > 65535 || rows > 65535)
        throw Error(what + " is too large (" + grid + "); sides of up to 65535 samples are read");
}

ElevationMap MapOfGrid(GridReader& grid)
{
    const GridFacts& facts = grid.facts();
    std::array<int, kMapSize> sourceColumn{}, sourceRow{};
    for (int t = 0; t < kMapSize; ++t) {
        sourceColumn[std::size_t(t)] = StretchSource(t, facts.columns, kMapSize);
        sourceRow[std::size_t(t)] = StretchSource(t, facts.rows, kMapSize);
    }
    std::vector<int> rows(sourceRow.begin(), sourceRow.end());
    // A grid with fewer rows than the map has the same row picked several times, while Read wants
    // ascending rows without repeats. Only neighbouring duplicates are dropped, so this relies on
    // StretchSource never decreasing as t grows.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // The picked samples first: the stretch of heights needs all of them before any level.
    std::vector<double> picked(std::size_t(kMapSize) * kMapSize, kNoData);
    int next = 0; // the first map row not yet filled
    grid.Read(rows, [&](int y, std::span<const double> samples) {
        // One file row fills every map row that picked it. Since next only moves forward, rows
        // must arrive in the order they were asked for.
        for (; next < kMapSize && sourceRow[std::size_t(next)] == y; ++next) {
            double* out = &picked[std::size_t(next) * kMapSize];
            for (int x = 0; x < kMapSize; ++x)
                out[x] = samples[std::size_t(sourceColumn[std::size_t(x)])];
        }
    });

    ElevationMap map;
    map.levels.scale = facts.scale;
    map.levels.maxval = facts.maxval;
    bool any = false;
    // The range covers the picked samples only, so a peak between them does not count. When all
    // are no-data, lo and hi keep their initial values and no level is computed from them.
    for (const double h : picked) {
        if (IsNoData(h))
            continue;
        map.levels.lo = any ? std::min(map.levels.lo, h) : h;
        map.levels.hi = any ? std::max(map.levels.hi, h) : h;
        any = true;
    }
    if (facts.scale == SampleScale::Codes)
        map.levels.lo = map.levels.hi = 0;

    map.height = Image(kMapSize, kMapSize);
    for (int y = 0; y < kMapSize; ++y) {
        std::uint8_t* out = map.height.scanLine(y);
        for (int x = 0; x < kMapSize; ++x, out += Image::kBytesPerPixel) {
            const double h = picked[std::size_t(y) * kMapSize + std::size_t(x)];
            std::uint8_t level = 0;
            if (!IsNoData(h))
                level = facts.scale == SampleScale::Codes ? CodeLevel(std::uint32_t(h), facts.maxval)
                                                          : StretchedLevel(h, map.levels.lo, map.levels.hi);
            out[kBlueByte] = out[kGreenByte] = out[kRedByte] = level;
        }
    }
    map.header = HeaderOfGrid(facts.columns, facts.rows);
    map.grid = FieldShape{facts.columns, facts.rows, facts.fieldType};
    map.metres = StatedMetresOf(facts);
    map.stated = facts.header;
    return map;
}

std::optional<MetresScale> StatedMetresOf(const GridFacts& facts)
{
    if (!facts.metres)
        return std::nullopt;
    MetresScale metres;
    // One spacing alone is not enough: unless both are positive, neither is passed on.
    metres.spacingKnown = facts.spacingX > 0 && facts.spacingY > 0;
    if (metres.spacingKnown) {
        metres.spacingX = facts.spacingX;
        metres.spacingY = facts.spacingY;
    }
    return metres;
}

void PutMap(Workspace& ws, ElevationMap map)
{
    ws.Header = map.header;
    ws.bmpHeight = std::move(map.height);
    ws.Grid = map.grid;
    ws.Scal.reset();
    ws.StatedMetres = map.metres;
    ws.StatedHeader = std::move(map.stated);
}

} // namespace velmora
