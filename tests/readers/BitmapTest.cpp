#include "readers/Bitmap.h"

#include "readers/ColorFnc.h"
#include "support/Fixtures.h"
#include "support/FullRun.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr const char* kStreamReadError = "Stream read error";

// The file and info headers of a BITMAPINFOHEADER file.
Bytes BitmapHeaders(int width, int height, int bitCount, std::uint32_t compression,
                    std::uint32_t paletteSize, std::uint32_t pixelBytes)
{
    Bytes b;
    const std::uint32_t dataOffset = 54 + 4 * paletteSize;
    PutText(b, 0, "BM");
    Put32(b, 2, dataOffset + pixelBytes);
    Put32(b, 6, 0);
    Put32(b, 10, dataOffset);
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, bitCount);
    Put32(b, 30, compression);
    Put32(b, 34, pixelBytes);
    Put32(b, 38, 2835);
    Put32(b, 42, 2835);
    Put32(b, 46, paletteSize);
    Put32(b, 50, 0);
    return b;
}

// A bottom-up 24-bit bitmap; colour(x, y) with y = 0 the top row of the picture.
Bytes Bitmap24(int width, int height, const std::function<Rgb(int, int)>& colour)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    Bytes b = BitmapHeaders(width, height, 24, 0, 0, std::uint32_t(stride * height));
    b.resize(54 + std::size_t(stride) * height, 0);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = &b[54 + std::size_t(row) * stride];
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, height - 1 - row);
            p[3 * x] = c.b;
            p[3 * x + 1] = c.g;
            p[3 * x + 2] = c.r;
        }
    }
    return b;
}

std::string Suite(const std::string& name)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/bmpsuite/" + name;
}

std::vector<std::string> SuiteFolder(const char* folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Suite(folder)))
        names.push_back(std::string(folder) + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TooLarge(const std::string& path, int width, int height)
{
    return "Bitmap image " + path + " is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
}

bool IsBitmapMessage(const std::string& message)
{
    return message == kNotValid || message == kStreamReadError || message.rfind("Cannot open file ", 0) == 0
           || (message.rfind("Bitmap image ", 0) == 0 && message.find(" is too large (") != std::string::npos);
}

Image HeightOf(const std::string& path)
{
    Workspace ws;
    LoadBitmapFile(ws, path);
    return ws.bmpHeight;
}

} // namespace

TEST(LoadBitmapFile, OnePixelFillsTheWholeImage)
{
    TempDir dir;
    Workspace ws = FilledWorkspace();
    const TTerrainHeader header = ws.Header;
    LoadBitmapFile(ws, dir.Write("one.bmp", Bitmap24(1, 1, [](int, int) { return Rgb{10, 20, 30}; })));
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            ASSERT_EQ(Pixels(ws.bmpHeight, x, y), RGB(18, 18, 18)) << x << "," << y;
    EXPECT_EQ(ws.Header, header) << "a bitmap leaves the header alone";
}

TEST(LoadBitmapFile, PureBlueAreaReads41)
{
    // Left half pure blue, right half white, top row red: a 4 x 4 picture.
    TempDir dir;
    Workspace ws;
    LoadBitmapFile(ws, dir.Write("blue.bmp", Bitmap24(4, 4, [](int x, int y) {
        if (y == 0)
            return Rgb{255, 0, 0};
        return x < 2 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
    })));
    // Target columns 0..127 take source columns 0 and 1; rows 64.. take source rows 1..3.
    EXPECT_EQ(Level(ws.bmpHeight, 0, 100), 41);
    EXPECT_EQ(Level(ws.bmpHeight, 127, 256), 41);
    EXPECT_EQ(Level(ws.bmpHeight, 128, 100), 255);
    EXPECT_EQ(Level(ws.bmpHeight, 5, 0), 82);
    EXPECT_EQ(Level(ws.bmpHeight, 5, 63), 82);
    EXPECT_EQ(Level(ws.bmpHeight, 5, 65), 41);
}

