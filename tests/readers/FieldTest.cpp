// Every reader's height field against the samples of small files worked by hand, and the
// budget's thinning on a large sparse file.
#include "readers/BinaryFile.h"
#include "readers/Bitmap.h"
#include "readers/MapFormat.h"
#include "readers/Png.h"
#include "readers/Terragen.h"

#include "OpenedField.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

void PutFloat(Bytes& b, std::size_t pos, float v)
{
    Put32(b, pos, std::bit_cast<std::uint32_t>(v));
}

// A 3 x 2 Terragen file: file row 0 (the bottom of the map) holds -32768, -1, 7, row 1 holds
// 100, 32767, -300. ALTW bits 0xFF38 / 0xFF9C (-200 / -100 signed).
Bytes SmallTerrain(bool withScal)
{
    Bytes b;
    PutText(b, 0, "TERRAGENTERRAIN ");
    PutText(b, 16, "XPTS");
    Put16(b, 20, 3);
    PutText(b, 24, "YPTS");
    Put16(b, 28, 2);
    if (withScal) {
        PutText(b, 32, "SCAL");
        PutFloat(b, 36, 12.5f);
        PutFloat(b, 40, 7.25f);
        PutFloat(b, 44, 19.53125f);
    } else {
        PutText(b, 32, "XXXX");
        b.resize(48);
    }
    PutText(b, 48, "ALTW");
    Put16(b, 52, 0xFF38);
    Put16(b, 54, 0xFF9C);
    const int samples[] = {-32768, -1, 7, 100, 32767, -300};
    for (int i = 0; i < 6; ++i)
        Put16(b, 56 + 2 * std::size_t(i), samples[i]);
    PutText(b, b.size(), "EOF ");
    return b;
}

std::vector<std::vector<int>> ValuesOf(const HeightField& field)
{
    std::vector<std::vector<int>> rows(std::size_t(field.height()));
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            rows[std::size_t(y)].push_back(field.Value(x, y));
    return rows;
}

} // namespace

TEST(TerrainField, SamplesFlippedToTheMapAndScalAsStated)
{
    const TempDir dir("field");
    for (const bool withScal : {true, false}) {
        SCOPED_TRACE(withScal ? "with SCAL" : "without SCAL");
        Workspace ws;
        const HeightField field = FieldOf(dir.Write("small.ter", SmallTerrain(withScal)), ws);
        EXPECT_EQ(field.type(), SampleType::Int16);
        EXPECT_EQ(field.step(), 1);
        EXPECT_EQ(ValuesOf(field), (std::vector<std::vector<int>>{{100, 32767, -300}, {-32768, -1, 7}}));
        // The header keeps the unsigned reading of the ALTW bits.
        EXPECT_EQ(ws.Header.HeightScale, 0xFF38);
        EXPECT_EQ(ws.Header.BaseHeight, 0xFF9C);
        if (withScal)
            EXPECT_EQ(ws.Scal, (std::array<float, 3>{12.5f, 7.25f, 19.53125f}));
        else
            EXPECT_FALSE(ws.Scal);
    }
}

TEST(TerrainField, ScalCutShortByTheFileStatesNothing)
{
    const TempDir dir("field");
    Bytes b(124, 0);
    PutText(b, 0, "TERRAGENTERRAIN ");
    PutText(b, 116, "SCAL");
    PutFloat(b, 120, 5.0f);
    BinaryFile file(dir.Write("cut.ter", b));
    EXPECT_FALSE(ReadTerrainScal(file));
    PutFloat(b, 124, 6.0f);
    PutFloat(b, 128, 7.0f); // values past the 128-byte block come from the file
    BinaryFile whole(dir.Write("whole.ter", b));
    EXPECT_EQ(ReadTerrainScal(whole), (std::array<float, 3>{5, 6, 7}));
}

