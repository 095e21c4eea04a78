#pragma once

// Every sample of a grid as its reader hands it on, row after row, for comparing with
// hand-worked values (NaN for no-data); and the map the open command makes of the same file.

#include "readers/ElevationGrid.h"
#include "readers/MapFormat.h"
#include "readers/ElevationMap.h"
#include "support/FilledWorkspace.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

inline std::vector<double> AllSamples(GridReader& grid)
{
    const GridFacts& facts = grid.facts();
    std::vector<int> rows(static_cast<std::size_t>(facts.rows));
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<double> samples;
    int expected = 0;
    grid.Read(rows, [&](int y, std::span<const double> row) {
        EXPECT_EQ(y, expected++);
        EXPECT_EQ(row.size(), std::size_t(facts.columns));
        samples.insert(samples.end(), row.begin(), row.end());
    });
    EXPECT_EQ(expected, facts.rows);
    return samples;
}

// Equal samples, no-data in the same places.
inline void ExpectSamples(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "sample " << i << " is " << actual[i] << ", not no-data";
        else
            EXPECT_EQ(actual[i], expected[i]) << "sample " << i;
    }
}

// A map pixel and the level it should show.
struct MapPixel {
    int x, y, level;
};

// Opens path as the open command does and checks the given pixels and the header it sets;
// returns what the open says of the file's levels.
inline std::optional<MapLevels> ExpectMap(const std::string& path, const std::vector<MapPixel>& pixels,
                                          const TTerrainHeader& header)
{
    Workspace ws = FilledWorkspace();
    const std::optional<MapLevels> levels = LoadMapFile(ws, path);
    for (const MapPixel& p : pixels)
        EXPECT_EQ(Level(ws.bmpHeight, p.x, p.y), p.level) << p.x << "," << p.y;
    EXPECT_EQ(ws.Header, header);
    return levels;
}

// A square grid of heights opened by path: every sample as its reader hands it on, the picked
// pixels of its map, the raw header of its side, and its levels stretched from lo to hi.
inline void ExpectSquareHeights(const std::string& path, GridReader& grid, const std::vector<double>& field,
                                const std::vector<MapPixel>& pixels, double lo, double hi)
{
    ExpectSamples(AllSamples(grid), field);
    const int n = int(std::lround(std::sqrt(double(field.size()))));
    EXPECT_EQ(ExpectMap(path, pixels, HeaderOfGrid(n, n)), (MapLevels{SampleScale::Heights, 0, lo, hi}));
}

// Opens path over a filled workspace as the open command does and returns the refusal's
// message; the workspace must be unchanged and nothing may reach standard error.
inline std::string RefusalOf(const std::string& path)
{
    Workspace ws = FilledWorkspace();
    const Snapshot before(ws);
    testing::internal::CaptureStderr();
    const std::string message = ErrorMessage([&] { LoadMapFile(ws, path); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Snapshot(ws) == before) << "the refused file changed the workspace";
    return message;
}

} // namespace velmora::test