TEST(LoadBitmapFile, RleSkippedPixelsTakePaletteEntryZero)
{
    // 4 x 2 RLE8: the bottom row has two pixels of index 1, then a delta over the other two;
    // the top row is left out entirely by the end-of-bitmap code.
    const Bytes pixels = {2, 1, 0, 2, 2, 0, 0, 0, 0, 1};
    Bytes b = BitmapHeaders(4, 2, 8, 1, 2, std::uint32_t(pixels.size()));
    const Bytes palette = {50, 100, 200, 0, /* entry 1: pure blue */ 255, 0, 0, 0};
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    TempDir dir;
    const std::string path = dir.Write("skip.bmp", b);
    Workspace ws;
    LoadBitmapFile(ws, path);
    EXPECT_EQ(Level(ws.bmpHeight, 0, 200), 41);    // index 1
    EXPECT_EQ(Level(ws.bmpHeight, 127, 256), 41);
    EXPECT_EQ(Level(ws.bmpHeight, 128, 200), 124); // skipped by the delta: entry 0 (200,100,50)
    EXPECT_EQ(Level(ws.bmpHeight, 256, 256), 124);
    EXPECT_EQ(Level(ws.bmpHeight, 0, 0), 124);     // the row after end of bitmap
    EXPECT_EQ(Level(ws.bmpHeight, 256, 127), 124);
    EXPECT_EQ(HeightOf(path), ws.bmpHeight);
}

// An empty file used to "open" as a picture with no rows: the old map under the new name.
TEST(LoadBitmapFile, EmptyFileIsRefusedAndChangesNothing)
{
    TempDir dir;
    Workspace ws = FilledWorkspace();
    const Snapshot before(ws);
    const std::string path = dir.Write("empty.bmp", {});
    EXPECT_EQ(ErrorMessage([&] { LoadBitmapFile(ws, path); }), path + " is empty");
    EXPECT_TRUE(Snapshot(ws) == before);
}

