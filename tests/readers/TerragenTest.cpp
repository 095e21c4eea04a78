/*
 * Checks the Terragen reader from tag search to finished height image. FindTag looks through the
 * 128-byte header block for a four-letter tag, ReadTerrainHeader turns the values after the tags
 * into a TTerrainHeader and returns where the samples start, and LoadTerrainFile scales the
 * samples to kMapSize x kMapSize with the file's first row at the bottom. Whole images are
 * compared with ReadEverything, a plain reference that takes the offset and point counts from the
 * test and not from the reader. Failed loads must leave header and image alone. Tests on real
 * files come last and need the fixtures directory.
 */
#include "readers/Terragen.h"
#include "support/Fixtures.h"
#include "support/FullRun.h"

#include "support/HeightMapFiles.h"
#include "support/ReaderFixtures.h"
#include "support/StretchDraw.h"
#include "readers/BinaryFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// ALTW at 72 takes four bytes for the tag and two for each of its two values, so the samples start
// at 72 + 8 = 80.
constexpr std::size_t kStandardDataOffset = 80;

// A Terragen file laid out as the tools write it (see TerragenLayout), ALTW 33 and 13.
Bytes StandardTerrain(int xpts, int ypts, const std::function<int(int column, int fileRow)>& sample)
{
    return TerragenBytes({.xpts = xpts, .ypts = ypts, .sample = sample});
}

// Distinct samples over the whole range, so a wrong row, column or flip shows.
int Varied(int column, int fileRow)
{
    // One column on adds 937, three or four levels, and one file row on adds 4099, sixteen or
    // seventeen; taking 32768 off brings the result into the signed 16-bit range. With 4097 points
    // a side the sum before the remainder is about 20.6 million, which int holds.
    return (column * 937 + fileRow * 4099) % 65536 - 32768;
}

// Maps a signed sample to its grey level: adding 32768 gives 0 to 65535 and the shift keeps the
// high byte. -1 becomes 32767 and so level 127, 0 becomes level 128.
std::uint8_t LevelOf(int sample)
{
    return std::uint8_t((sample + 32768) >> 8);
}

// The height image read the plain way: every row into a full picture, then the stretch.
Image ReadEverything(const Bytes& file, std::size_t dataOffset, int xpts, int ypts)
{
    // One pixel per sample at this stage. The caller must pass a file that holds the whole xpts x
    // ypts grid from dataOffset on.
    Image all(xpts, ypts);
    for (int k = 0; k < ypts; ++k) {
        for (int c = 0; c < xpts; ++c) {
            const std::size_t at = dataOffset + 2 * (std::size_t(k) * xpts + c);
            // The cast to std::int16_t restores the sign: FF FF is 65535 as std::uint16_t and -1
            // as a sample.
            const int s = std::int16_t(std::uint16_t(file[at] | file[at + 1] << 8));
            SetGrey(all, c, ypts - 1 - k, LevelOf(s));
        }
    }
    Image out(kMapSize, kMapSize);
    StretchDraw(all, out);
    return out;
}

// Returns the offset of the first sample. The header goes in by reference with the caller's
// values, which lets a test see whether a failed read touched it.
std::uint64_t HeaderOf(const TempDir& dir, const Bytes& bytes, TTerrainHeader& header)
{
    BinaryFile file(dir.Write("header.ter", bytes));
    return ReadTerrainHeader(file, header);
}

// Builds a header block with the tags at the given positions. The filler is lower-case letters,
// which can't form an upper-case tag by chance, and since tags are written in list order a later
// one overwrites an earlier one where they overlap.
TerrainHeaderBlock BlockWith(std::initializer_list<std::pair<int, const char*>> tags)
{
    TerrainHeaderBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::uint8_t('a' + i % 26);
    for (const auto& [pos, tag] : tags)
        for (int i = 0; i < 4; ++i)
            block[std::size_t(pos + i)] = std::uint8_t(tag[i]);
    return block;
}

} // namespace

