/*
 * Checks how a headerless square file of 16-bit samples becomes the 257 x 257 height image and the
 * header of a Workspace. Pixel tests build their bytes with Raw16, write them into a TempDir, load
 * them and compare Level with values worked out by hand or from the same sample function. Refusal
 * tests take a Snapshot first, since a load that fails has to leave the workspace as it was. The
 * last test sends the same samples through LoadMapFile as a PNG and as a .r16 file.
 */
#include "readers/MapFormat.h"
#include "readers/Raw16.h"

#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// n x n little-endian samples, sample(x, y) with y = 0 the first (top) row.
Bytes Raw16(int n, const std::function<std::uint16_t(int, int)>& sample)
{
    Bytes b;
    b.reserve(std::size_t(n) * n * 2);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::uint16_t s = sample(x, y);
            // Low byte first, whatever the byte order of the host: 0x12FF becomes FF 12.
            b.push_back(std::uint8_t(s & 0xFF));
            b.push_back(std::uint8_t(s >> 8));
        }
    return b;
}

// What a loaded n x n file must leave in the header: size n - 1, n points each way, scale 32 and
// base 0. For n = 257 that is {256, 257, 257, 32, 0}. n - 1 has to fit std::int16_t, so sides up
// to 32768 work here.
TTerrainHeader HeaderOfSide(int n)
{
    return {std::int16_t(n - 1), std::uint16_t(n), std::uint16_t(n), 32, 0};
}

} // namespace

TEST(LoadRaw16File, SidesByHand)
{
    struct Pixel {
        int x, y, level;
    };
    struct Row {
        const char* what;
        int n;
        std::function<std::uint16_t(int, int)> sample;
        std::vector<Pixel> pixels;
    };
    const Row rows[] = {
        // The low byte never counts: 0x12FF is level 0x12, not 0x13.
        {"1 x 1 fills everything", 1, [](int, int) { return std::uint16_t(0x12FF); },
         {{0, 0, 0x12}, {128, 128, 0x12}, {256, 256, 0x12}}},
        // First row at the top: targets below 128 take sample 0 of either axis.
        {"2 x 2, top row first", 2, [](int x, int y) { return std::uint16_t((10 + x + 2 * y) << 8 | 0xAA); },
         {{0, 0, 10}, {127, 127, 10}, {128, 0, 11}, {0, 128, 12}, {256, 256, 13}}},
        // One to one: pixel (x, y) is sample (x, y).
        {"257 x 257", 257, [](int x, int y) { return std::uint16_t((x * 7 + y * 13) % 256 << 8 | x % 256); },
         {{0, 0, 0}, {1, 0, 7}, {0, 1, 13}, {100, 200, 3300 % 256}, {256, 256, 0}}},
        // Target t takes sample floor((2t + 1) · 1025 / 514): 0 → 1, 128 → 512, 256 → 1023.
        {"1025 x 1025", 1025, [](int x, int y) { return std::uint16_t((x + y) % 256 << 8); },
         {{0, 0, 2}, {128, 0, 513 % 256}, {0, 128, 513 % 256}, {128, 128, 1024 % 256}, {256, 256, 2046 % 256}}},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        LoadRaw16File(ws, dir.Write("map.r16", Raw16(row.n, row.sample)));
        for (const Pixel& p : row.pixels)
            EXPECT_EQ(Level(ws.bmpHeight, p.x, p.y), p.level) << p.x << "," << p.y;
        EXPECT_EQ(ws.Header, HeaderOfSide(row.n)) << "the header of a raw file, n x n points";
    }
}

TEST(LoadRaw16File, EverySampleOfAOneToOneFile)
{
    TempDir dir;
    Workspace ws;
    // x * 255 + y / 2 peaks at 65408, so it fits 16 bits, and levels change inside a column too:
    // at x = 1, y = 1 gives 255 and level 0, y = 2 gives 256 and level 1.
    LoadRaw16File(ws, dir.Write("map.r16", Raw16(257, [](int x, int y) { return std::uint16_t(x * 255 + y / 2); })));
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            ASSERT_EQ(Level(ws.bmpHeight, x, y), (x * 255 + y / 2) >> 8) << x << "," << y;
}

