/*
 * Checks that the name of a map file alone decides which reader opens it, whatever its bytes are.
 * GetMapFormat is held first against the table of listed formats and then against a list of
 * awkward names. The loading tests build tiny files in memory, write them under chosen names and
 * open them with LoadMapFile over a filled workspace. A load is judged by its centre level and its
 * header, a refusal by its message and by a workspace equal to the Snapshot taken before.
 */
#include "readers/MapFormat.h"

#include "support/HeightMapFiles.h"
#include "support/ReaderFixtures.h"
#include "model/Elevation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <QBuffer>
#include <QImage>

using namespace velmora;
using namespace velmora::test;

// The open dialog lists the formats from the same table the choice reads: each format once,
// and each listed extension, in either case, chooses its own format.
TEST(GetMapFormat, EveryListedExtensionChoosesItsFormat)
{
    // Collects the formats met so far, so that a second entry for one of them is counted and
    // fails.
    std::vector<TMapFormat> listed;
    for (const MapFormatKind& kind : MapFormatKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), kind.format), 0);
        listed.push_back(kind.format);
        // An empty list would let the loop below pass without testing anything.
        ASSERT_FALSE(kind.extensions.empty());
        for (const std::string& extension : kind.extensions) {
            std::string upper = extension;
            // The cast matters because toupper is undefined for a negative char. The period at the
            // front of the extension stays as it is.
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(GetMapFormat("maps/a" + extension), kind.format);
            EXPECT_EQ(GetMapFormat("maps/a" + upper), kind.format);
        }
    }
    // Counts on enumerators that run from 0 without gaps and end with mfPgm. A format added after
    // it needs this line changed too.
    EXPECT_EQ(listed.size(), std::size_t(TMapFormat::mfPgm) + 1);
}

TEST(GetMapFormat, ExtensionTable)
{
    struct Row {
        const char* path;
        TMapFormat expected;
    };
    // The name is scanned from its end to the first period, backslash or colon, and only a period
    // gives an extension. So "dir.bmp\\map.ter" is Terragen, ".ter" alone counts as an extension,
    // and "map.bmp.raw" goes by its last one. The match must be complete: a trailing space or one
    // letter more makes the file raw, as does any extension not in the table.
    const Row rows[] = {
        {"MAP.Ter", TMapFormat::mfTerragen},
        {"map.TER", TMapFormat::mfTerragen},
        {"map.ter", TMapFormat::mfTerragen},
        {"/home/user/maps/map.ter", TMapFormat::mfTerragen},
        {".ter", TMapFormat::mfTerragen},
        {"c:map.ter", TMapFormat::mfTerragen},
        {"dir.bmp\\map.ter", TMapFormat::mfTerragen},
        {"Map.BMP", TMapFormat::mfBitmap},
        {"map.bmp", TMapFormat::mfBitmap},
        {"map.bmp.raw", TMapFormat::mfRaw},
        {"map.ter.bmp", TMapFormat::mfBitmap},
        {"map.raw", TMapFormat::mfRaw},
        {"map.dat", TMapFormat::mfRaw},
        {"map", TMapFormat::mfRaw},           // no period
        {"map.", TMapFormat::mfRaw},
        {"", TMapFormat::mfRaw},
        {"map.ter ", TMapFormat::mfRaw},
        {"map.terr", TMapFormat::mfRaw},
        {"dir.ter/file", TMapFormat::mfRaw},   // '/' does not end the scan: the extension is ".ter/file"
        {"dir/map.ter/", TMapFormat::mfRaw},
        {"a\\b.c\\file", TMapFormat::mfRaw},   // '\' ends it: no extension
        {"a\\b.ter\\file", TMapFormat::mfRaw},
        {"c:file", TMapFormat::mfRaw},         // ':' ends it too
        {"map.t\xC3\xA9r", TMapFormat::mfRaw}, // only a-z are raised, never other letters
        {"MAP.T\xC3\x89R", TMapFormat::mfRaw},
        {"map.b\xC3\xA0p", TMapFormat::mfRaw},
        {"map.png", TMapFormat::mfPng},
        {"Map.PnG", TMapFormat::mfPng},
        {"map.png.raw", TMapFormat::mfRaw},
        {"map.pngx", TMapFormat::mfRaw},
        {"dir.png\\map", TMapFormat::mfRaw},
        {"map.r16", TMapFormat::mfRaw16},
        {"MAP.R16", TMapFormat::mfRaw16},
        {"map.r16.bmp", TMapFormat::mfBitmap},
        {"map.r8", TMapFormat::mfRaw},
        {"map.hgt", TMapFormat::mfHgt},
        {"N45E006.HGT", TMapFormat::mfHgt},
        {"map.asc", TMapFormat::mfAsciiGrid},
        {"MAP.Asc", TMapFormat::mfAsciiGrid},
        {"map.tif", TMapFormat::mfTiff},
        {"map.TIFF", TMapFormat::mfTiff},
        {"map.tiff.raw", TMapFormat::mfRaw},
        {"map.tifff", TMapFormat::mfRaw},
        {"map.r32", TMapFormat::mfRaw32},
        {"map.R32", TMapFormat::mfRaw32},
        {"map.pgm", TMapFormat::mfPgm},
        {"map.PGM", TMapFormat::mfPgm},
        {"map.ppm", TMapFormat::mfRaw},
        {"dir.hgt\\map", TMapFormat::mfRaw},
        {"map.hgt.gz", TMapFormat::mfRaw},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(GetMapFormat(row.path), row.expected);
    }
}