TEST(FindTag, PositionsAndLimits)
{
    struct Row {
        int at;
        const char* written;
        const char* look;
        // FindTag returns the position just past the tag, where its value starts: 9 + 4 = 13. The
        // search starts at byte 9, so no match can give 0, which stands for not found.
        int expected;
    };
    const Row rows[] = {
        {9, "SIZE", "SIZE", 13},     // the first position searched
        {8, "SIZE", "SIZE", 0},      // bytes 0..8 are never part of a match
        {0, "SIZE", "SIZE", 0},
        {124, "ALTW", "ALTW", 128},  // the last position where all four bytes lie in the block
        {125, "ALTW", "ALTW", 0},    // would end past byte 127
        {40, "SIZE", "size", 0},     // case-sensitive
        {40, "SIZE", "SIZ", 0},      // a tag is four bytes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.written << " written at " << row.at << ", looking for " << row.look);
        TerrainHeaderBlock block = BlockWith({});
        // Stops at the end of the block: the tag at 125 leaves just its first three letters, in
        // bytes 125 to 127.
        for (int i = 0; i < 4 && row.at + i < kTerrainHeaderBlockSize; ++i)
            block[std::size_t(row.at + i)] = std::uint8_t(row.written[i]);
        EXPECT_EQ(FindTag(block, row.look), row.expected);
    }
}

TEST(FindTag, FirstOccurrenceWins)
{
    // Position decides, not the order of writing: the tag at 12 is written second yet gives 12 + 4
    // = 16.
    EXPECT_EQ(FindTag(BlockWith({{30, "XPTS"}, {12, "XPTS"}, {100, "XPTS"}}), "XPTS"), 16);
    EXPECT_EQ(FindTag(BlockWith({{30, "XPTS"}, {12, "YPTS"}}), "XPTS"), 34);
    EXPECT_EQ(FindTag(BlockWith({{12, "XPTS"}}), "YPTS"), 0);
}