TEST(GridFields, EachFormatsFieldEqualsItsSamples)
{
    const TempDir dir("field");
    // .r16: 3 x 3 unsigned little-endian, top row first.
    Bytes r16;
    const int r16Samples[] = {0, 1, 65535, 256, 257, 40000, 9, 8, 7};
    for (int i = 0; i < 9; ++i)
        Put16(r16, 2 * std::size_t(i), r16Samples[i]);
    Workspace ws;
    HeightField field = FieldOf(dir.Write("small.r16", r16), ws);
    EXPECT_EQ(field.type(), SampleType::UInt16);
    EXPECT_EQ(ValuesOf(field), (std::vector<std::vector<int>>{{0, 1, 65535}, {256, 257, 40000}, {9, 8, 7}}));

    // Raw: 257 x 257 bytes, as they are.
    Bytes raw(257 * 257 + 10);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = std::uint8_t(i * 7);
    field = FieldOf(dir.Write("map.raw", raw), ws);
    EXPECT_EQ(field.type(), SampleType::UInt8);
    ASSERT_EQ(field.width(), 257);
    EXPECT_EQ(field.Value(0, 0), 0);
    EXPECT_EQ(field.Value(3, 1), std::uint8_t((257 + 3) * 7));
    EXPECT_EQ(field.Value(256, 256), std::uint8_t((257 * 257 - 1) * 7));
}

