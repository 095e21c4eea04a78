#include "readers/AsciiGrid.h"
#include "readers/MapFormat.h"

#include "GridSamples.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr char kHeader[] = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\n";

} // namespace

TEST(AsciiGridFile, SmallGridsByHand)
{
    const double nan = kNoData;
    struct Row {
        const char* what;
        std::string text;
        std::vector<double> field;
        std::vector<MapPixel> pixels;
        double cellX, cellY;
    };
    // 3 x 2 grids: map columns 0..85 take column 0, 86..170 column 1, the rest column 2;
    // map rows 0..127 the top row.
    const Row rows[] = {
        // 1..6 stretched: floor(256 (h − 1) / 5); the no-data cell is level 0.
        {"integers with a no-data cell", std::string(kHeader) + "NODATA_value -9999\n1 2 -9999\n4 5 6\n",
         {1, 2, nan, 4, 5, 6}, {{0, 0, 0}, {86, 0, 51}, {256, 0, 0}, {0, 128, 153}, {86, 128, 204}, {256, 256, 255}}, 10, 10},
        // Upper case, another order, centres, dx and dy, CRLF, signs, exponents, bare points.
        {"another dialect",
         "NROWS 2\r\nNCOLS 3\r\nDX 2.5\r\nXLLCENTER 1\r\nYLLCENTER -1\r\nDY 5\r\n"
         "1.5e2 -2.5E-1 0.000000000000001\r\n+3 .5 7.\r\n",
         {150, -0.25, 1e-15, 3, 0.5, 7}, {{0, 0, 255}, {86, 0, 0}, {0, 128, 5}}, 2.5, 5},
        // Without a no-data line, -9999 is a height like any other.
        {"no no-data line", std::string(kHeader) + "-9999 1 1\n1 1 1\n", {-9999, 1, 1, 1, 1, 1},
         {{0, 0, 0}, {86, 0, 255}}, 10, 10},
        // Compared as numbers: -9999.0 is the no-data value -9999; a positive one works too.
        {"no-data written otherwise", std::string(kHeader) + "nodata_value 999\n1 999 999.0\n2 3 9.99e2\n",
         {1, nan, nan, 2, 3, nan}, {{0, 0, 0}, {86, 0, 0}, {0, 128, 128}, {86, 128, 255}}, 10, 10},
        // The rows of the grid need not be the lines of the file.
        {"values across lines", std::string(kHeader) + "1 2\n3 4\n5\t6", {1, 2, 3, 4, 5, 6}, {{256, 256, 255}}, 10, 10},
        {"every value the same", std::string(kHeader) + "7 7 7 7 7 7\n", std::vector<double>(6, 7),
         {{0, 0, 128}, {256, 256, 128}}, 10, 10},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("grid.asc", row.text);
        const auto grid = OpenAsciiGridFile(path);
        EXPECT_EQ(grid->facts().cellSizeX, row.cellX);
        EXPECT_EQ(grid->facts().cellSizeY, row.cellY);
        EXPECT_FALSE(grid->facts().metres);
        ExpectSamples(AllSamples(*grid), row.field);

        const std::optional<MapLevels> levels = ExpectMap(path, row.pixels, TTerrainHeader{1, 3, 2, 32, 0});
        ASSERT_TRUE(levels);
        EXPECT_EQ(levels->scale, SampleScale::Heights);
    }
}

TEST(AsciiGridFile, RefusalsNameTheFileAndTheLine)
{
    const std::string data = "1 2 3\n4 5 6\n";
    struct Row {
        const char* what;
        std::string text;
        std::string says; // after "ASCII grid <path>, line "
    };
    const Row rows[] = {
        {"an unknown key", "ncols 3\nncolumns 3\n", "2: 'ncolumns' is not a header key"},
        {"a key without its value", "ncols\nnrows 2\n", "1: 'ncols' needs a number on its line"},
        {"a value that is no number", "ncols 3\nnrows two\n", "2: 'nrows' needs a number on its line"},
        {"a key given twice", "ncols 3\nNCOLS 3\n", "2: 'NCOLS' repeats what 'ncols' gave"},
        {"corner and centre", "ncols 3\nxllcorner 0\nxllcenter 0\n", "3: 'xllcenter' repeats what 'xllcorner' gave"},
        {"no nrows", "ncols 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n" + data, "5: the header lacks nrows"},
        {"no cell size", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\n" + data, "5: the header lacks cellsize (or dx and dy)"},
        {"dx without dy", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ndx 1\n" + data, "6: the header lacks cellsize (or dx and dy)"},
        {"no yllcorner", "ncols 3\nnrows 2\nxllcorner 0\ncellsize 1\n" + data, "5: the header lacks yllcorner or yllcenter"},
        {"cellsize and dx", std::string(kHeader) + "dx 1\ndy 1\n" + data, "8: the header gives both cellsize and dx/dy"},
        {"a fractional ncols", "ncols 2.5\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n" + data,
         "6: 'ncols' must be a whole number above 0"},
        {"nrows 0", "ncols 3\nNROWS 0\nxllcorner 0\nyllcorner 0\ncellsize 1\n" + data, "6: 'NROWS' must be a whole number above 0"},
        {"a cell size of 0", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 0\n" + data, "6: the cell size must be above 0"},
        {"an empty file", "", "1: the header lacks ncols"},
        {"a word among the values", std::string(kHeader) + "1 2 3\n4 x 6\n", "7: 'x' is not a number"},
        {"a decimal comma", std::string(kHeader) + "1 2 3\n4 5,5 6\n", "7: '5,5' is not a number"},
        {"nan", std::string(kHeader) + "1 nan 3\n4 5 6\n", "6: 'nan' is not a number"},
        {"-inf", std::string(kHeader) + "1 2 3\n-inf 5 6\n", "7: '-inf' is not a number"},
        {"out of range", std::string(kHeader) + "1 2 3\n4 5 1e999\n", "7: '1e999' is not a number"},
        {"a value short", std::string(kHeader) + "1 2 3\r\n4 5\r\n", "7: the grid ends after 5 of 6 values"},
        {"no values", std::string(kHeader), "5: the grid ends after 0 of 6 values"},
        {"a value more", std::string(kHeader) + "1 2 3\n4 5 6\n\n7\n", "9: the grid holds more than its 6 values"},
        {"a second grid after it", std::string(kHeader) + data + kHeader, "8: the grid holds more than its 6 values"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("bad.asc", row.text);
        EXPECT_EQ(RefusalOf(path), "ASCII grid " + path + ", line " + row.says);
    }
}

// A number longer than any a grid holds is refused as a number, wherever the read's chunks end.
TEST(AsciiGridFile, LongWordsAndWordsAcrossChunks)
{
    TempDir dir;
    std::string text = "ncols 1\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    // The second value straddles the end of the first megabyte read after the header.
    text += "1" + std::string((1 << 20) - 4, ' ') + "\n12.25\n";
    const auto grid = OpenAsciiGridFile(dir.Write("chunks.asc", text));
    ExpectSamples(AllSamples(*grid), {1, 12.25});

    // The header with one column and one row; characters set one by one, as gcc 12 at -O3 warns
    // falsely (-Wrestrict) about replace() on a copy.
    std::string longer = kHeader;
    longer[6] = '1';
    longer[14] = '1';
    longer += std::string(5000, '7');
    const std::string path = dir.Write("long.asc", longer);
    const std::string message = RefusalOf(path);
    EXPECT_EQ(message.substr(0, message.find('\'')), "ASCII grid " + path + ", line 6: ");
    EXPECT_NE(message.find("' is not a number"), std::string::npos);
}