namespace {

// One sample, level 192, in the short form: SIZE 0, ALTW 7 and 3.
Bytes TinyTerrain()
{
    // Samples are signed, so the level is (0x4000 + 32768) / 256 = 49152 / 256 = 192. The height
    // scale of 7 goes into the header and leaves the level alone.
    return TerragenBytes({.sample = [](int, int) { return 0x4000; }, .heightScale = 7, .baseHeight = 3,
                          .pointTags = false, .endMark = false});
}

Bytes TinyBitmap()
{
    // 1 x 1, 24-bit, pure green.
    Bytes b;
    PutText(b, 0, "BM");
    // The sizes hang together: 54 bytes of headers and 4 of pixels make the 58 here, and the
    // pixels start at byte 54. A change to the pixels must be carried into this number.
    Put32(b, 2, 58);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 1);
    Put32(b, 22, 1);
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    // Fills the header fields not set above with zeros, among them the compression, where 0 means
    // none, and puts the pixel at byte 54.
    b.resize(54);
    // Blue, green, red, then one byte of padding, since a bitmap row takes a multiple of 4 bytes.
    const Bytes pixel = {0, 255, 0, 0};
    b.insert(b.end(), pixel.begin(), pixel.end());
    return b;
}

// 1 x 1, 8-bit RGB, pure green: written by Qt.
Bytes TinyPng()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save, which then puts the encoded picture into
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

TEST(LoadMapFile, TheNameAloneChoosesTheReader)
{
    TempDir dir;
    // 257 x 257 equal bytes, the one size that fits an 8-bit raw map.
    const Bytes raw(kMapSize * kMapSize, 77);
    struct Row {
        const char* what;
        std::string path;
        std::uint8_t level;
        TTerrainHeader header;
    };
    // The header a filled workspace starts with. A bitmap leaves all of it and a raw map its first
    // three fields, so the expected rows are built from it.
    const TTerrainHeader before = FilledWorkspace().Header;
    // The same green gives level 133 from the bitmap and from the PNG. The .r16 holds 8 bytes,
    // thus 2 x 2 samples, and with both bytes 0x9C its level does not depend on the byte order.
    const Row rows[] = {
        {"Terragen", dir.Write("a.TeR", TinyTerrain()), 192, {0, 1, 1, 7, 3}},
        {"bitmap", dir.Write("a.BMP", TinyBitmap()), 133, before},
        {"raw", dir.Write("a.raw", raw), 77, {before.Size, before.XPts, before.YPts, 32, 0}},
        {"any other name is raw", dir.Write("a.dat", raw), 77, {before.Size, before.XPts, before.YPts, 32, 0}},
        // A PNG and a .r16 set the header a raw file sets, with their sides.
        {"PNG", dir.Write("a.Png", TinyPng()), 133, {0, 1, 1, 32, 0}},
        // 257 x 257 bytes hold 33024.5 samples: a .r16 of them is refused, see below.
        {"16-bit raw", dir.Write("a.R16", Bytes(4 * 2, 0x9C)), 0x9C, {1, 2, 2, 32, 0}},
        // No tags in a bitmap: one sample at byte 4, the low half of the file size 58.
        {"a bitmap named .ter is a 1 x 1 terrain", dir.Write("b.ter", TinyBitmap()), 128, {0, 1, 1, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Filled anew for each row, so a header field that a reader leaves alone cannot hold a
        // value from the file before.
        Workspace ws = FilledWorkspace();
        LoadMapFile(ws, row.path);
        // Each of these files has a single value throughout, so one pixel speaks for the whole
        // map.
        EXPECT_EQ(Level(ws.bmpHeight, 128, 128), row.level);
        EXPECT_EQ(ws.Header, row.header);
    }
}

TEST(LoadMapFile, ContentOfAnotherFormatIsReadByTheNamedReader)
{
    TempDir dir;
    struct Row {
        const char* what;
        std::string path;
        // A part of the message that shows which reader refused the file; the rest of the wording
        // is left open.
        const char* says;
    };
    // Each file is valid, or at least plausible, for another reader, and no reader hands it over.
    // The 66049 bytes that make a good raw map are an odd number and so cannot be 16-bit samples.
    const Row rows[] = {
        {"a Terragen file named .raw", dir.Write("t.raw", TinyTerrain()), "Raw file "},
        {"a Terragen file named .bmp", dir.Write("t.bmp", TinyTerrain()), "Bitmap image is not valid"},
        {"a 2-byte file named .ter: its one sample would be at byte 4", dir.Write("r.ter", Bytes(2, 1)), "truncated"},
        {"an 8-bit raw map named .r16", dir.Write("r.r16", Bytes(kMapSize * kMapSize, 1)), "is not square: 66049 bytes"},
        {"a PNG named .bmp", dir.Write("p.bmp", TinyPng()), "Bitmap image is not valid"},
        {"a bitmap named .png", dir.Write("b.png", TinyBitmap()), "b.png is not valid: invalid signature"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        // Taken before the load, so that a reader which writes to the workspace and then fails is
        // caught.
        const Snapshot before(ws);
        const std::string message = ErrorMessage([&] { LoadMapFile(ws, row.path); });
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}
