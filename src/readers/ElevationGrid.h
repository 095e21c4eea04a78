#pragma once

#include "model/HeightField.h"
#include "model/MapLevels.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora {


// A no-data sample as the rows hand it on.
constexpr double kNoData = std::numeric_limits<double>::quiet_NaN();

inline bool IsNoData(double sample)
{
    return std::isnan(sample);
}

// What an elevation file states about its grid, known before any sample is read.
struct GridFacts {
    int columns = 0;
    int rows = 0;
    SampleScale scale = SampleScale::Heights;
    std::uint32_t maxval = 0;  // Codes: the largest code a sample may hold
    std::string sampleType;    // as Terrain Info names it: "signed 16-bit", "32-bit float", ...
    SampleType fieldType = SampleType::Float64; // what the height field keeps each sample as
    bool metres = false;       // the heights are metres
    // Horizontal distance between neighbouring samples in metres, 0 each when the file does not say.
    double spacingX = 0;
    double spacingY = 0;
    // The cell size in the file's own units (an ASCII grid's cellsize or dx/dy), 0 when none.
    double cellSizeX = 0;
    double cellSizeY = 0;
    // The header's fields as the file states them, for Terrain Info ("nodata_value", "-9999").
    std::vector<std::pair<std::string, std::string>> header;
};

// Takes row y (0 the top) of a grid: its samples left to right, kNoData where the file holds none.
using RowSink = std::function<void(int y, std::span<const double> samples)>;

// One elevation file opened and its header checked (the constructor of each format throws
// Error naming the file when it refuses it). Read hands on the rows asked for; a file that turns
// out bad while its rows are read throws Error then, so whatever took rows must be thrown away.
class GridReader {
public:
    virtual ~GridReader() = default;

    const GridFacts& facts() const { return facts_; }

    // Calls take once for each row in `rows` (ascending, no repeats), in that order.
    virtual void Read(std::span<const int> rows, const RowSink& take) = 0;

    // The height field: every sample at facts().fieldType, thinned to the budget, no-data kept.
    // Throws as Read does, and FieldLoadCancelled once progress is called off.
    HeightField ReadField(FieldProgress& progress);

    // Reads of the grid's file are called off by `cancel` (BinaryFile::CancelWith).
    virtual void CancelWith(const FieldProgress* cancel) = 0;

protected:
    GridFacts facts_;
};

} // namespace velmora
