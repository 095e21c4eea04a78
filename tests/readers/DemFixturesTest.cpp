// The real elevation files of the shared fixtures: each opens, and its samples agree with what
// GDAL 3.6 reports for the same file (gdalinfo -mm for the extremes, gdallocationinfo for single
// samples, the no-data counts from the fixtures' README). GDAL reads ASCII grids as 32-bit
// floats, so their samples are compared as floats; Velmora keeps them as doubles.

#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"

#include "GridSamples.h"
#include "support/Fixtures.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora;
using namespace velmora::test;

namespace {

const double kVoid = std::numeric_limits<double>::quiet_NaN();

struct Probe {
    int x, y;
    double value; // NaN: no-data
};

struct Fixture {
    const char* file;
    int columns, rows;
    SampleScale scale;
    double min, max;
    std::size_t noData;
    std::vector<Probe> probes;
};

const Fixture kFixtures[] = {
    {"hgt/N44W072.hgt", 1201, 1201, SampleScale::Heights, 115, 1908, 0,
     {{0, 0, 415}, {7, 3, 423}, {100, 50, 484}, {1200, 0, 456}, {600, 600, 315}, {1200, 1200, 139}}},
    {"hgt/N22W160.hgt", 1201, 1201, SampleScale::Heights, -34, 1579, 4279,
     {{0, 0, 0}, {500, 1000, 296}, {466, 959, -34}, {500, 941, kVoid}, {1200, 1200, 0}}},
    {"hgt/S46W066.hgt", 3601, 3601, SampleScale::Heights, -3, 146, 0,
     {{0, 0, 26}, {7, 3, 30}, {100, 50, 17}, {40, 30, 18}, {3600, 3600, 0}}},
    {"asc/landlab-hugo_site-crlf.asc", 76, 55, SampleScale::Heights, 1660, 1711, 2028,
     {{0, 0, kVoid}, {40, 30, 1684}, {30, 40, 1686}, {50, 20, 1672}, {75, 54, kVoid}}},
    {"asc/landlab-DEM-kootenai_37x50_1x1.asc", 50, 37, SampleScale::Heights, 537.36, 543.81, 0,
     {{0, 0, 543.340026855469}, {7, 3, 543.260009765625}, {40, 30, 539.140014648438}, {49, 36, 539.559997558594}}},
    {"asc/landlab-rainfall-xllcenter.asc", 76, 55, SampleScale::Heights, 0, 0.1444, 0, {{0, 0, 0}, {75, 54, 0}}},
    {"asc/landlab-bijou_gully_subset-no-nodata-line.asc", 105, 77, SampleScale::Heights, 1673.068, 1729.865, 0,
     {{0, 0, 1726.64599609375}, {100, 50, 1697.9208984375}, {104, 76, 1686.15856933594}}},
    {"asc/landlab-zSW3.asc", 300, 452, SampleScale::Heights, -2.609, 8.461, 35152,
     {{0, 0, 7.19577407836914}, {100, 50, 1.3607120513916}, {150, 300, 1.44999802112579}, {299, 451, kVoid}}},
    {"geotiff/opentopodata-N00E010-utm-int16.tif", 1205, 1197, SampleScale::Heights, 1, 1005, 112,
     {{0, 0, kVoid}, {7, 3, 78}, {100, 50, 274}, {600, 600, 626}, {1204, 1196, 216}}},
    {"geotiff/opentopodata-ETOPO1-resampled-1deg-float32.tif", 361, 181, SampleScale::Heights, -9200, 5855, 0,
     {{0, 0, -4228}, {100, 50, 281}, {180, 90, -4935}, {360, 180, 2745}}},
    {"geotiff/rio-rgbify-elev-float32-tiled.tif", 512, 512, SampleScale::Heights, 0.436, 114.921, 0,
     {{0, 0, 0.779148578643799}, {255, 256, 22.594877243042}, {256, 255, 22.5276889801025}, {511, 511, 68.8192138671875}}},
    {"geotiff/georust-gdal-dem-hills-float32-nodata.tiff", 333, 218, SampleScale::Heights, 138.289, 168.004, 949,
     {{0, 0, kVoid}, {7, 3, 167.412841796875}, {200, 100, 141.249938964844}, {332, 217, kVoid}}},
    // Its no-data value cannot occur in 16-bit codes: the cells it was meant for hold 0.
    {"geotiff/painkiller-4321-heightmap-uint16.tif", 144, 160, SampleScale::Codes, 0, 65533, 0,
     {{0, 0, 0}, {100, 50, 39694}, {40, 30, 14959}, {70, 80, 42125}}},
};

} // namespace

