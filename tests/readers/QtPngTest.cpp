#include "readers/QtPng.h"

#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr const char* kNotValid = "PNG image is not valid";

std::string WritePng(const TempDir& dir, const std::string& name, const QImage& image)
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << name;
    return path;
}

void PutBigEndian32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

std::uint32_t Crc32(const Bytes& bytes, std::size_t from)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void PutChunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBigEndian32(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian32(png, Crc32(png, start));
}

// A PNG written here, for the kinds Qt cannot write itself: rows holds each row's bytes as
// the file stores them, before filtering; a non-empty transparency becomes a tRNS chunk.
Bytes PngFromRows(int width, int height, int bitDepth, int colourType, const QByteArray& rows,
                  const Bytes& transparency = {})
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBigEndian32(ihdr, std::uint32_t(width));
    PutBigEndian32(ihdr, std::uint32_t(height));
    ihdr.insert(ihdr.end(), {std::uint8_t(bitDepth), std::uint8_t(colourType), 0, 0, 0});
    PutChunk(png, "IHDR", ihdr);
    if (!transparency.empty())
        PutChunk(png, "tRNS", transparency);
    QByteArray filtered;
    const qsizetype perRow = rows.size() / height;
    filtered.reserve(rows.size() + height);
    for (int y = 0; y < height; ++y) {
        filtered.append('\0'); // filter: none
        filtered.append(rows.constData() + y * perRow, perRow);
    }
    const QByteArray compressed = qCompress(filtered).mid(4); // a zlib stream after Qt's length prefix
    PutChunk(png, "IDAT", Bytes(compressed.begin(), compressed.end()));
    PutChunk(png, "IEND", {});
    return png;
}

// A PNG of 16-bit samples: samples holds the channel values of every row in file order (grey,
// or grey and alpha, or red, green and blue).
Bytes Png16(int width, int height, int colourType, const std::vector<std::uint16_t>& samples,
            const Bytes& transparency = {})
{
    QByteArray rows;
    for (const std::uint16_t s : samples) {
        rows.append(char(s >> 8));
        rows.append(char(s & 0xFF));
    }
    return PngFromRows(width, height, 16, colourType, rows, transparency);
}

// The levels of a 2 x 2 picture as the stretch shows them: targets below 128 take source 0.
std::array<int, 4> Quadrants(const Image& height)
{
    return {Level(height, 0, 0), Level(height, 200, 0), Level(height, 0, 200), Level(height, 256, 256)};
}

QImage TwoByTwo(QImage::Format format, const std::array<QRgb, 4>& colours)
{
    QImage image(2, 2, format);
    for (int i = 0; i < 4; ++i)
        image.setPixel(i % 2, i / 2, colours[std::size_t(i)]);
    return image;
}

QImage Grey16(int width, int height, const std::function<std::uint16_t(int, int)>& sample)
{
    QImage image(width, height, QImage::Format_Grayscale16);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = sample(x, y);
    }
    return image;
}

} // namespace

