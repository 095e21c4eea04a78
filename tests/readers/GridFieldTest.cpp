// The height fields of the elevation formats (.hgt, .asc, TIFF, .r32, PGM): each sample at the
// file's precision with its no-data, read from the file the open read, thinned to the budget.
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"

#include "GridSamples.h"
#include "OpenedField.h"
#include "support/ReaderFixtures.h"
#include "support/TiffFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Marks no-data in the expected lists. NaN is unequal to itself, so ExpectSamples looks for it
// with isnan instead of comparing.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The cast to uint16_t before the shift takes the two's complement bits: -32768 becomes 0x80 0x00,
// 300 becomes 0x01 0x2C. Bits above the sixteenth are dropped without a check.
Bytes BigEndian16(const std::vector<int>& samples)
{
    Bytes b;
    for (const int s : samples) {
        b.push_back(std::uint8_t(std::uint16_t(s) >> 8));
        b.push_back(std::uint8_t(s & 0xFF));
    }
    return b;
}

Bytes Floats(const std::vector<float>& samples)
{
    Bytes b;
    // The offset b.size() appends each sample, and bit_cast keeps the exact pattern, so NaN and
    // infinity reach the file as they are.
    for (const float s : samples)
        Put32(b, b.size(), std::bit_cast<std::uint32_t>(s));
    return b;
}

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Nothing is put between the two parts: the header must end with its own single white-space byte,
// or the first sample would be taken for it.
Bytes WithHeader(std::string_view header, const Bytes& samples)
{
    Bytes b = Text(header);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Every kept sample, row after row, NaN where the field holds no height.
std::vector<double> FieldSamples(const HeightField& field)
{
    std::vector<double> samples;
    // Value is asked only where IsNoData says there is a height, so the lists do not depend on
    // what Value gives for a void.
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            samples.push_back(field.IsNoData(x, y) ? kNan : field.Value(x, y));
    return samples;
}

} // namespace

// Each row goes through FieldOf, which also checks the progress counts and that the field's shape
// is the map's grid. The sample type follows the file: a PGM of maxval 255 gives UInt8, one of
// maxval 1000 UInt16, and the text grid Float64.
TEST(GridFields, EachFormatKeepsItsSamplesAtTheFilesPrecision)
{
    struct Row {
        const char* name;
        Bytes bytes;
        SampleType type;
        int columns, rows;
        std::vector<double> samples; // NaN: no-data
    };
    // The float nearest 0.1 is not the double 0.1. The row expects double(f01), the stored float
    // widened without change.
    const float f01 = 0.1f;
    // No-data comes about in different ways here: -32768 in the .hgt, NaN and also infinity in the
    // .r32, and the NODATA_value the .asc declares. 258 in wide.pgm is the bytes 01 02, which
    // would read as 513 in the wrong order.
    const Row rows[] = {
        {"voids.hgt", BigEndian16({-32768, -1, 300, 32767}), SampleType::Int16, 2, 2, {kNan, -1, 300, 32767}},
        {"floats.r32", Floats({f01, std::nanf(""), -5.5f, std::numeric_limits<float>::infinity()}),
         SampleType::Float32, 2, 2, {double(f01), kNan, -5.5, kNan}},
        {"bytes.pgm", WithHeader("P5 3 1 255\n", {0, 128, 255}), SampleType::UInt8, 3, 1, {0, 128, 255}},
        {"wide.pgm", WithHeader("P5 2 1 1000\n", BigEndian16({1000, 258})), SampleType::UInt16, 2, 1, {1000, 258}},
        {"plain.pgm", Text("P2\n# comment\n2 1 65535\n65535 7\n"), SampleType::UInt16, 2, 1, {65535, 7}},
        // Decimals are kept as the double nearest the text, not rounded to a float.
        {"decimals.asc",
         Text("ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n"
              "1.25 -9999 1e3\n0.1 2 -3.000000000000001\n"),
         SampleType::Float64, 3, 2, {1.25, kNan, 1000, 0.1, 2, -3.000000000000001}},
    };
    const TempDir dir("gridfield");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Workspace ws;
        const HeightField field = FieldOf(dir.Write(row.name, row.bytes), ws);
        EXPECT_EQ(field.type(), row.type);
        // Grids this small fit the budget, so nothing is thinned and width and height below are
        // the file's own.
        EXPECT_EQ(field.step(), 1);
        EXPECT_EQ(field.width(), row.columns);
        EXPECT_EQ(field.height(), row.rows);
        ExpectSamples(FieldSamples(field), row.samples);
    }
}