TEST(DemFixtures, SamplesAgreeWithGdal)
{
    VELMORA_NEED_FIXTURES();
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::string path = std::string(VELMORA_FIXTURES_DIR) + "/dem/" + f.file;
        const std::unique_ptr<GridReader> grid = OpenGridFile(path);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->facts().columns, f.columns);
        EXPECT_EQ(grid->facts().rows, f.rows);
        EXPECT_EQ(grid->facts().scale, f.scale);
        const std::vector<double> samples = AllSamples(*grid);
        ASSERT_EQ(samples.size(), std::size_t(f.columns) * std::size_t(f.rows));

        double lo = INFINITY, hi = -INFINITY;
        std::size_t voids = 0;
        for (const double s : samples) {
            if (std::isnan(s)) {
                ++voids;
                continue;
            }
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        EXPECT_EQ(voids, f.noData);
        // gdalinfo prints the extremes to three decimals (four for the rainfall's 0.1444).
        EXPECT_NEAR(lo, f.min, 0.0005);
        EXPECT_NEAR(hi, f.max, 0.0005);
        for (const Probe& p : f.probes) {
            const double s = samples[std::size_t(p.y) * std::size_t(f.columns) + std::size_t(p.x)];
            if (std::isnan(p.value))
                EXPECT_TRUE(std::isnan(s)) << p.x << "," << p.y << " is " << s;
            else
                EXPECT_EQ(float(s), float(p.value)) << p.x << "," << p.y;
        }

        Workspace ws = FilledWorkspace();
        const std::optional<MapLevels> levels = LoadMapFile(ws, path);
        ASSERT_TRUE(levels);
        EXPECT_EQ(ws.Header, HeaderOfGrid(f.columns, f.rows));
        if (f.scale == SampleScale::Heights) {
            // The map's stretch lies within the file's range and spans most of it.
            EXPECT_GE(levels->lo, lo);
            EXPECT_LE(levels->hi, hi);
            EXPECT_LT(levels->lo, levels->hi);
        }
    }
}

// A tile's spacing in metres from its name: 3 arc-seconds north-south, less east-west.
TEST(DemFixtures, SrtmTilesStateMetresAndSpacing)
{
    VELMORA_NEED_FIXTURES();
    const std::unique_ptr<GridReader> grid = OpenGridFile(std::string(VELMORA_FIXTURES_DIR) + "/dem/hgt/N44W072.hgt");
    EXPECT_TRUE(grid->facts().metres);
    EXPECT_NEAR(grid->facts().spacingY, 92.66256686127744, 1e-9);
    EXPECT_NEAR(grid->facts().spacingX, 66.09161743358551, 1e-9);
}

// The height field of each real file holds every sample its reader hands on (the samples above
// agree with GDAL), at the type the file stores, with no-data in the same places.
TEST(DemFixtures, FieldHoldsEverySample)
{
    VELMORA_NEED_FIXTURES();
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::string path = std::string(VELMORA_FIXTURES_DIR) + "/dem/" + f.file;
        Workspace ws;
        std::shared_ptr<BinaryFile> file;
        LoadMapFile(ws, path, &file);
        ASSERT_TRUE(file);
        FieldProgress progress;
        const HeightField field = LoadFieldFile(*file, GetMapFormat(path), progress);
        ASSERT_EQ(field.width(), f.columns);
        ASSERT_EQ(field.height(), f.rows);
        const std::vector<double> samples = AllSamples(*OpenGridFile(path));
        std::size_t mismatches = 0;
        for (int y = 0; y < f.rows; ++y)
            for (int x = 0; x < f.columns; ++x) {
                const double s = samples[std::size_t(y) * std::size_t(f.columns) + std::size_t(x)];
                const bool same = std::isnan(s) ? field.IsNoData(x, y) : !field.IsNoData(x, y) && field.Value(x, y) == s;
                mismatches += same ? 0 : 1;
            }
        EXPECT_EQ(mismatches, 0u);
        for (const Probe& p : f.probes) {
            if (!std::isnan(p.value)) {
                EXPECT_EQ(float(field.Value(p.x, p.y)), float(p.value)) << p.x << "," << p.y;
            }
        }
    }
}
