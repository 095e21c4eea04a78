/*
 * Checks how .hgt tiles are read: their samples, the map levels made from them, their spacing and
 * the sizes refused. Tiles are built in a temporary directory and opened twice, by OpenHgtFile for
 * the grid itself and by LoadMapFile, through the helpers, for the map. The grid's side comes from
 * the file size alone, while the latitude needed for the spacing comes from the file name.
 */
#include "readers/Hgt.h"
#include "readers/MapFormat.h"

#include "GridSamples.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace velmora;
using namespace velmora::test;

namespace {

// The sample expected back as no-data; it stays out of the range the levels are stretched over.
constexpr int kVoid = -32768;

// n x n big-endian signed samples, top row first.
Bytes Hgt(const std::vector<int>& samples)
{
    Bytes b;
    for (const int s : samples) {
        // Going through uint16_t keeps the bits of a negative sample: -200 is 0xFF38, written as
        // FF then 38.
        b.push_back(std::uint8_t(std::uint16_t(s) >> 8));
        b.push_back(std::uint8_t(s & 0xFF));
    }
    return b;
}

} // namespace

TEST(HgtFile, SmallTilesByHand)
{
    const double nan = kNoData;
    struct Row {
        const char* what;
        std::vector<int> samples;
        std::vector<double> field;
        std::vector<MapPixel> pixels;
        // The lowest and highest height without the voids, or 0 and 0 when there are only voids.
        double lo, hi;
    };
    // In a 2 x 2 tile, pixel 128 already belongs to the second column or row. The highest sample
    // would reach 256 and is held at 255.
    const Row rows[] = {
        // Stretched over -50..300: 100 is floor(256 × 150 / 350) = 109; a void is level 0.
        {"2 x 2 with a void", {100, kVoid, -50, 300}, {100, nan, -50, 300},
         {{0, 0, 109}, {128, 0, 0}, {0, 128, 0}, {256, 256, 255}}, -50, 300},
        // Big-endian: 0x0102 is 258, not 513; the bytes 0xFF 0x38 are -200.
        {"byte order", {0x0102, -200, -200, -200}, {258, -200, -200, -200},
         {{0, 0, 255}, {256, 0, 0}}, -200, 258},
        {"every sample the same: level 128", std::vector<int>(9, 7), std::vector<double>(9, 7),
         {{0, 0, 128}, {128, 128, 128}, {256, 256, 128}}, 7, 7},
        {"voids only: level 0", std::vector<int>(4, kVoid), std::vector<double>(4, nan),
         {{0, 0, 0}, {256, 256, 0}}, 0, 0},
        // 0 lies exactly halfway: 256 × 32767 / 65534 = 128.
        {"the extremes", {32767, -32767, 0, 1}, {32767, -32767, 0, 1}, {{0, 0, 255}, {256, 0, 0}, {0, 256, 128}}, -32767, 32767},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("N45E006.hgt", Hgt(row.samples));
        // The opened grid is a temporary that lives until the call ends, long enough for the
        // reference passed on.
        ExpectSquareHeights(path, *OpenHgtFile(path), row.field, row.pixels, row.lo, row.hi);
    }
}

TEST(HgtFile, MetresAndSpacingFromTheTileName)
{
    struct Row {
        const char* name;
        int n;
        double dx, dy; // R π / 180 / (n − 1), times the cosine of the tile centre's latitude
    };
    // The centre lies half a degree north of the latitude in the name: 45.5 for N45, -11.5 for
    // S12. Text after the seven characters does no harm, as s46w066_copy shows.
    const Row rows[] = {
        {"N45E006.hgt", 1201, 64.94805156687372, 92.66256686127744},
        {"n44w072.HGT", 1201, 66.09161743358551, 92.66256686127744},
        {"S12W077.hgt", 3601, 30.267446153648386, 30.887522287092477},
        {"s46w066_copy.hgt", 3601, 21.649350522291236, 30.887522287092477},
        {"tile.hgt", 1201, 0, 0},     // no latitude: unknown
        {"N4E006.hgt", 1201, 0, 0},
        {"X45E006.hgt", 1201, 0, 0},
        {"N45X006.hgt", 1201, 0, 0},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.Write(row.name, {});
        // Growing the empty file fills it with zeros; only its size matters here.
        std::filesystem::resize_file(path, 2ull * row.n * row.n);
        const auto grid = OpenHgtFile(path);
        EXPECT_TRUE(grid->facts().metres);
        EXPECT_EQ(grid->facts().columns, row.n);
        EXPECT_NEAR(grid->facts().spacingX, row.dx, 1e-9);
        EXPECT_NEAR(grid->facts().spacingY, row.dy, 1e-9);
    }
}

// Only the last part of the path counts, letters match in either case, and the longitude must have
// three digits although it is not returned.
TEST(HgtFile, TileLatitudeOfAName)
{
    EXPECT_EQ(TileLatitude("/data/N45E006.hgt"), 45);
    EXPECT_EQ(TileLatitude("s12w077.hgt"), -12);
    EXPECT_EQ(TileLatitude("S90E000.hgt"), -90);
    EXPECT_EQ(TileLatitude("N89E000.hgt"), 89);
    EXPECT_EQ(TileLatitude("N90E000.hgt"), std::nullopt); // a tile's south edge is below 90° N
    EXPECT_EQ(TileLatitude("N45E06.hgt"), std::nullopt);
    EXPECT_EQ(TileLatitude("N45E006"), 45);
    EXPECT_EQ(TileLatitude("N45E006.hgt/x.hgt"), std::nullopt);
}

TEST(HgtFile, SizesThatAreNoSquareOfTwoOrMoreSamplesAreRefused)
{
    TempDir dir;
    // One sample (2 bytes) is too small a square, 6 bytes are three samples, and the last two
    // sizes miss a 1201 x 1201 tile by one sample more and one byte less.
    for (const std::size_t bytes : {0ul, 1ul, 2ul, 6ul, 7ul, 2ul * 1201 * 1201 + 2, 2ul * 1201 * 1201 - 1}) {
        SCOPED_TRACE(bytes);
        const std::string path = dir.Write("N45E006.hgt", Bytes(bytes, 0x11));
        EXPECT_EQ(RefusalOf(path),
                  "SRTM tile " + path + " is not a square grid of 16-bit samples: " + std::to_string(bytes) + " bytes");
    }
}
