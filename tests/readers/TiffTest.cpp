/*
 * Writes small TIFF files with chosen layouts and sample values, opens them again and compares
 * what the reader gives back with values known beforehand. Each test is a table of rows: a layout
 * goes to WriteTiff together with a function giving the sample at a column and row, and the
 * resulting file is then read or refused. Accepted files are checked as a field of doubles, and
 * the hand-worked ones also as map levels from 0 to 255. Refused files are checked by the text of
 * their message. The rows of a table share one temporary directory and write the same file name
 * again on each pass.
 */
#include "readers/MapFormat.h"
#include "readers/Tiff.h"

#include "GridSamples.h"
#include "support/ReaderFixtures.h"
#include "support/TiffFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace velmora;
using namespace velmora::test;

namespace {

// Stands for no-data in the expected fields, and is also written as a sample in one float row. NaN
// is unequal even to itself, so a plain == on two fields would fail wherever it occurs.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A 3 x 2 image of these samples, top row first.
std::function<double(std::uint32_t, std::uint32_t, int)> Samples(std::vector<double> values, std::uint32_t width = 3)
{
    // The list is captured by copy, so the function stays valid after the caller's vector is gone.
    // The width must equal the layout's: with width 3, column 1 of row 1 is values[4].
    return [values, width](std::uint32_t x, std::uint32_t y, int) { return values[y * width + x]; };
}

} // namespace

