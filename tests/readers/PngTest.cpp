#include "readers/Png.h"

#include "support/Fixtures.h"
#include "support/PngBytes.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

std::string NotValid(const std::string& path, const std::string& reason)
{
    return "PNG image " + path + " is not valid: " + reason;
}

std::string WritePng(const TempDir& dir, const std::string& name, const QImage& image)
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << name;
    return path;
}

PngByteVector ChunkBytes(const std::string& type, const PngByteVector& data)
{
    PngByteVector chunk;
    PutChunk(chunk, type, data);
    return chunk;
}

// A PNG of 16-bit samples: samples holds the channel values of every row in file order.
PngByteVector Png16(int width, int height, int colourType, const std::vector<std::uint16_t>& samples,
                    const PngByteVector& before = {})
{
    PngByteVector rows;
    for (const std::uint16_t s : samples)
        rows.insert(rows.end(), {std::uint8_t(s >> 8), std::uint8_t(s & 0xFF)});
    return PngFromRows(width, height, 16, colourType, rows, before);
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

PngByteVector FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return PngByteVector(std::istreambuf_iterator<char>(in), {});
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
        // Rows of 2-bit samples 0, 1 / 2, 3 packed from the high bit: 0b0001'0000, 0b1011'0000.
        {"2-bit grey: thirds of 255", dir.Write("grey2.png", PngFromRows(2, 2, 2, 0, {0x10, 0xB0})), {0, 85, 170, 255}},
        {"palette: red, green, blue, white", WritePng(dir, "palette.png", palette), {82, 133, 41, 255}},
        // A 1-bit palette of one entry: index 1 lies past its end and reads as black.
        {"palette index past the end", dir.Write("short.png", PngFromRows(2, 2, 1, 3, {0x00, 0x40}, ChunkBytes("PLTE", {200, 200, 200}))),
         {200, 200, 200, 0}},
        // 32 + 78 + 32; 3.2 + 10.4 + 4.8 = 18.4; 64 + 52 + 8; 0.
        {"RGB", WritePng(dir, "rgb.png", TwoByTwo(QImage::Format_RGB32, colours)), {142, 18, 124, 0}},
        {"RGBA: alpha plays no part", WritePng(dir, "rgba.png", TwoByTwo(QImage::Format_ARGB32, translucent)),
         {142, 18, 124, 0}},
        {"8-bit grey with alpha", dir.Write("greyalpha8.png", PngFromRows(2, 2, 8, 4, {0, 255, 77, 0, 200, 9, 255, 128})),
         {0, 77, 200, 255}},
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
// pixel keeps its own level and every other pixel too; a tRNS chunk the format does not allow,
// or a second one, refuses nothing.
TEST(LoadPngFile, TransparencyPlaysNoPart)
{
    TempDir dir;
    const PngByteVector twoTrns = [] {
        PngByteVector b = ChunkBytes("tRNS", {0x12, 0xFF});
        const PngByteVector second = ChunkBytes("tRNS", {0x00, 0x00});
        b.insert(b.end(), second.begin(), second.end());
        return b;
    }();
    struct Row {
        const char* what;
        PngByteVector png;
        std::array<int, 4> levels;
    };
    const Row rows[] = {
        {"8-bit grey, grey 77 transparent", PngFromRows(2, 2, 8, 0, {0x00, 0x4D, 0xC8, 0xFF}, ChunkBytes("tRNS", {0, 77})),
         {0, 77, 200, 255}},
        {"16-bit grey, 0x12FF transparent, twice", Png16(2, 2, 0, {0x0000, 0x12FF, 0xFE80, 0xFFFF}, twoTrns),
         {0x00, 0x12, 0xFE, 0xFF}},
        {"16-bit RGB, the first colour transparent",
         Png16(2, 2, 2, {0x64FF, 0x96FF, 0xC8FF, 0x0AFF, 0x14FF, 0x1EFF, 0xC880, 0x6480, 0x3280, 0x0000, 0x0000, 0x0000},
               ChunkBytes("tRNS", {0x64, 0xFF, 0x96, 0xFF, 0xC8, 0xFF})),
         {142, 18, 124, 0}},
        {"grey with alpha, which allows no tRNS", PngFromRows(2, 2, 8, 4, {0, 1, 77, 1, 200, 1, 255, 1}, ChunkBytes("tRNS", {0, 0})),
         {0, 77, 200, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        EXPECT_NO_THROW(LoadPngFile(ws, dir.Write("transparent.png", row.png)));
        EXPECT_EQ(Quadrants(ws.bmpHeight), row.levels);
    }
}

// Each tRNS chunk costs the same small step however many came before it: 200 000 of them
// (2.4 MB) open as quickly as any file of that size.
TEST(LoadPngFile, ManyTransparencyChunksOpen)
{
    PngByteVector chunks;
    const PngByteVector one = ChunkBytes("tRNS", {0, 77});
    for (int i = 0; i < 200000; ++i)
        chunks.insert(chunks.end(), one.begin(), one.end());
    TempDir dir;
    Workspace ws;
    LoadPngFile(ws, dir.Write("many.png", PngFromRows(2, 2, 8, 0, {0x00, 0x4D, 0xC8, 0xFF}, chunks)));
    EXPECT_EQ(Quadrants(ws.bmpHeight), (std::array<int, 4>{0, 77, 200, 255}));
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

// The header's 16-bit sides are the limit: 65535 columns open, and the last one is shown.
TEST(LoadPngFile, SidesUpTo65535Open)
{
    // Target column 256 shows column 513 · 65535 / 514 = 65407.5, the first of the high ones.
    PngByteVector rows(65535 * 2, 10);
    for (std::size_t x = 65407; x < 65535; ++x)
        rows[x] = rows[65535 + x] = 250;
    TempDir dir;
    Workspace ws;
    LoadPngFile(ws, dir.Write("wide.png", PngFromRows(65535, 2, 8, 0, rows)));
    EXPECT_EQ(Level(ws.bmpHeight, 255, 0), 10);
    EXPECT_EQ(Level(ws.bmpHeight, 256, 256), 250);
}

TEST(LoadPngFile, RefusalsNameTheFileAndKeepTheWorkspace)
{
    TempDir dir;
    PngByteVector pixels;
    for (int i = 0; i < 64; ++i)
        pixels.insert(pixels.end(), {10, 20, 30});
    const PngByteVector good = PngFromRows(8, 8, 8, 2, pixels);
    const std::vector<std::size_t> chunks = ChunkBoundaries(good); // IHDR, IDAT, IEND, end
    ASSERT_EQ(chunks.size(), 4u);
    auto changed = [&](auto change) {
        PngByteVector b = good;
        change(b);
        return b;
    };
    auto sides = [&](std::uint32_t width, std::uint32_t height) {
        return changed([&](PngByteVector& b) {
            for (int i = 0; i < 4; ++i) {
                b[16 + std::size_t(i)] = std::uint8_t(width >> (24 - 8 * i));
                b[20 + std::size_t(i)] = std::uint8_t(height >> (24 - 8 * i));
            }
        });
    };
    // The image data without its zlib stream's last bytes, but with a right checksum.
    const PngByteVector shortStream = [&] {
        PngByteVector b(good.begin(), good.begin() + std::ptrdiff_t(chunks[1]));
        const std::size_t length = chunks[2] - chunks[1] - 12;
        PutChunk(b, "IDAT", PngByteVector(good.begin() + std::ptrdiff_t(chunks[1] + 8), good.begin() + std::ptrdiff_t(chunks[1] + 8 + length / 2)));
        PutChunk(b, "IEND", {});
        return b;
    }();
    const PngByteVector noImageData = [&] {
        PngByteVector b(good.begin(), good.begin() + std::ptrdiff_t(chunks[1]));
        PutChunk(b, "IEND", {});
        return b;
    }();
    const PngByteVector unknownCritical = [&] {
        PngByteVector b(good.begin(), good.begin() + std::ptrdiff_t(chunks[1]));
        PutChunk(b, "ABCD", {1, 2, 3});
        b.insert(b.end(), good.begin() + std::ptrdiff_t(chunks[1]), good.end());
        return b;
    }();

    struct Row {
        const char* what;
        PngByteVector bytes;
        std::string reason; // empty: the message is given whole
        std::string message = {};
    };
    const Row rows[] = {
        {"empty", {}, "the file ends early"},
        {"the signature alone", PngByteVector(good.begin(), good.begin() + 8), "the file ends early"},
        {"text", PngByteVector(200, 'x'), "invalid signature"},
        {"a bitmap named .png", changed([](PngByteVector& b) { b[0] = 'B'; b[1] = 'M'; }), "invalid signature"},
        {"cut inside the image data", PngByteVector(good.begin(), good.end() - 20), "the file ends early"},
        {"a broken header checksum", changed([](PngByteVector& b) { b[30] ^= 0xFF; }), "invalid chunk checksum"},
        {"a broken image data checksum", changed([&](PngByteVector& b) { b[chunks[2] - 1] ^= 0x01; }), "invalid chunk checksum"},
        {"a broken end checksum", changed([](PngByteVector& b) { b[b.size() - 1] ^= 0x01; }), "invalid chunk checksum"},
        {"no image data", noImageData, "invalid chunk position"},
        {"a short zlib stream", shortStream, "IDAT stream too short"},
        {"an unknown critical chunk", unknownCritical, "unknown critical chunk"},
        {"no width", sides(0, 8), "invalid image width"},
        {"65536 wide", sides(65536, 8), "", "too large (65536 x 8)"},
        {"70000 x 70000", sides(70000, 70000), "", "too large (70000 x 70000)"},
        {"4294967295 high", sides(8, 0xFFFFFFFF), "", "too large (8 x 4294967295)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("refused.png", row.bytes);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        const std::string expected = row.reason.empty() ? "PNG image " + path + " is " + row.message : NotValid(path, row.reason);
        EXPECT_EQ(ErrorMessage([&] { LoadPngFile(ws, path); }), expected);
        EXPECT_TRUE(Snapshot(ws) == before);
    }
    Workspace ws = FilledWorkspace();
    EXPECT_EQ(ErrorMessage([&] { LoadPngFile(ws, dir.file("missing.png")); }),
              "Cannot open file " + dir.file("missing.png") + ": No such file or directory");
}

// A real file cut after each of its chunks: whatever whole chunks remain, it is refused as
// ending early, and the workspace keeps everything.
TEST(LoadPngFile, CutAtEveryChunkBoundaryIsRefused)
{
    VELMORA_NEED_FIXTURES();
    const std::string suiteFile = std::string(VELMORA_FIXTURES_DIR) + "/pngsuite/oi4n2c16.png"; // four IDATs
    const PngByteVector whole = FileBytes(suiteFile);
    const std::vector<std::size_t> cuts = ChunkBoundaries(whole);
    ASSERT_GE(cuts.size(), 7u) << "IHDR, gAMA, four IDATs, IEND";
    TempDir dir;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cut at byte " << cuts[i]);
        const std::string path = dir.Write("cut.png", PngByteVector(whole.begin(), whole.begin() + std::ptrdiff_t(cuts[i])));
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        EXPECT_EQ(ErrorMessage([&] { LoadPngFile(ws, path); }), NotValid(path, "the file ends early"));
        EXPECT_TRUE(Snapshot(ws) == before);
    }
    Workspace ws;
    EXPECT_NO_THROW(LoadPngFile(ws, suiteFile)) << "the whole file opens";
}

// A few dozen bytes that declare 65535 x 65535 RGBA at 16 bits (34 GB of pixels), plain and
// interlaced, with a short stream: refused for what the file holds, in a process that may
// allocate no more than 20 MB beyond what it already has. A reader that allocated for the
// declared size would fail with "out of memory" or be killed.
TEST(LoadPngFile, TinyBombIsRefusedWithinBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves address space far beyond any limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves address space far beyond any limit";
#endif
#endif
    TempDir dir;
    for (const int interlace : {0, 1}) {
        SCOPED_TRACE(interlace ? "interlaced" : "plain");
        PngByteVector bomb = PngSignatureAndHeader(65535, 65535, 16, 6, interlace);
        PutChunk(bomb, "IDAT", Deflated(PngByteVector(4000, 0)));
        PutChunk(bomb, "IEND", {});
        ASSERT_LT(bomb.size(), 100u);
        const std::string path = dir.Write("bomb.png", bomb);

        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (20u << 20);
            const rlimit bound{limit, limit};
            std::string outcome;
            if (::setrlimit(RLIMIT_AS, &bound) != 0)
                outcome = "cannot limit the address space";
            else
                try {
                    Workspace ws;
                    LoadPngFile(ws, path);
                    outcome = "opened";
                } catch (const std::exception& e) {
                    outcome = e.what();
                }
            (void)!::write(pipeEnds[1], outcome.data(), outcome.size());
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        std::string outcome;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            outcome.append(buffer, std::size_t(n));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(outcome, NotValid(path, "IDAT stream too short"));
    }
}