TEST(LoadBitmapFile, RefusalsCarryThePlatformMessagesAndKeepTheImage)
{
    TempDir dir;
    const Bytes good = Bitmap24(8, 8, [](int x, int y) { return Rgb{std::uint8_t(x * 30), std::uint8_t(y * 30), 0}; });
    Bytes cut = good;
    cut.resize(cut.size() - 1);
    Bytes noSignature = good;
    noSignature[0] = 'X';
    Bytes huge = Bitmap24(1, 1, [](int, int) { return Rgb{1, 2, 3}; });
    Put32(huge, 18, 20000);
    Put32(huge, 22, 20000);
    Bytes wide = Bitmap24(1, 1, [](int, int) { return Rgb{1, 2, 3}; });
    Put32(wide, 18, 16385);
    const Bytes headerOnly(good.begin(), good.begin() + 54);

    struct Row {
        const char* what;
        std::string path;
        std::string message;
    };
    const Row rows[] = {
        {"no such file", dir.file("missing.bmp"), "Cannot open file " + dir.file("missing.bmp")},
        {"a folder", dir.file(""), "Cannot open file " + dir.file("")},
        {"1 byte", dir.Write("b1.bmp", Bytes(good.begin(), good.begin() + 1)), kStreamReadError},
        {"2 bytes BM", dir.Write("b2.bmp", Bytes(good.begin(), good.begin() + 2)), kStreamReadError},
        {"13 bytes", dir.Write("b13.bmp", Bytes(good.begin(), good.begin() + 13)), kStreamReadError},
        {"13 bytes, no BM", dir.Write("x13.bmp", Bytes(13, 'x')), kStreamReadError},
        {"14 bytes", dir.Write("b14.bmp", Bytes(good.begin(), good.begin() + 14)), kNotValid},
        {"no leading BM", dir.Write("nobm.bmp", noSignature), kNotValid},
        {"a header and no pixels", dir.Write("header.bmp", headerOnly), kNotValid},
        {"pixels cut short by one byte", dir.Write("cut.bmp", cut), kNotValid},
        {"20000 x 20000 declared", dir.Write("huge.bmp", huge), TooLarge(dir.file("huge.bmp"), 20000, 20000)},
        {"16385 wide declared", dir.Write("wide.bmp", wide), TooLarge(dir.file("wide.bmp"), 16385, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        EXPECT_EQ(ErrorMessage([&] { LoadBitmapFile(ws, row.path); }), row.message);
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}

TEST(LoadBitmapFile, HandCheckedPixels)
{
    VELMORA_NEED_FIXTURES();
    // Worked out from each file's bytes: source (floor((2x+1)·127/514), floor((2y+1)·64/514)),
    // its palette entry or colour, then the grey formula.
    struct Pixel {
        int x, y, level;
    };
    struct Row {
        const char* file;
        std::array<Pixel, 6> pixels;
    };
    const Row rows[] = {
        {"g/pal1.bmp", {{{0, 0, 255}, {128, 128, 255}, {200, 50, 0}, {30, 240, 0}, {256, 256, 0}, {100, 10, 0}}}},
        {"g/pal1bg.bmp", {{{0, 0, 163}, {128, 128, 163}, {200, 50, 95}, {30, 240, 95}, {256, 256, 95}, {100, 10, 95}}}},
        {"g/pal4.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 67}, {30, 240, 67}, {256, 256, 0}, {100, 10, 133}}}},
        {"g/pal4rle.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 67}, {30, 240, 67}, {256, 256, 0}, {100, 10, 133}}}},
        {"g/pal8.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 116}, {30, 240, 83}, {256, 256, 93}, {100, 10, 160}}}},
        {"g/pal8rle.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 116}, {30, 240, 83}, {256, 256, 93}, {100, 10, 160}}}},
        {"g/rgb24.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 147}, {30, 240, 89}, {256, 256, 101}, {100, 10, 196}}}},
        {"g/rgb32.bmp", {{{0, 0, 82}, {128, 128, 255}, {200, 50, 147}, {30, 240, 89}, {256, 256, 101}, {100, 10, 196}}}},
        // Pixels the RLE codes leave out take palette entry 0 (red, 82).
        {"q/pal8rlecut.bmp", {{{0, 0, 82}, {128, 128, 82}, {200, 50, 116}, {30, 240, 83}, {256, 256, 82}, {100, 10, 82}}}},
        {"q/pal4rlecut.bmp", {{{0, 0, 82}, {128, 128, 82}, {200, 50, 67}, {30, 240, 67}, {256, 256, 82}, {100, 10, 82}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const Image height = HeightOf(Suite(row.file));
        for (const Pixel& p : row.pixels)
            EXPECT_EQ(Level(height, p.x, p.y), p.level) << p.x << "," << p.y;
    }
}

TEST(LoadBitmapFile, EncodingsOfOnePictureGiveOneHeightImage)
{
    VELMORA_NEED_FIXTURES();
    const std::vector<std::vector<const char*>> groups = {
        {"g/pal8.bmp", "g/pal8rle.bmp", "g/pal8os2.bmp", "g/pal8topdown.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp",
         "g/pal8-0.bmp", "q/pal8os2v2.bmp", "q/pal8offs.bmp", "b/rletopdown.bmp"},
        {"g/pal4.bmp", "g/pal4rle.bmp"},
        {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp"},
    };
    for (const auto& group : groups) {
        const Image first = HeightOf(Suite(group.front()));
        for (const char* file : group) {
            SCOPED_TRACE(file);
            EXPECT_EQ(HeightOf(Suite(file)), first);
        }
    }
}

TEST(LoadBitmapFile, EveryGoodSuiteFileOpens)
{
    VELMORA_NEED_FIXTURES();
    const auto files = SuiteFolder("g");
    EXPECT_EQ(files.size(), 27u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Workspace ws;
        EXPECT_NO_THROW(LoadBitmapFile(ws, Suite(file)));
        EXPECT_NE(ws.bmpHeight, Workspace().bmpHeight) << "the picture is not all black";
    }
}

TEST(LoadBitmapFile, BadAndQuestionableFilesOpenOrAreRefusedCleanly)
{
    VELMORA_NEED_FIXTURES();
    for (const char* folder : {"b", "q", "x"}) {
        for (const std::string& file : SuiteFolder(folder)) {
            SCOPED_TRACE(file);
            Workspace ws = FilledWorkspace();
            const Snapshot before(ws);
            try {
                LoadBitmapFile(ws, Suite(file));
                EXPECT_EQ(ws.Header, before.header);
            } catch (const Error& e) {
                EXPECT_TRUE(IsBitmapMessage(e.what())) << e.what();
                EXPECT_TRUE(Snapshot(ws) == before);
            }
        }
    }
}

TEST(LoadBitmapFile, KnownRefusalsOfTheSuite)
{
    VELMORA_NEED_FIXTURES();
    for (const char* file : {"b/shortfile.bmp", "b/badbitcount.bmp", "b/badwidth.bmp",
                             "b/badplanes.bmp", "q/pal2.bmp", "q/rgba64.bmp", "x/ba-bm.bmp"}) {
        SCOPED_TRACE(file);
        Workspace ws;
        EXPECT_EQ(ErrorMessage([&] { LoadBitmapFile(ws, Suite(file)); }), kNotValid);
    }
    Workspace ws;
    EXPECT_EQ(ErrorMessage([&] { LoadBitmapFile(ws, Suite("b/reallybig.bmp")); }),
              TooLarge(Suite("b/reallybig.bmp"), 3000000, 2000000));
}

TEST(LoadBitmapFile, OpeningTwiceGivesTheSameImage)
{
    VELMORA_NEED_FIXTURES();
    // Files whose RLE codes or length leave pixels out: nothing may depend on memory left over.
    for (const char* file : {"q/pal8rlecut.bmp", "q/pal4rlecut.bmp", "q/pal8rletrns.bmp", "q/pal4rletrns.bmp",
                             "q/pal8os2sp.bmp", "b/badrle.bmp", "b/badrle4.bmp", "b/badrle4bis.bmp",
                             "b/badrle4ter.bmp", "b/badrlebis.bmp", "b/badrleter.bmp", "b/shortfile.bmp",
                             "b/pal8badindex.bmp"}) {
        SCOPED_TRACE(file);
        std::string first, second;
        Workspace a = FilledWorkspace(), b;
        try {
            LoadBitmapFile(a, Suite(file));
        } catch (const Error& e) {
            first = e.what();
        }
        // Churn the heap between the two reads so left-over memory would differ.
        std::vector<std::vector<std::uint8_t>> churn;
        for (int i = 0; i < 64; ++i)
            churn.emplace_back(std::size_t(4096 + i * 64), std::uint8_t(0xA5 + i));
        churn.clear();
        try {
            LoadBitmapFile(b, Suite(file));
        } catch (const Error& e) {
            second = e.what();
        }
        EXPECT_EQ(first, second);
        if (first.empty()) {
            EXPECT_EQ(a.bmpHeight, b.bmpHeight);
        }
    }
}

namespace {

// A 4-bit or 8-bit bitmap of width x 1 pixels whose palette entry i is the grey 10 i + 5, with
// the given compression and pixel bytes, and nothing after them.
Bytes IndexedBitmap(int width, int bitCount, std::uint32_t compression, const Bytes& pixels)
{
    const std::uint32_t colours = bitCount == 4 ? 16 : 256;
    Bytes b = BitmapHeaders(width, 1, bitCount, compression, colours, std::uint32_t(pixels.size()));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const auto v = std::uint8_t(10 * i + 5);
        b.insert(b.end(), {v, v, v, 0});
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The levels of the three source pixels of a 3 x 1 picture: target columns 0, 128 and 256.
std::array<int, 3> ThreeLevels(const Image& height)
{
    return {Level(height, 0, 0), Level(height, 128, 0), Level(height, 256, 0)};
}

} // namespace

// A stream that ends early is read on as zeros: every pixel it does not set is palette entry 0
// (level 5), never a byte left in memory, and the same on every read.
TEST(LoadBitmapFile, RunLengthStreamCutShortReadsOnAsZeros)
{
    struct Row {
        const char* what;
        int bitCount;
        std::uint32_t compression;
        Bytes pixels;
        std::array<int, 3> levels;
    };
    const Row rows[] = {
        // An absolute run of three 4-bit pixels whose two bytes are missing (a 120-byte file).
        {"RLE4 absolute run, no pixel bytes", 4, 2, {0, 3}, {5, 5, 5}},
        {"RLE4 absolute run, one pixel byte", 4, 2, {0, 3, 0x12}, {15, 25, 5}},
        {"RLE4 encoded run without its pixel byte", 4, 2, {3}, {5, 5, 5}},
        {"RLE8 absolute run, one pixel byte", 8, 1, {0, 3, 7}, {75, 5, 5}},
        {"RLE8 encoded run without its pixel byte", 8, 1, {3}, {5, 5, 5}},
        {"RLE8 delta without its offsets", 8, 1, {1, 9, 0, 2}, {95, 5, 5}},
        {"RLE8 escape and nothing else", 8, 1, {2, 4, 0}, {45, 45, 5}},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("cut.bmp", IndexedBitmap(3, row.bitCount, row.compression, row.pixels));
        Workspace ws = FilledWorkspace();
        LoadBitmapFile(ws, path);
        EXPECT_EQ(ThreeLevels(ws.bmpHeight), row.levels);
        EXPECT_EQ(HeightOf(path), ws.bmpHeight);
    }
    EXPECT_EQ(IndexedBitmap(3, 4, 2, {0, 3}).size(), 120u);
}

TEST(LoadBitmapFile, UncompressedIndexedPixelsCutShortAreStillRefused)
{
    TempDir dir;
    // 3 x 1 at 8 bits is one 4-byte row; 4 bits, one 4-byte row too.
    for (const int bitCount : {4, 8}) {
        SCOPED_TRACE(bitCount);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        const std::string path = dir.Write("short.bmp", IndexedBitmap(3, bitCount, 0, {1, 2, 3}));
        EXPECT_EQ(ErrorMessage([&] { LoadBitmapFile(ws, path); }), kNotValid);
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}

// Qt's default allocation limit (128 MB here) would refuse both: 6000 x 6000 decodes to 144 MB
// of 32-bit pixels, 16384 x 16384 at 8 bits to 256 MB.
TEST(LoadBitmapFile, LargePicturesUpToTheSideLimitOpen)
{
    VELMORA_FULL_RUN_ONLY("a 108 MB file written and 400 MB decoded");
    TempDir dir;
    {
        // 6000 x 6000, 24 bits, written row by row: the left half pure blue (41), the right half
        // pure red (82), except picture row 5988, the last one the stretch picks, grey 200, and
        // the rows below it, which no target row picks, white.
        constexpr int kSide = 6000, kStride = kSide * 3;
        const std::string path = dir.file("large.bmp");
        std::ofstream out(path, std::ios::binary);
        const Bytes headers = BitmapHeaders(kSide, kSide, 24, 0, 0, std::uint32_t(kStride) * kSide);
        out.write(reinterpret_cast<const char*>(headers.data()), std::streamsize(headers.size()));
        Bytes row(kStride);
        for (int fileRow = 0; fileRow < kSide; ++fileRow) {
            const int y = kSide - 1 - fileRow;
            for (int x = 0; x < kSide; ++x) {
                Rgb c = x < kSide / 2 ? Rgb{0, 0, 255} : Rgb{255, 0, 0};
                if (y == 5988)
                    c = {200, 200, 200};
                else if (y > 5988)
                    c = {255, 255, 255};
                row[3 * std::size_t(x)] = c.b;
                row[3 * std::size_t(x) + 1] = c.g;
                row[3 * std::size_t(x) + 2] = c.r;
            }
            out.write(reinterpret_cast<const char*>(row.data()), kStride);
        }
        out.close();
        Workspace ws = FilledWorkspace();
        LoadBitmapFile(ws, path);
        // Column 127 takes source column floor(255 · 6000 / 514) = 2976, column 128 takes 2988.
        EXPECT_EQ(Level(ws.bmpHeight, 127, 0), 41);
        EXPECT_EQ(Level(ws.bmpHeight, 128, 0), 82);
        EXPECT_EQ(Level(ws.bmpHeight, 0, 255), 41);
        EXPECT_EQ(Level(ws.bmpHeight, 0, 256), 200);
        EXPECT_EQ(Level(ws.bmpHeight, 256, 256), 200);
    }
    {
        // 16384 x 16384 RLE8 whose stream is only the end-of-bitmap code: all entry 0.
        const std::string path = dir.Write("side.bmp", [] {
            Bytes b = BitmapHeaders(16384, 16384, 8, 1, 1, 2);
            b.insert(b.end(), {30, 20, 10, 0, 0, 1}); // entry 0: red 10, green 20, blue 30
            return b;
        }());
        Workspace ws = FilledWorkspace();
        LoadBitmapFile(ws, path);
        Workspace expected;
        for (int y = 0; y < kMapSize; ++y)
            for (int x = 0; x < kMapSize; ++x)
                SetGrey(expected.bmpHeight, x, y, 18); // 3.2 + 10.4 + 4.8
        EXPECT_EQ(ws.bmpHeight, expected.bmpHeight);
    }
}