TEST(ReadTerrainHeader, TagsAndDefaults)
{
    struct Row {
        const char* what;
        std::function<void(Bytes&)> write;
        TTerrainHeader expected;
        // Eight bytes past the start of ALTW, or 4 without that tag.
        std::uint64_t dataOffset;
    };
    // Tags have to lie in the 128-byte block but their values do not: ALTW at 124 has its values
    // at 128 and 130 and the samples at 132. Missing point counts become Size + 1 as unsigned
    // 16-bit numbers, so Size -32768 gives -32767, which reads as 32769.
    const Row rows[] = {
        {"all four tags",
         [](Bytes& b) {
             PutText(b, 16, "SIZE"), Put16(b, 20, 512), PutText(b, 24, "XPTS"), Put16(b, 28, 513);
             PutText(b, 32, "YPTS"), Put16(b, 36, 300), PutText(b, 72, "ALTW"), Put16(b, 76, 72);
             Put16(b, 78, 24);
         },
         {512, 513, 300, 72, 24}, 80},
        {"no XPTS or YPTS: Size + 1 each",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, 256), PutText(b, 40, "ALTW"), Put16(b, 44, 384); },
         {256, 257, 257, 384, 0}, 48},
        {"no ALTW: scale 1, base 0, data from byte 4",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, 64); },
         {64, 65, 65, 1, 0}, 4},
        {"no tags at all",
         [](Bytes&) {},
         {0, 1, 1, 1, 0}, 4},
        {"Size -1 gives 0 points in 16-bit arithmetic",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, -1); },
         {-1, 0, 0, 1, 0}, 4},
        {"Size 32767 gives 32768 points",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, 32767); },
         {32767, 32768, 32768, 1, 0}, 4},
        {"Size -32768 wraps to 32769 points",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, -32768); },
         {-32768, 32769, 32769, 1, 0}, 4},
        {"a later default uses the Size found first",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, 9), PutText(b, 24, "YPTS"), Put16(b, 28, 3); },
         {9, 10, 3, 1, 0}, 4},
        {"BaseHeight stored as -100 reads 65436; HeightScale -1 reads 65535",
         [](Bytes& b) { PutText(b, 72, "ALTW"), Put16(b, 76, -1), Put16(b, 78, -100); },
         {0, 1, 1, 65535, 65436}, 80},
        {"a tag ending past byte 127 is not found",
         [](Bytes& b) { PutText(b, 16, "SIZE"), Put16(b, 20, 1), PutText(b, 125, "XPTS"), Put16(b, 129, 7); },
         {1, 2, 2, 1, 0}, 4},
        {"the tag text inside an earlier value wins",
         [](Bytes& b) {
             PutText(b, 16, "NAME"), PutText(b, 20, "XPTS"), Put16(b, 24, 2);
             PutText(b, 32, "XPTS"), Put16(b, 36, 3);
         },
         {0, 2, 1, 1, 0}, 4},
        {"ALTW at 124: both values from past the block, data at 132",
         [](Bytes& b) { PutText(b, 124, "ALTW"), Put16(b, 128, 5), Put16(b, 130, 6); },
         {0, 1, 1, 5, 6}, 132},
        {"ALTW at 122: BaseHeight from bytes 128-129",
         [](Bytes& b) { PutText(b, 122, "ALTW"), Put16(b, 126, 7), Put16(b, 128, 300); },
         {0, 1, 1, 7, 300}, 130},
        {"YPTS at 123: low byte in the block, high byte from the file",
         [](Bytes& b) { PutText(b, 123, "YPTS"), Put16(b, 127, 0x0203); },
         {0, 1, 0x0203, 1, 0}, 4},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Bytes bytes(200, 0);
        PutText(bytes, 0, "TERRAGENTERRAIN ");
        row.write(bytes);
        // Preset to values that give away a field left unset: the base would stay 5 where a row
        // expects 0.
        TTerrainHeader header{1, 2, 3, 4, 5};
        EXPECT_EQ(HeaderOf(dir, bytes, header), row.dataOffset);
        EXPECT_EQ(header, row.expected);
    }
}

TEST(ReadTerrainHeader, AValuePastTheEndOfTheFileIsTruncatedAndLeavesTheHeader)
{
    struct Row {
        const char* what;
        std::size_t fileSize;
        int tagAt;
        const char* tag;
    };
    // The tag itself is whole in each row and the file ends inside its values. SIZE at 40 needs
    // bytes 44 and 45, and a 45-byte file ends with byte 44. That row also shows that a file
    // shorter than the 128-byte block is still searched for tags.
    const Row rows[] = {
        {"YPTS at 123 in a 128-byte file", 128, 123, "YPTS"},
        {"ALTW at 121 in a 128-byte file (BaseHeight missing)", 128, 121, "ALTW"},
        {"ALTW at 122 in a 129-byte file (half of BaseHeight)", 129, 122, "ALTW"},
        {"SIZE at 40 in a 45-byte file", 45, 40, "SIZE"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Bytes bytes(row.fileSize, 0);
        PutText(bytes, std::size_t(row.tagAt), row.tag);
        bytes.resize(row.fileSize);
        TTerrainHeader header{1, 2, 3, 4, 5};
        const std::string message = ErrorMessage([&] { HeaderOf(dir, bytes, header); });
        EXPECT_NE(message.find("truncated"), std::string::npos) << message;
        // No field may change, not even one whose value was read before the end was met.
        EXPECT_EQ(header, (TTerrainHeader{1, 2, 3, 4, 5}));
    }
}

TEST(LoadTerrainFile, SquareFileWithoutXptsIsCopiedOneToOneAndFlipped)
{
    // With no point tags in the file, 257 has to come from Size 256 plus 1.
    const Bytes b = TerragenBytes(
        {.xpts = 257, .ypts = 257, .sample = Varied, .heightScale = 100, .baseHeight = 20, .pointTags = false});
    TempDir dir;
    Workspace ws;
    LoadTerrainFile(ws, dir.Write("square.ter", b));
    EXPECT_EQ(ws.Header, (TTerrainHeader{256, 257, 257, 100, 20}));
    // 257 points on 257 pixels need no scaling, so only the flip is left: picture row y is file
    // row 256 - y.
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x)
            ASSERT_EQ(Level(ws.bmpHeight, x, y), LevelOf(Varied(x, 256 - y))) << x << "," << y;
}

