/*
 * Checks the 8-bit raw reader, which takes the first 257 x 257 bytes as grey levels, top row
 * first. Files come from RawPattern and are loaded into a Workspace; the tests then look at
 * pixels, at the header and at the spare fourth byte of a pixel. A file that is too short or can't
 * be opened must raise an error and leave the workspace equal to its Snapshot.
 */
#include "readers/Raw.h"

#include "support/ReaderFixtures.h"
#include "model/Elevation.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr std::size_t kRawBytes = 257 * 257;

// The pattern repeats after 251 bytes, not after a row of 257, so neighbouring rows differ: byte 0
// is 3, byte 1 is 10 and byte 257 is 45.
Bytes RawPattern(std::size_t size)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t((i * 7 + 3) % 251);
    return b;
}

} // namespace

TEST(LoadRawFile, FirstByteIsTopLeftRowAfterRow)
{
    TempDir dir;
    const Bytes bytes = RawPattern(kRawBytes);
    Workspace ws = FilledWorkspace();
    LoadRawFile(ws, dir.Write("map.raw", bytes));
    EXPECT_EQ(Level(ws.bmpHeight, 0, 0), 3);
    EXPECT_EQ(Level(ws.bmpHeight, 1, 0), 10);
    EXPECT_EQ(Level(ws.bmpHeight, 0, 1), bytes[257]);
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x) {
            const std::uint8_t v = bytes[std::size_t(y) * 257 + x];
            ASSERT_EQ(Pixels(ws.bmpHeight, x, y), RGB(v, v, v)) << x << "," << y;
        }
}

TEST(LoadRawFile, SetsTheRawScaleAndKeepsTheGrid)
{
    TempDir dir;
    Workspace ws;
    ws.Header = TTerrainHeader{512, 513, 513, 72, 24}; // after a 513² Terragen file
    LoadRawFile(ws, dir.Write("map.raw", RawPattern(kRawBytes)));
    EXPECT_EQ(ws.Header, (TTerrainHeader{512, 513, 513, 32, 0}));
    // The slider runs downwards: 0 is the top, 256 the bottom, and the scale of 32 lies evenly
    // about height 0.
    EXPECT_EQ(SliderToHeight(ws.Header, 256), -16.0f);
    EXPECT_EQ(SliderToHeight(ws.Header, 0), 16.0f);
    EXPECT_EQ(SliderToHeight(ws.Header, 128), 0.0f);
}

TEST(LoadRawFile, BytesPastTheGridAreIgnoredAndSpareBytesKept)
{
    TempDir dir;
    const Bytes longer = RawPattern(kRawBytes + 1000);
    Workspace ws;
    ws.bmpHeight.pixelBytes(5, 5)[3] = 0xAB;
    LoadRawFile(ws, dir.Write("long.dat", longer));
    // The last pixel is byte 66048, value 248; the last byte of the longer file would give 220.
    EXPECT_EQ(Level(ws.bmpHeight, 256, 256), longer[kRawBytes - 1]);
    EXPECT_EQ(ws.bmpHeight.pixelBytes(5, 5)[3], 0xAB);
}

TEST(LoadRawFile, RefusalsKeepTheWorkspace)
{
    TempDir dir;
    struct Row {
        const char* what;
        std::string path;
        const char* says;
    };
    // Each row checks one fragment of the message, so the missing file appears twice: for its
    // start and for the system's reason.
    const Row rows[] = {
        {"one byte short", dir.Write("short.raw", RawPattern(kRawBytes - 1)), "too short"},
        {"empty", dir.Write("empty.raw", {}), " is empty"},
        {"no such file", dir.file("missing.raw"), "Cannot open file "},
        {"no such file: the system's reason", dir.file("missing.raw"), ": No such file or directory"},
        {"a folder: the system's reason", dir.file(""), ": Is a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        const std::string message = ErrorMessage([&] { LoadRawFile(ws, row.path); });
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        EXPECT_NE(message.find(row.path), std::string::npos) << message;
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}