TEST(LoadPngFile, EveryKindOfPictureByHand)
{
    TempDir dir;
    QImage grey8(2, 2, QImage::Format_Grayscale8);
    const std::array<std::uint8_t, 4> greys = {0, 77, 200, 255};
    for (int i = 0; i < 4; ++i)
        grey8.scanLine(i / 2)[i % 2] = greys[std::size_t(i)];
    QImage palette(2, 2, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
    for (int i = 0; i < 4; ++i)
        palette.setPixel(i % 2, i / 2, uint(i));
    const std::array<QRgb, 4> colours = {qRgb(100, 150, 200), qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 0, 0)};
    const std::array<QRgb, 4> translucent = {qRgba(100, 150, 200, 0), qRgba(10, 20, 30, 128),
                                             qRgba(200, 100, 50, 255), qRgba(0, 0, 0, 10)};
    // 0x12FF and 0xFE80 would round up to 0x13 and 0xFF; their high bytes are 0x12 and 0xFE.
    const std::array<std::uint16_t, 4> samples = {0x0000, 0x12FF, 0xFE80, 0xFFFF};
    const QImage grey16 = Grey16(2, 2, [&](int x, int y) { return samples[std::size_t(y * 2 + x)]; });

    struct Row {
        const char* what;
        std::string path;
        std::array<int, 4> levels;
    };
    const Row rows[] = {
        {"8-bit grey keeps its levels", WritePng(dir, "grey8.png", grey8), {0, 77, 200, 255}},
        {"palette: red, green, blue, white", WritePng(dir, "palette.png", palette), {82, 133, 41, 255}},
        // 32 + 78 + 32; 3.2 + 10.4 + 4.8 = 18.4; 64 + 52 + 8; 0.
        {"RGB", WritePng(dir, "rgb.png", TwoByTwo(QImage::Format_RGB32, colours)), {142, 18, 124, 0}},
        {"RGBA: alpha plays no part", WritePng(dir, "rgba.png", TwoByTwo(QImage::Format_ARGB32, translucent)),
         {142, 18, 124, 0}},
        {"16-bit grey: the high byte", WritePng(dir, "grey16.png", grey16), {0x00, 0x12, 0xFE, 0xFF}},
        {"16-bit grey with alpha: the high byte",
         dir.Write("greyalpha16.png", Png16(2, 2, 4, {0x0000, 0xFFFF, 0x12FF, 0x0000, 0xFE80, 0x8000, 0xFFFF, 0x1234})),
         {0x00, 0x12, 0xFE, 0xFF}},
        // High bytes (100, 150, 200) give 142; rounded bytes (101, 151, 201) would give 143.
        {"16-bit RGB: high bytes, then the colour rule",
         dir.Write("rgb16.png", Png16(2, 2, 2, {0x64FF, 0x96FF, 0xC8FF, 0x0AFF, 0x14FF, 0x1EFF,
                                                0xC880, 0x6480, 0x3280, 0x0000, 0x0000, 0x0000})),
         {142, 18, 124, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        const TTerrainHeader header = ws.Header;
        LoadPngFile(ws, row.path);
        EXPECT_EQ(Quadrants(ws.bmpHeight), row.levels);
        EXPECT_EQ(ws.Header, header) << "a PNG leaves the header alone";
    }
}

// A tRNS chunk names one grey or colour as transparent. Alpha plays no part in a level, so that
// pixel keeps its own level and every other pixel too.
TEST(LoadPngFile, TransparentColourPlaysNoPart)
{
    TempDir dir;
    struct Row {
        const char* what;
        Bytes png;
        std::array<int, 4> levels;
    };
    const Row rows[] = {
        {"8-bit grey, grey 77 transparent",
         PngFromRows(2, 2, 8, 0, QByteArray("\x00\x4D\xC8\xFF", 4), {0, 77}), {0, 77, 200, 255}},
        {"16-bit grey, 0x12FF transparent",
         Png16(2, 2, 0, {0x0000, 0x12FF, 0xFE80, 0xFFFF}, {0x12, 0xFF}), {0x00, 0x12, 0xFE, 0xFF}},
        // As the 16-bit RGB picture by hand, with its first colour transparent.
        {"16-bit RGB, the first colour transparent",
         Png16(2, 2, 2, {0x64FF, 0x96FF, 0xC8FF, 0x0AFF, 0x14FF, 0x1EFF, 0xC880, 0x6480, 0x3280, 0x0000, 0x0000, 0x0000},
               {0x64, 0xFF, 0x96, 0xFF, 0xC8, 0xFF}),
         {142, 18, 124, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        EXPECT_NO_THROW(LoadPngFile(ws, dir.Write("transparent.png", row.png)));
        EXPECT_EQ(Quadrants(ws.bmpHeight), row.levels);
    }
}

TEST(LoadPngFile, SeventeenColumnsStretchAsTheOtherReadersDo)
{
    // 17 x 1, 16-bit: sample x has high byte 10 x. Target 0 takes column 0, target 128 column 8
    // (257 · 17 / 514 = 8.5), target 256 column 16 (513 · 17 / 514 = 16.97).
    TempDir dir;
    Workspace ws;
    LoadPngFile(ws, WritePng(dir, "row.png", Grey16(17, 1, [](int x, int) { return std::uint16_t(10 * x << 8 | 0x7F); })));
    EXPECT_EQ(Level(ws.bmpHeight, 0, 0), 0);
    EXPECT_EQ(Level(ws.bmpHeight, 128, 256), 80);
    EXPECT_EQ(Level(ws.bmpHeight, 256, 100), 160);
    EXPECT_EQ(Level(ws.bmpHeight, 14, 0), 0);  // 29 · 17 / 514 = 0.96
    EXPECT_EQ(Level(ws.bmpHeight, 15, 0), 10); // 31 · 17 / 514 = 1.03
}

TEST(LoadPngFile, RefusalsKeepTheWorkspace)
{
    TempDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    const std::string goodPath = WritePng(dir, "good.png", picture);
    Bytes good;
    {
        std::ifstream in(goodPath, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    Bytes cut = good;
    cut.resize(cut.size() - 20); // into the pixel data
    Bytes wide = good;
    Put32(wide, 16, 0); // width 16385, big-endian
    wide[18] = 0x40;
    wide[19] = 0x01;
    Bytes huge = good;
    for (std::size_t i : {16u, 20u}) { // 20000 x 20000
        huge[i] = 0;
        huge[i + 1] = 0;
        huge[i + 2] = 0x4E;
        huge[i + 3] = 0x20;
    }
    Bytes badCrc = good;
    badCrc[30] ^= 0xFF; // the CRC of the header chunk

    struct Row {
        const char* what;
        std::string path;
        std::string message;
    };
    const Row rows[] = {
        {"no such file", dir.file("missing.png"), "Cannot open file " + dir.file("missing.png") + ": No such file or directory"},
        {"empty", dir.Write("empty.png", {}), kNotValid},
        {"the signature alone", dir.Write("sig.png", Bytes(good.begin(), good.begin() + 8)), kNotValid},
        {"text", dir.Write("text.png", Bytes(200, 'x')), kNotValid},
        {"a bitmap named .png", dir.Write("bitmap.png", [] {
             Bytes b;
             PutText(b, 0, "BM");
             b.resize(80, 0);
             return b;
         }()), kNotValid},
        {"cut short", dir.Write("cut.png", cut), kNotValid},
        {"a broken header checksum", dir.Write("crc.png", badCrc), kNotValid},
        {"16385 wide", dir.Write("wide.png", wide), "PNG image " + dir.file("wide.png") + " is too large (16385 x 8)"},
        {"20000 x 20000", dir.Write("huge.png", huge),
         "PNG image " + dir.file("huge.png") + " is too large (20000 x 20000)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        EXPECT_EQ(ErrorMessage([&] { LoadPngFile(ws, row.path); }), row.message);
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}

// 16384 x 8200 grey at 2 bits a pixel is 34 MB of pixels in the file; Qt decodes it to one
// byte a pixel, 134 MB, above its default allocation limit of 128 MiB.
TEST(LoadPngFile, LargePictureBelowTheSideLimitOpens)
{
    constexpr int kWidth = 16384, kHeight = 8200, kRowBytes = kWidth / 4;
    QByteArray row(kRowBytes, char(0x55));                 // grey 1 of 3: 85
    row.replace(kRowBytes / 2, kRowBytes / 2, QByteArray(kRowBytes / 2, char(0xAA))); // grey 2 of 3: 170
    QByteArray rows;
    rows.reserve(qsizetype(kRowBytes) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows.append(row);
    TempDir dir;
    const std::string path = dir.Write("large.png", PngFromRows(kWidth, kHeight, 2, 0, rows));
    rows.clear();
    Workspace ws;
    LoadPngFile(ws, path);
    EXPECT_EQ(Level(ws.bmpHeight, 127, 0), 85);
    EXPECT_EQ(Level(ws.bmpHeight, 128, 256), 170);
}