TEST(LoadTerrainFile, LevelsAreTheHighByteWithTheTopBitInverted)
{
    struct Row {
        int sample;
        int level;
    };
    // The samples sit on both sides of a level step: -32513 + 32768 = 255 is level 0, and -32512
    // gives 256, level 1.
    const Row rows[] = {{-32768, 0}, {-32513, 0}, {-32512, 1}, {-1, 127}, {0, 128}, {255, 128},
                        {256, 129}, {32767, 255}};
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sample);
        Workspace ws;
        LoadTerrainFile(ws, dir.Write("one.ter", StandardTerrain(1, 1, [&](int, int) { return row.sample; })));
        EXPECT_EQ(Level(ws.bmpHeight, 0, 0), row.level);
        EXPECT_EQ(Level(ws.bmpHeight, 256, 256), row.level);
    }
}

// Files laid out by hand, each with a tag placement the tools never write: the header found,
// a few levels worked out by hand, and the whole map against reading every sample.
TEST(LoadTerrainFile, HandLaidFiles)
{
    struct Pixel {
        int x, y, level;
    };
    struct Row {
        const char* what;
        std::function<Bytes()> bytes;
        TTerrainHeader header;
        // Used for the reference picture only; LoadTerrainFile has to find the same place by
        // itself.
        std::size_t dataOffset;
        std::vector<Pixel> pixels;
    };
    const Row rows[] = {
        {"no ALTW: SIZE 1 at 12 and a 2 x 2 grid from byte 4, scale 1, base 0",
         [] {
             // The 2 x 2 samples fill bytes 4 to 11 and SIZE follows at 12. Both point counts come
             // from Size 1 plus 1, and the file is 18 bytes long, well short of a full block.
             Bytes b;
             PutText(b, 0, "TERR");
             Put16(b, 4, -32768); // file row 0 (the bottom), column 0
             Put16(b, 6, -1);
             Put16(b, 8, 0); // file row 1 (the top)
             Put16(b, 10, 32767);
             PutText(b, 12, "SIZE");
             Put16(b, 16, 1);
             return b;
         },
         {1, 2, 2, 1, 0}, 4,
         // columns 0..127, rows 0..127: file row 1, column 0
         {{0, 0, 128}, {127, 127, 128}, {128, 0, 255}, {0, 128, 0}, {256, 256, 127}}},
        {"no tags: everything from the value at byte 4",
         [] {
             // Lower-case filler holds no tag, so Size is 0 and the grid is 0 + 1 = 1 point each
             // way.
             Bytes b(128, 'x');
             Put16(b, 4, 0x1234);
             return b;
         },
         {0, 1, 1, 1, 0}, 4,
         {{0, 0, 146}, {128, 128, 146}, {256, 256, 146}}}, // (0x1234 + 32768) >> 8
        {"a tag inside an earlier value is the one used",
         [] {
             // The search matches at any position, not just where a chunk starts, so XPTS at 28 is
             // found before the one at 36. The grid is 2 wide and, with no YPTS, Size + 1 = 3
             // high; its samples start at 44 + 8 = 52.
             Bytes b;
             PutText(b, 0, "TERRAGENTERRAIN ");
             PutText(b, 16, "SIZE");
             Put16(b, 20, 2);
             PutText(b, 24, "NAME");
             PutText(b, 28, "XPTS");
             Put16(b, 32, 2); // the value inside NAME
             PutText(b, 36, "XPTS");
             Put16(b, 40, 3); // the real chunk
             PutText(b, 44, "ALTW");
             Put16(b, 48, 10);
             Put16(b, 50, 0);
             const int samples[3][2] = {{-32768, 0}, {-1, 32767}, {256, 512}}; // file rows, bottom first
             for (int k = 0; k < 3; ++k)
                 for (int c = 0; c < 2; ++c)
                     Put16(b, 52 + 2 * std::size_t(k * 2 + c), samples[k][c]);
             return b;
         },
         {2, 2, 3, 10, 0}, 52,
         // top row = file row 2, middle = file row 1, bottom right = file row 0, column 1
         {{0, 0, 129}, {256, 0, 130}, {0, 128, 127}, {256, 256, 128}}},
        {"YPTS at 123 takes its value from bytes 127 (3) and 128 (0), beyond the block",
         [] {
             // There is no SIZE, so Size is 0 and both counts come from their tags. YPTS stands
             // after the six samples in bytes 80 to 91, yet it is still inside the block and
             // counts. Sample i has level i.
             Bytes b;
             PutText(b, 0, "TERRAGENTERRAIN ");
             PutText(b, 24, "XPTS");
             Put16(b, 28, 2);
             PutText(b, 72, "ALTW");
             Put16(b, 76, 1);
             Put16(b, 78, 0);
             for (int i = 0; i < 6; ++i)
                 Put16(b, 80 + 2 * std::size_t(i), i * 256 - 32768);
             PutText(b, 123, "YPTS");
             Put16(b, 127, 3);
             b.resize(140, 0);
             return b;
         },
         {0, 2, 3, 1, 0}, 80,
         {{0, 0, 4}, {256, 256, 1}}}, // file row 2, column 0: sample 4; file row 0, column 1: sample 1
        {"ALTW at 122 reads BaseHeight from the file and the data follows it",
         [] {
             // ALTW at 122 has the scale in bytes 126 and 127 and the base in 128 and 129, so the
             // samples start at 130. They have levels 132, 136, 140 and 144, and -100 reads as
             // 65536 - 100 = 65436.
             Bytes b(122, 0);
             PutText(b, 16, "SIZE");
             Put16(b, 20, 1);
             PutText(b, 122, "ALTW");
             Put16(b, 126, 40);
             Put16(b, 128, -100);
             for (int i = 0; i < 4; ++i)
                 Put16(b, 130 + 2 * std::size_t(i), (i + 1) * 1024);
             return b;
         },
         {1, 2, 2, 40, 65436}, 130,
         {{0, 256, 132}, {256, 0, 144}}}, // file row 0, column 0: 1024; file row 1, column 1: 4096
        {"a 70-byte 3 x 3 file opens",
         [] {
             // Nine samples in bytes 48 to 65 and a closing EOF tag make 70 bytes, less than the
             // 128 of a full block. Sample i has level 16 * i.
             Bytes b;
             PutText(b, 0, "TERRAGENTERRAIN ");
             PutText(b, 16, "SIZE");
             Put16(b, 20, 2);
             PutText(b, 24, "XPTS");
             Put16(b, 28, 3);
             PutText(b, 32, "YPTS");
             Put16(b, 36, 3);
             PutText(b, 40, "ALTW");
             Put16(b, 44, 2);
             Put16(b, 46, 0);
             for (int i = 0; i < 9; ++i)
                 Put16(b, 48 + 2 * std::size_t(i), i * 4096 - 32768);
             PutText(b, 66, "EOF ");
             EXPECT_EQ(b.size(), 70u);
             return b;
         },
         {2, 3, 3, 2, 0}, 48,
         // file row 2, column 0: sample 6; the centre: sample 4; file row 0, column 2: sample 2
         {{0, 0, 96}, {128, 128, 64}, {256, 256, 32}}},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Bytes b = row.bytes();
        Workspace ws;
        LoadTerrainFile(ws, dir.Write("hand.ter", b));
        EXPECT_EQ(ws.Header, row.header);
        for (const Pixel& p : row.pixels)
            EXPECT_EQ(Level(ws.bmpHeight, p.x, p.y), p.level) << p.x << "," << p.y;
        // The levels above pin a few points independently of the reference; this covers the rest
        // of the picture.
        EXPECT_EQ(ws.bmpHeight, ReadEverything(b, row.dataOffset, row.header.XPts, row.header.YPts));
    }
}