TEST(LoadRaw16File, SizesThatAreNotSquareAreRefused)
{
    TempDir dir;
    const std::size_t full = 257 * 257 * 2;
    struct Row {
        const char* what;
        std::size_t bytes;
    };
    // Nine bytes would pass as 2 x 2 if the odd byte were dropped, since 9 / 2 is 4. An 8-bit map
    // has 66049 bytes, an odd number, so it is no whole count of samples.
    const Row rows[] = {
        {"one byte", 1}, {"three samples", 6}, {"an odd size", 9},
        {"257 x 257 and one more sample", full + 2}, {"257 x 257 less one byte", full - 1},
        {"an 8-bit raw map", 257 * 257},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("odd.r16", Bytes(row.bytes, 0x80));
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        EXPECT_EQ(ErrorMessage([&] { LoadRaw16File(ws, path); }),
                  "16-bit raw file " + path + " is not square: " + std::to_string(row.bytes) + " bytes");
        EXPECT_TRUE(Snapshot(ws) == before);
    }
    Workspace ws = FilledWorkspace();
    const Snapshot before(ws);
    EXPECT_EQ(ErrorMessage([&] { LoadRaw16File(ws, dir.file("missing.r16")); }),
              "Cannot open file " + dir.file("missing.r16") + ": No such file or directory");
    // Zero bytes would count as a 0 x 0 square; an empty file has its own message instead.
    const std::string empty = dir.Write("empty.r16", {});
    EXPECT_EQ(ErrorMessage([&] { LoadRaw16File(ws, empty); }), empty + " is empty");
    EXPECT_TRUE(Snapshot(ws) == before);
}

// 65535 points a side is the most XPts holds; a square file with more is refused as too large,
// not as a file that is not square. Both files are sparse: nothing is written but their size.
TEST(LoadRaw16File, SidesUpToWhatXPtsHolds)
{
    TempDir dir;
    const std::string largest = dir.Write("largest.r16", {});
    // 2ull comes first so that the product is worked out in 64 bits: 8589672450 bytes would
    // overflow int.
    std::filesystem::resize_file(largest, 2ull * 65535 * 65535);
    Workspace ws = FilledWorkspace();
    LoadRaw16File(ws, largest);
    // Only the point counts are compared: 65534, the side less one, is past the std::int16_t that
    // HeaderOfSide uses.
    EXPECT_EQ(ws.Header.XPts, 65535);
    EXPECT_EQ(ws.Header.YPts, 65535);

    const std::string wider = dir.Write("wider.r16", {});
    std::filesystem::resize_file(wider, 2ull * 65536 * 65536);
    // Taken after the load above, so the refused file has to leave that result in place.
    const Snapshot before(ws);
    EXPECT_EQ(ErrorMessage([&] { LoadRaw16File(ws, wider); }),
              "16-bit raw file " + wider + " is too large (65536 x 65536)");
    EXPECT_TRUE(Snapshot(ws) == before);
}

// The same samples as a 16-bit grey PNG and as a .r16 file: one height image.
TEST(LoadRaw16File, SameSamplesAsA16BitPngGiveTheSameHeightImage)
{
    TempDir dir;
    // 300 points have to be reduced to 257 pixels, so equal images also mean that both readers
    // pick the same samples.
    constexpr int kSide = 300;
    auto sample = [](int x, int y) { return std::uint16_t((x * 211 + y * 97) * 37 % 65536); };
    QImage png(kSide, kSide, QImage::Format_Grayscale16);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<quint16*>(png.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            line[x] = sample(x, y);
    }
    const std::string pngPath = dir.file("map.png");
    ASSERT_TRUE(png.save(QString::fromStdString(pngPath), "PNG"));
    Workspace fromPng, fromRaw;
    LoadMapFile(fromPng, pngPath);
    LoadMapFile(fromRaw, dir.Write("map.r16", Raw16(kSide, sample)));
    EXPECT_EQ(fromPng.bmpHeight, fromRaw.bmpHeight);
    // Equal images would also come from two loads that changed nothing, so the result must differ
    // from a fresh workspace.
    EXPECT_NE(fromRaw.bmpHeight, Workspace().bmpHeight);
}