// The lists differ only where the file changes a value: no-data becomes NaN, and 1e-3 comes back
// as the float nearest it.
TEST(GridFields, TiffSamplesOfEachTypeWithTheirNoData)
{
    struct Row {
        const char* what;
        TiffLayout layout;
        std::vector<double> written;
        SampleType type;
        std::vector<double> samples;
    };
    // The 16 x 16 tile is larger than its 3 x 2 picture, so the padding must be left out. 40000
    // would turn negative if read as signed, and 2000000001 has no exact float. In the float file
    // a stored NaN is no-data as well as the declared -999.
    const Row rows[] = {
        {"unsigned 8-bit", {.width = 2, .height = 2}, {0, 255, 7, 8}, SampleType::UInt8, {0, 255, 7, 8}},
        {"unsigned 16-bit, tiled", {.width = 3, .height = 2, .bits = 16, .tileWidth = 16, .tileHeight = 16},
         {0, 65535, 1, 2, 3, 40000}, SampleType::UInt16, {0, 65535, 1, 2, 3, 40000}},
        {"signed 16-bit with no-data", {.width = 3, .height = 1, .bits = 16, .format = SAMPLEFORMAT_INT, .noData = "-32768"},
         {-32768, -5, 32767}, SampleType::Int16, {kNan, -5, 32767}},
        {"signed 32-bit", {.width = 2, .height = 1, .bits = 32, .format = SAMPLEFORMAT_INT},
         {-2000000000, 2000000001}, SampleType::Int32, {-2000000000, 2000000001}},
        {"32-bit float, LZW", {.width = 2, .height = 2, .bits = 32, .format = SAMPLEFORMAT_IEEEFP,
          .compression = COMPRESSION_LZW, .noData = "-999"},
         {0.25, -999, kNan, 1e-3}, SampleType::Float32, {0.25, kNan, kNan, double(1e-3f)}},
    };
    const TempDir dir("gridfield");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.file("grid.tif");
        // The written values lie row after row: in a picture 2 wide, x 1 and y 1 take index 1 * 2
        // + 1 = 3. The third argument is not used.
        WriteTiff(path, row.layout,
                  [&](std::uint32_t x, std::uint32_t y, int) { return row.written[y * row.layout.width + x]; });
        Workspace ws;
        const HeightField field = FieldOf(path, ws);
        EXPECT_EQ(field.type(), row.type);
        ExpectSamples(FieldSamples(field), row.samples);
    }
}

// The field comes from the file the map was read from: a file put in its place by name later
// changes nothing, and one written to in place is refused.
TEST(GridFields, ReadFromTheFileTheOpenRead)
{
    const TempDir dir("gridfield");
    const std::string path = dir.Write("grid.asc", Text("ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n4 5\n"));
    Workspace ws;
    std::shared_ptr<BinaryFile> file;
    // The third argument hands back the file the map was read from, still open; the fields below
    // are read from it and not from the path.
    LoadMapFile(ws, path, &file);
    ASSERT_TRUE(file);
    const std::string other = dir.Write("other.asc", Text("ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n8 9\n"));
    // A rename moves only the name. The file already open keeps its content on a POSIX system,
    // hence 4 and 5 below and not 8 and 9.
    std::filesystem::rename(other, path);
    FieldProgress progress;
    ExpectSamples(FieldSamples(LoadFieldFile(*file, TMapFormat::mfAsciiGrid, progress)), {4, 5});

    const std::string hgt = dir.Write("tile.hgt", BigEndian16({1, 2, 3, 4}));
    std::shared_ptr<BinaryFile> tile;
    LoadMapFile(ws, hgt, &tile);
    ASSERT_TRUE(tile);
    // Nine samples are a valid 3 x 3 tile, so the refusal must come from noticing the change and
    // not from a size that is no square.
    const Bytes nine = BigEndian16({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The length is passed along because each sample here starts with a zero byte, which would end
    // a plain C string at once.
    WriteFileBytes(hgt, std::string_view(reinterpret_cast<const char*>(nine.data()), nine.size()));
    EXPECT_EQ(ErrorMessage([&] { LoadFieldFile(*tile, TMapFormat::mfHgt, progress); }),
              "File " + hgt + " changed while its heights were read");

    FieldProgress cancelled;
    // The flag is set before the load starts, so even a grid of one row has to notice it. The .asc
    // file serves here because the tile would be refused for its change.
    cancelled.cancelled = true;
    EXPECT_THROW(LoadFieldFile(*file, TMapFormat::mfAsciiGrid, cancelled), FieldLoadCancelled);
}

TEST(GridFields, LargeSparseFloatFileKeepsEveryKthSampleWithinTheBudget)
{
    // 8193² floats are 256.06 MiB: the field keeps every 2nd sample of every 2nd row, 4097².
    constexpr int n = 8193;
    const TempDir dir("gridfield");
    const std::string path = dir.file("huge.r32");
    // Without O_TRUNC each call adds its sample to what earlier calls wrote. Bytes not written are
    // a hole that reads as zero, so the large file needs little disk space. A failed ASSERT
    // returns from the lambda only, which must therefore return void.
    const auto put = [&](int column, int row, float value) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value); // little-endian on this machine
        // Sample (2, 2) is number 2 * 8193 + 2 = 16388 and starts at byte 65552.
        ASSERT_EQ(::pwrite(fd, &bits, 4, off_t(4 * (std::uint64_t(row) * n + std::uint64_t(column)))), 4);
        ::close(fd);
    };
    put(n - 1, n - 1, 1.5f);  // the last sample: the file's size; kept as (4096, 4096)
    put(8192, 0, 11.25f);     // kept column 4096
    put(3, 0, 33.0f);         // not kept
    put(2, 2, std::nanf("")); // kept (1, 1), no-data
    put(0, 4, -7.0f);         // kept row 2

    Workspace ws;
    const HeightField field = FieldOf(path, ws);
    // The grid in the workspace keeps the file's full shape; only width() and height() of the
    // field shrink with the step.
    EXPECT_EQ(ws.Grid, (FieldShape{n, n, SampleType::Float32}));
    EXPECT_EQ(field.step(), 2);
    // Columns 0, 2, ... 8192 are kept: 8192 / 2 + 1 = 4097. The field then takes about 64 MiB.
    EXPECT_EQ(field.width(), 4097);
    EXPECT_EQ(field.height(), 4097);
    EXPECT_EQ(field.Value(4096, 4096), 1.5);
    EXPECT_EQ(field.Value(4096, 0), 11.25);
    // Kept column 1 is file column 2, an unwritten zero. Any blend with the 33 in column 3 would
    // show here.
    EXPECT_EQ(field.Value(1, 0), 0);
    EXPECT_TRUE(field.IsNoData(1, 1));
    // A zero from the hole is a height like any other, not no-data.
    EXPECT_FALSE(field.IsNoData(1, 0));
    EXPECT_EQ(field.Value(0, 2), -7.0);
}