TEST(LoadTerrainFile, StreamedReadEqualsReadingEverything)
{
    struct Row {
        int xpts, ypts;
    };
    // 65 covers about 4 x 4 pixels per sample; 513 is reduced; the others are uneven shapes.
    const Row rows[] = {{65, 65}, {513, 513}, {257, 257}, {300, 7}, {1, 1000}, {1000, 3}, {2, 2}};
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.xpts << " x " << row.ypts);
        const Bytes b = StandardTerrain(row.xpts, row.ypts, Varied);
        Workspace ws;
        LoadTerrainFile(ws, dir.Write("grid.ter", b));
        EXPECT_EQ(ws.Header.XPts, row.xpts);
        EXPECT_EQ(ws.Header.YPts, row.ypts);
        // Enlarging, reducing and shapes that do one on each axis, such as 300 x 7, must all pick
        // the same samples as StretchDraw on the full picture.
        EXPECT_EQ(ws.bmpHeight, ReadEverything(b, kStandardDataOffset, row.xpts, row.ypts));
    }
}

// Rows come from the page cache while it holds them and from the disk, announced, after the
// first that it does not: the image is the same wherever that happens.
TEST(LoadTerrainFile, ReadIsTheSameWhateverThePageCacheHolds)
{
    VELMORA_FULL_RUN_ONLY("a 32 MiB file written to the disk four times");
    // 4097 x 4097 points, 32 MiB: the page cache may drop only whole folios of up to 2 MiB.
    const Bytes b = StandardTerrain(4097, 4097, Varied);
    const Image expected = ReadEverything(b, kStandardDataOffset, 4097, 4097);
    struct Row {
        const char* what;
        // Below 0 only the sign counts and the first half is dropped; 1.0 starts at the end of the
        // file and drops nothing.
        double droppedFrom; // the part of the file from which on it is dropped from the cache
    };
    // The file holds the picture upside down: dropping from 0.5 on removes its top half and leaves
    // the bottom half cached.
    const Row rows[] = {{"all cached", 1.0}, {"nothing cached", 0.0}, {"the picture's bottom half cached", 0.5},
                        {"the picture's top half cached", -0.5}};
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Written anew for each row, since the row before may have pushed pages out of the cache.
        const std::string path = dir.Write("cold.ter", b);
        // A read-only descriptor is enough: fdatasync and posix_fadvise act on the file's pages,
        // not on what this descriptor wrote.
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fdatasync(fd), 0); // dirty pages cannot be dropped
        const auto size = off_t(b.size());
        const auto half = off_t(double(size) * 0.5);
        if (row.droppedFrom < 0) // the file's first rows are the bottom of the picture
            ::posix_fadvise(fd, 0, half, POSIX_FADV_DONTNEED);
        else
            ::posix_fadvise(fd, off_t(double(size) * row.droppedFrom), 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        Workspace ws;
        LoadTerrainFile(ws, path);
        EXPECT_EQ(ws.bmpHeight, expected);
    }
}