// Checks each file twice, once through the grid from OpenTiffFile and once through the map that
// ExpectMap loads from the same path, so a fault in scaling to levels shows apart from a fault in
// decoding.
TEST(TiffFile, SmallImagesByHand)
{
    struct Row {
        const char* what;
        TiffLayout layout;
        std::vector<double> samples;
        // What the grid must return, in the order of samples: the file's own values, unscaled,
        // with NaN where a sample is no-data.
        std::vector<double> field;
        std::vector<MapPixel> pixels; // map columns 0..85 take column 0, 86..170 column 1; rows 0..127 the top row
        // Codes rows give the highest code the type can hold and leave the last two numbers 0;
        // Heights rows leave the code 0 and give the lowest and highest height, with no-data left
        // out of both.
        MapLevels levels;
        const char* sampleType;
    };
    // Heights become floor(256 × (height - lowest) / (highest - lowest)), held to 255: over
    // -100..300, 0 gives 64, while 300 gives 256 and so 255. When all heights are equal the range
    // is zero and the level is 128. The signed 32-bit row spans 4000000000, more than a 32-bit int
    // can hold, so the difference needs a wider type.
    const Row rows[] = {
        {"unsigned 8-bit codes: the level is the code", {.width = 3, .height = 2}, {0, 77, 255, 1, 2, 3},
         {0, 77, 255, 1, 2, 3}, {{0, 0, 0}, {86, 0, 77}, {256, 0, 255}, {0, 128, 1}},
         {SampleScale::Codes, 255, 0, 0}, "unsigned 8-bit"},
        {"unsigned 16-bit codes, big-endian file: the high byte",
         {.width = 3, .height = 2, .bits = 16, .bigEndian = true}, {0x12FF, 0xFF00, 0x00FF, 0, 0, 65535},
         {0x12FF, 0xFF00, 0x00FF, 0, 0, 65535}, {{0, 0, 0x12}, {86, 0, 0xFF}, {256, 0, 0}, {256, 256, 255}},
         {SampleScale::Codes, 65535, 0, 0}, "unsigned 16-bit"},
        // Codes with a no-data value: those samples are level 0 and no-data in the field.
        {"unsigned 8-bit with no-data 7", {.width = 3, .height = 2, .noData = "7"}, {7, 200, 100, 7, 7, 7},
         {kNan, 200, 100, kNan, kNan, kNan}, {{0, 0, 0}, {86, 0, 200}, {256, 0, 100}},
         {SampleScale::Codes, 255, 0, 0}, "unsigned 8-bit"},
        // A no-data value no 16-bit code can hold changes nothing.
        {"unsigned 16-bit with an impossible no-data value",
         {.width = 3, .height = 2, .bits = 16, .noData = "-3.4028234663852886e+38"}, {0, 256, 512, 0, 0, 0},
         {0, 256, 512, 0, 0, 0}, {{0, 0, 0}, {86, 0, 1}, {256, 0, 2}}, {SampleScale::Codes, 65535, 0, 0},
         "unsigned 16-bit"},
        // Heights stretched over -100..300 (-32768 is no-data): 100 is floor(256 × 200 / 400) = 128.
        {"signed 16-bit heights, two rows a strip, no-data -32768",
         {.width = 3, .height = 2, .bits = 16, .format = SAMPLEFORMAT_INT, .rowsPerStrip = 2, .noData = "-32768"},
         {100, -32768, -100, 300, 0, -32768}, {100, kNan, -100, 300, 0, kNan},
         {{0, 0, 128}, {86, 0, 0}, {256, 0, 0}, {0, 128, 255}, {86, 128, 64}}, {SampleScale::Heights, 0, -100, 300},
         "signed 16-bit"},
        {"signed 32-bit heights, big-endian, deflate",
         {.width = 3, .height = 2, .bits = 32, .format = SAMPLEFORMAT_INT, .compression = COMPRESSION_ADOBE_DEFLATE,
          .predictor = PREDICTOR_HORIZONTAL, .bigEndian = true},
         {-2000000000, 0, 2000000000, 1, 1, 1}, {-2000000000, 0, 2000000000, 1, 1, 1},
         {{0, 0, 0}, {86, 0, 128}, {256, 0, 255}}, {SampleScale::Heights, 0, -2000000000, 2000000000}, "signed 32-bit"},
        // Float: NaN and an infinity are no-data, and so is the no-data value (written with more digits).
        {"32-bit float heights, LZW with the float predictor",
         {.width = 3, .height = 2, .bits = 32, .format = SAMPLEFORMAT_IEEEFP, .rowsPerStrip = 2,
          .compression = COMPRESSION_LZW, .predictor = PREDICTOR_FLOATINGPOINT, .noData = "-999999.000"},
         {0.5, kNan, std::numeric_limits<double>::infinity(), -999999, 1.5, 1.0},
         {0.5, kNan, kNan, kNan, 1.5, 1.0}, {{0, 0, 0}, {86, 0, 0}, {86, 128, 255}, {256, 256, 128}},
         {SampleScale::Heights, 0, 0.5, 1.5}, "32-bit float"},
        {"32-bit float, all one height", {.width = 3, .height = 2, .bits = 32, .format = SAMPLEFORMAT_IEEEFP},
         std::vector<double>(6, -4.25), std::vector<double>(6, -4.25), {{0, 0, 128}, {256, 256, 128}},
         {SampleScale::Heights, 0, -4.25, -4.25}, "32-bit float"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.file("map.tif");
        WriteTiff(path, row.layout, Samples(row.samples));
        const auto grid = OpenTiffFile(path);
        EXPECT_EQ(grid->facts().sampleType, row.sampleType);
        ExpectSamples(AllSamples(*grid), row.field);

        const std::optional<MapLevels> levels = ExpectMap(path, row.pixels, TTerrainHeader{1, 3, 2, 32, 0});
        // An empty optional is unequal to any MapLevels, so a map that comes back without levels
        // fails here too.
        EXPECT_EQ(levels, row.levels);
    }
}

// Tiles of 16 x 16 over a 40 x 35 image (the last column and row of tiles run past its edges),
// compressed or not, give the same samples as strips of any height.
TEST(TiffFile, TilesAndStripsGiveTheSameSamples)
{
    // Rows stay below 100, so no two pixels share a value and a misplaced tile or strip shows.
    // Values run from -1000.5 to 2933.5 in steps a 32-bit float holds exactly, so no tolerance is
    // needed for rounding.
    auto sample = [](std::uint32_t x, std::uint32_t y, int) { return double(x * 100 + y) - 1000.5; };
    std::vector<double> expected;
    for (std::uint32_t y = 0; y < 35; ++y)
        for (std::uint32_t x = 0; x < 40; ++x)
            expected.push_back(sample(x, y, 0));
    struct Row {
        const char* what;
        TiffLayout layout;
    };
    const TiffLayout base{.width = 40, .height = 35, .bits = 32, .format = SAMPLEFORMAT_IEEEFP};
    // Changes a copy, so one row's settings don't leak into the next.
    auto with = [&](auto change) {
        TiffLayout s = base;
        change(s);
        return s;
    };
    // Tiles of 16 cover 48 x 48 pixels, which leaves 8 columns and 13 rows of padding that must
    // not reach the samples. Strips of 8 end with one of only 3 rows, since 35 is 4 × 8 + 3.
    const Row rows[] = {
        {"one row a strip", base},
        {"all rows one strip", with([](TiffLayout& s) { s.rowsPerStrip = 35; })},
        {"strips of 8, LZW", with([](TiffLayout& s) { s.rowsPerStrip = 8; s.compression = COMPRESSION_LZW; })},
        {"tiles", with([](TiffLayout& s) { s.tileWidth = s.tileHeight = 16; })},
        {"tiles, deflate, big-endian",
         with([](TiffLayout& s) { s.tileWidth = s.tileHeight = 16; s.compression = COMPRESSION_ADOBE_DEFLATE; s.bigEndian = true; })},
        {"tiles of 32 x 16, packbits",
         with([](TiffLayout& s) { s.tileWidth = 32; s.tileHeight = 16; s.compression = COMPRESSION_PACKBITS; })},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.file("map.tiff");
        WriteTiff(path, row.layout, sample);
        ExpectSamples(AllSamples(*OpenTiffFile(path)), expected);
        // Only some rows, as the map asks for them.
        const auto grid = OpenTiffFile(path);
        // Rows 15 and 16 lie on either side of a tile edge, and of a strip edge for strips of 8;
        // 34 is the last image row, inside a partly filled tile. The gaps make the reader skip
        // whole strips.
        const std::vector<int> some{0, 15, 16, 17, 34};
        std::vector<int> seen;
        grid->Read(some, [&](int y, std::span<const double> samples) {
            seen.push_back(y);
            // Column 39 is the last real one; in the tiled files padding follows it directly.
            EXPECT_EQ(samples[39], sample(39, std::uint32_t(y), 0));
        });
        // Each row asked for must arrive once, in the order asked.
        EXPECT_EQ(seen, some);
    }
}

TEST(TiffFile, OtherLayoutsAreRefusedNamingWhatTheyHold)
{
    // No sample here exceeds 8 (3 + 3 + 2), so the values fit the 8-bit types, and the 1 x 1 image
    // of the 1-bit row holds just 0. The refusals therefore come from the layout, not the values.
    auto ramp = [](std::uint32_t x, std::uint32_t y, int s) { return double((x + y + std::uint32_t(s)) % 200); };
    const std::string oneSample = "; heights are read from 8- or 16-bit unsigned, 16- or 32-bit signed or 32-bit float ones";
    struct Row {
        const char* what;
        TiffLayout layout;
        std::string says; // after "TIFF file <path> "
    };
    // Layouts that name no bits or format are 8-bit unsigned. The palette row is thus one 8-bit
    // sample per pixel, refused for its colour interpretation alone.
    const Row rows[] = {
        {"RGB", {.width = 4, .height = 4, .samples = 3, .photometric = PHOTOMETRIC_RGB},
         "holds 3 samples per pixel (RGB colour); heights are read from one sample per pixel"},
        {"RGB in planes", {.width = 4, .height = 4, .samples = 3, .photometric = PHOTOMETRIC_RGB, .planar = PLANARCONFIG_SEPARATE},
         "holds 3 samples per pixel in separate planes (RGB colour); heights are read from one sample per pixel"},
        {"grey and alpha", {.width = 4, .height = 4, .samples = 2},
         "holds 2 samples per pixel (photometric interpretation 1); heights are read from one sample per pixel"},
        {"a palette", {.width = 4, .height = 4, .photometric = PHOTOMETRIC_PALETTE},
         "holds palette colour; heights are read from grey samples"},
        {"64-bit float", {.width = 4, .height = 4, .bits = 64, .format = SAMPLEFORMAT_IEEEFP}, "holds 64-bit float samples" + oneSample},
        {"32-bit unsigned", {.width = 4, .height = 4, .bits = 32}, "holds unsigned 32-bit samples" + oneSample},
        {"8-bit signed", {.width = 4, .height = 4, .format = SAMPLEFORMAT_INT}, "holds signed 8-bit samples" + oneSample},
        {"16-bit float", {.width = 4, .height = 4, .bits = 16, .format = SAMPLEFORMAT_IEEEFP}, "holds 16-bit float samples" + oneSample},
        {"1 bit", {.width = 1, .height = 1, .bits = 1}, "holds unsigned 1-bit samples" + oneSample},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.file("bad.tif");
        WriteTiff(path, row.layout, ramp);
        // The whole message is compared, so rewording a refusal in the reader means changing this
        // table as well.
        EXPECT_EQ(RefusalOf(path), "TIFF file " + path + " " + row.says);
    }
}

// What libtiff itself rejects becomes our message with its reason, and nothing reaches the
// terminal; a file cut short is found while its rows are read and still changes nothing.
TEST(TiffFile, BrokenFilesAreRefusedQuietly)
{
    TempDir dir;
    const std::string whole = dir.file("whole.tif");
    // The largest sample is 63 × 63 = 3969, within signed 16 bits, and 64 rows at 8 a strip make
    // eight compressed strips.
    WriteTiff(whole, {.width = 64, .height = 64, .bits = 16, .format = SAMPLEFORMAT_INT, .rowsPerStrip = 8,
                      .compression = COMPRESSION_LZW},
              [](std::uint32_t x, std::uint32_t y, int) { return double(x * y); });
    const std::string bytes = ReadFileBytes(whole);
    struct Row {
        const char* what;
        std::string bytes;
        std::string says;
    };
    // The first three fail on opening, the last on reading. Its zeros keep the file's length, so
    // the directory stays at the offset the header gives and the file still opens. The subtraction
    // needs at least 400 bytes, or the unsigned size would wrap round.
    const Row rows[] = {
        {"empty", "", " is not a TIFF image it can read: "},
        {"not a TIFF", "P5 1 1 255\n\x07", " is not a TIFF image it can read: "},
        {"a TIFF header only", bytes.substr(0, 8), " is not a TIFF image it can read: "},
        // libtiff writes the strips first and the directory last: cutting strips out of the middle.
        {"strips missing", bytes.substr(0, 200) + std::string(bytes.size() - 400, '\0') + bytes.substr(bytes.size() - 200),
         " could not be read: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("broken.tif", row.bytes);
        const std::string message = RefusalOf(path);
        // Only the start is compared, because the rest is libtiff's own wording. A message shorter
        // than that start makes substr return less, which fails the comparison without throwing.
        EXPECT_EQ(message.substr(0, ("TIFF file " + path + row.says).size()), "TIFF file " + path + row.says) << message;
        EXPECT_GT(message.size(), ("TIFF file " + path + row.says).size()) << "libtiff's reason follows";
    }
}