TEST(PictureFields, GreyLevelsAndSixteenBitSamples)
{
    const TempDir dir("field");
    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(255, 0, 0)); // pure red is level 82
    colour.setPixel(1, 0, qRgb(0, 0, 255)); // pure blue 41
    const std::string bmp = dir.file("colour.bmp");
    ASSERT_TRUE(colour.save(QString::fromStdString(bmp), "BMP"));
    Workspace ws;
    HeightField field = FieldOf(bmp, ws);
    EXPECT_EQ(field.type(), SampleType::UInt8);
    EXPECT_EQ(ValuesOf(field), (std::vector<std::vector<int>>{{82, 41}}));

    QImage grey16(2, 2, QImage::Format_Grayscale16);
    const quint16 samples[2][2] = {{0, 65535}, {258, 40000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<quint16*>(grey16.scanLine(y))[x] = samples[y][x];
    const std::string png = dir.file("grey16.png");
    ASSERT_TRUE(grey16.save(QString::fromStdString(png), "PNG"));
    field = FieldOf(png, ws);
    EXPECT_EQ(field.type(), SampleType::UInt16);
    EXPECT_EQ(ValuesOf(field), (std::vector<std::vector<int>>{{0, 65535}, {258, 40000}}));

    const std::string png8 = dir.file("colour.png");
    ASSERT_TRUE(colour.save(QString::fromStdString(png8), "PNG"));
    field = FieldOf(png8, ws);
    EXPECT_EQ(field.type(), SampleType::UInt8);
    EXPECT_EQ(ValuesOf(field), (std::vector<std::vector<int>>{{82, 41}}));
}

// 16385² samples would be 512 MiB; the field keeps every 2nd sample of every 2nd row, 8193².
// Sparse files with whole rows written at both ends, so the first and last rows read, and the
// rows either side of them, are checked sample by sample, whichever row the file holds first; an
// odd row of 16383 samples keeps 8192, a whole number of the reader's blocks of eight.
TEST(GridFields, LargeSparseFileKeepsEveryKthSampleWithinTheBudget)
{
    const auto bitsAt = [](int column, int fileRow) { return std::uint16_t((column * 7 + fileRow * 13) % 65521); };
    struct Case {
        const char* name;
        int n;            // samples a side
        bool bottomFirst; // Terragen's first row is the bottom of the map; .r16's the top
    };
    for (const Case& c : {Case{"huge.ter", 16385, true}, Case{"huge.r16", 16383, false}}) {
        SCOPED_TRACE(c.name);
        const int n = c.n, kept = (n + 1) / 2;
        const TempDir dir("field");
        Bytes head;
        if (c.bottomFirst) {
            PutText(head, 0, "TERRAGENTERRAIN ");
            PutText(head, 16, "XPTS");
            Put16(head, 20, n);
            PutText(head, 24, "YPTS");
            Put16(head, 28, n);
            PutText(head, 32, "ALTW");
            Put16(head, 36, 1);
            Put16(head, 38, 0);
        }
        const std::string path = dir.Write(c.name, head);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::vector<int> written{0, 1, 2, n - 3, n - 2, n - 1}; // file rows; the rest are holes
        for (const int fileRow : written) {
            Bytes row;
            for (int column = 0; column < n; ++column)
                Put16(row, 2 * std::size_t(column), bitsAt(column, fileRow));
            const off_t at = off_t(head.size() + row.size() * std::size_t(fileRow));
            ASSERT_EQ(::pwrite(fd, row.data(), row.size(), at), ssize_t(row.size()));
        }
        ::close(fd);

        Workspace ws;
        const HeightField field = FieldOf(path, ws);
        ASSERT_EQ(field.step(), 2);
        ASSERT_EQ(field.width(), kept);
        ASSERT_EQ(field.height(), kept);
        const auto expected = [&](int x, int fileRow) {
            const std::uint16_t bits = fileRow < 0 ? 0 : bitsAt(2 * x, fileRow);
            return c.bottomFirst ? int(std::int16_t(bits)) : int(bits);
        };
        for (const int y : {0, 1, 2, kept / 2, kept - 3, kept - 2, kept - 1}) {
            const int fileRow = c.bottomFirst ? n - 1 - 2 * y : 2 * y;
            const bool held = std::find(written.begin(), written.end(), fileRow) != written.end();
            int wrong = 0;
            for (int x = 0; x < field.width(); ++x)
                wrong += field.Value(x, y) != expected(x, held ? fileRow : -1);
            EXPECT_EQ(wrong, 0) << "field row " << y;
        }
    }
}

TEST(FieldLoad, CancelledBeforeTheFirstRowAndChangedFile)
{
    const TempDir dir("field");
    const std::string path = dir.Write("small.ter", SmallTerrain(true));
    Workspace ws;
    const std::shared_ptr<BinaryFile> file = Opened(ws, path);
    FieldProgress cancelled;
    cancelled.cancelled = true;
    EXPECT_THROW(LoadFieldFile(*file, TMapFormat::mfTerragen, cancelled), FieldLoadCancelled);

    // Deleted after the open: the field is still the file the map was read from.
    std::filesystem::remove(path);
    FieldProgress progress;
    EXPECT_EQ(LoadFieldFile(*file, TMapFormat::mfTerragen, progress).Value(1, 0), 32767);

    const std::string again = dir.Write("again.ter", SmallTerrain(true));
    const std::shared_ptr<BinaryFile> opened = Opened(ws, again);
    Bytes longer = SmallTerrain(true);
    longer.push_back(0);
    WriteFileBytes(again, std::string_view(reinterpret_cast<const char*>(longer.data()), longer.size()));
    EXPECT_EQ(ErrorMessage([&] { LoadFieldFile(*opened, TMapFormat::mfTerragen, progress); }),
              "File " + again + " changed while its heights were read");
}

// A file replaced by a rename after the open: the map and the field both come from the file
// that was opened, never from the one now under its name.
TEST(FieldLoad, MapAndFieldComeFromTheOpenedFileAfterARenameOverIt)
{
    const TempDir dir("field");
    const auto picture = [&](const std::string& name, const char* format, int shade) {
        QImage image(3, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, qRgb(shade + x * 20, shade + y * 40, shade));
        const std::string path = dir.file(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    };
    struct Row {
        const char* format;
        TMapFormat mapFormat;
        std::function<void(Workspace&, BinaryFile&)> loadMap;
    };
    const Row rows[] = {
        {"PNG", TMapFormat::mfPng, [](Workspace& ws, BinaryFile& file) { LoadPngFile(ws, file); }},
        {"BMP", TMapFormat::mfBitmap, [](Workspace& ws, BinaryFile& file) { LoadBitmapFile(ws, file); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        const std::string original = picture(std::string("original.") + row.format, row.format, 10);
        const std::string path = picture(std::string("map.") + row.format, row.format, 10);
        const std::string other = picture(std::string("other.") + row.format, row.format, 150);
        Workspace expected;
        const HeightField expectedField = FieldOf(original, expected);

        BinaryFile file(path);
        std::filesystem::rename(other, path);
        Workspace ws;
        row.loadMap(ws, file);
        EXPECT_EQ(ws.bmpHeight, expected.bmpHeight);
        FieldProgress progress;
        EXPECT_EQ(ValuesOf(LoadFieldFile(file, row.mapFormat, progress)), ValuesOf(expectedField));

        Workspace now;
        FieldOf(path, now); // the name holds the other picture
        EXPECT_NE(now.bmpHeight, expected.bmpHeight);
    }
}