TEST(LoadTerrainFile, SixtyFiveSamplesCoverBlocksOfAboutFourPixels)
{
    // level = column + 100 on odd file rows, so both the column and the row show.
    const Bytes b = StandardTerrain(65, 65, [](int c, int k) { return (c + 100 * (k % 2)) * 256 - 32768; });
    TempDir dir;
    Workspace ws;
    LoadTerrainFile(ws, dir.Write("g65.ter", b));
    // Target column t takes column floor((2t + 1) * 65 / 514): 39 -> 9, 40..42 -> 10, 43 -> 11.
    // Target rows 0..3 take picture row 0 (file row 64), rows 4..7 picture row 1 (file row 63).
    struct Row {
        int x, y, level;
    };
    // At y = 8 picture row 2 is file row 62, an even one, so the 100 is gone again: 10 and not
    // 110. Pixel (256, 256) is column 64 of file row 0, level 64.
    const Row rows[] = {{39, 0, 9},   {40, 0, 10},  {42, 3, 10},  {43, 0, 11},
                        {40, 4, 110}, {42, 7, 110}, {40, 8, 10},  {256, 256, 64}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(Level(ws.bmpHeight, row.x, row.y), row.level);
    }
}

TEST(LoadTerrainFile, RefusalsLeaveHeaderAndHeightImage)
{
    TempDir dir;
    Bytes truncatedGrid = StandardTerrain(20, 20, Varied);
    // 20 x 20 samples need 800 bytes from byte 80 on, 880 in all; the file is cut to 879.
    truncatedGrid.resize(kStandardDataOffset + 20 * 20 * 2 - 1);
    Bytes emptyBySize(128, 0);
    PutText(emptyBySize, 16, "SIZE");
    // Size -1 plus 1 gives 0 points each way, a grid without samples.
    Put16(emptyBySize, 20, -1);
    const Bytes emptyColumns = StandardTerrain(0, 5, Varied);
    const Bytes emptyRows = StandardTerrain(5, 0, Varied);
    Bytes valuePastEnd(128, 0);
    // SIZE in the last four bytes is found, but its value would start at byte 128, where the file
    // has ended.
    PutText(valuePastEnd, 124, "SIZE");
    Bytes grid70Short(69, 0); // the 70-byte 3 x 3 layout, one byte short of its last sample
    PutText(grid70Short, 16, "SIZE");
    Put16(grid70Short, 20, 2);
    PutText(grid70Short, 40, "ALTW");
    // Nine samples from byte 48 need 66 bytes; 65 leaves half of the last one.
    grid70Short.resize(48 + 17);

    struct Row {
        const char* what;
        std::string path;
        const char* says;
    };
    const Row rows[] = {
        {"no such file", dir.file("missing.ter"), "Cannot open file "},
        {"a folder", dir.file(""), "Cannot open file "},
        {"elevations cut short", dir.Write("cut.ter", truncatedGrid), "truncated"},
        {"Size -1 without XPTS/YPTS", dir.Write("size-1.ter", emptyBySize), "empty"},
        {"XPTS 0", dir.Write("x0.ter", emptyColumns), "empty"},
        {"YPTS 0", dir.Write("y0.ter", emptyRows), "empty"},
        {"a value past the end of the file", dir.Write("value.ter", valuePastEnd), "truncated"},
        {"a 3 x 3 grid one byte short", dir.Write("short3.ter", grid70Short), "truncated"},
        {"an empty file", dir.Write("empty.ter", {}), " is empty"},
        {"a file of one byte (one sample needed at byte 4)", dir.Write("one.ter", {0}), "truncated"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        const std::string message = ErrorMessage([&] { LoadTerrainFile(ws, row.path); });
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        EXPECT_NE(message.find(row.path), std::string::npos) << message;
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}

TEST(LoadTerrainFile, ZeroGridNeverLeavesZeroRowsInTheHeader)
{
    TempDir dir;
    Workspace ws = FilledWorkspace();
    // The load must throw without storing the 0 rows it read, so the counts from FilledWorkspace
    // remain.
    EXPECT_THROW(LoadTerrainFile(ws, dir.Write("y0.ter", StandardTerrain(7, 0, Varied))), Error);
    EXPECT_NE(ws.Header.YPts, 0);
    EXPECT_NE(ws.Header.XPts, 0);
}

namespace {

std::string TerragenFixture(const char* name)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/terragen/" + name;
}

} // namespace

TEST(LoadTerrainFile, RealFileHeaders)
{
    VELMORA_NEED_FIXTURES();
    struct Row {
        const char* file;
        TTerrainHeader header;
    };
    // The point counts are Size + 1 in each of these files. A scale of 0, as in the last one, is
    // stored as read and not replaced by the 1 that a missing ALTW gives.
    const Row rows[] = {
        {"assimp-RealisticTerrain.ter", {256, 257, 257, 33, 13}},
        {"assimp-RealisticTerrain_Large.ter", {512, 513, 513, 72, 24}},
        {"assimp-RealisticTerrain-crlf-damaged.ter", {256, 257, 257, 33, 13}},
        {"cafu-Island.ter", {1024, 1025, 1025, 384, 0}},
        {"mwm-visualize-island.ter", {999, 1000, 1000, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Workspace ws;
        LoadTerrainFile(ws, TerragenFixture(row.file));
        EXPECT_EQ(ws.Header, row.header);
    }
}

TEST(LoadTerrainFile, RealFilePixelsAreFlipped)
{
    VELMORA_NEED_FIXTURES();
    Workspace ws;
    LoadTerrainFile(ws, TerragenFixture("assimp-RealisticTerrain.ter"));
    struct Row {
        int x, y, level;
    };
    // The first three points show the flip. The other five can't: (128, 128) maps to itself and
    // the four corners are all 72, so turning the picture over leaves them as they are.
    const Row rows[] = {{10, 20, 38}, {100, 50, 9}, {200, 180, 109}, {0, 0, 72}, {128, 128, 72},
                        {256, 256, 72}, {0, 256, 72}, {256, 0, 72}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(Level(ws.bmpHeight, row.x, row.y), row.level);
    }
}

TEST(LoadTerrainFile, RealFlatFileIsLevel128Everywhere)
{
    VELMORA_NEED_FIXTURES();
    Workspace ws;
    LoadTerrainFile(ws, TerragenFixture("mwm-visualize-island.ter"));
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            ASSERT_EQ(Level(ws.bmpHeight, x, y), 128);
}

TEST(LoadTerrainFile, RealIslandLevelsStayInTheirRange)
{
    VELMORA_NEED_FIXTURES();
    Workspace ws;
    LoadTerrainFile(ws, TerragenFixture("cafu-Island.ter"));
    // The start values lie the wrong way round, so the first pixel replaces both.
    int low = 255, high = 0;
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x) {
            low = std::min<int>(low, Level(ws.bmpHeight, x, y));
            high = std::max<int>(high, Level(ws.bmpHeight, x, y));
        }
    EXPECT_GE(low, 8);
    EXPECT_LE(high, 64);
    EXPECT_LT(low, high);
}

TEST(LoadTerrainFile, DamagedCopies)
{
    VELMORA_NEED_FIXTURES();
    Workspace ws = FilledWorkspace();
    const Snapshot before(ws);
    const std::string path = TerragenFixture("assimp-RealisticTerrain_Large-crlf-damaged.ter");
    const std::string message = ErrorMessage([&] { LoadTerrainFile(ws, path); });
    EXPECT_NE(message.find("truncated"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_TRUE(Snapshot(ws) == before);

    // The 257² copy still holds its whole block. File rows 0..169 (image rows 256..87) are
    // intact; from file row 170 on every sample is read one byte out of step.
    Workspace damaged, intact;
    LoadTerrainFile(damaged, TerragenFixture("assimp-RealisticTerrain-crlf-damaged.ter"));
    LoadTerrainFile(intact, TerragenFixture("assimp-RealisticTerrain.ter"));
    // The header lies before the damage, so both copies give the same one.
    EXPECT_EQ(damaged.Header, intact.Header);
    EXPECT_NE(damaged.bmpHeight, intact.bmpHeight);
    // Image row 87 is file row 256 - 87 = 169, the last one intact; the rows above it, 0 to 86,
    // are not compared.
    for (int y = 87; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            ASSERT_EQ(Level(damaged.bmpHeight, x, y), Level(intact.bmpHeight, x, y)) << x << "," << y;
}
