/*
 * Checks the PGM reader on pictures small enough to work out by hand, in the binary form P5 and
 * the plain form P2. Good files are opened by OpenPgmFile for their facts and samples, then
 * through LoadMapFile for the map pixels, levels and header. Bad files go through RefusalOf, which
 * also wants the workspace unchanged and standard error empty. The maxval decides both the width
 * of a binary sample and the scale of the levels.
 */
#include "readers/MapFormat.h"
#include "readers/Pgm.h"

#include "GridSamples.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Binary(std::string_view header, const std::vector<int>& samples, bool twoBytes)
{
    Bytes b = Text(header);
    for (const int s : samples) {
        // The high byte goes first, as PGM stores samples above 255. Without twoBytes only the low
        // byte is written, so the caller must choose the width that fits the maxval.
        if (twoBytes)
            b.push_back(std::uint8_t(s >> 8));
        b.push_back(std::uint8_t(s & 0xFF));
    }
    return b;
}

} // namespace

TEST(PgmFile, SmallPicturesByHand)
{
    struct Row {
        const char* what;
        // In P5 exactly one white-space byte ends the header; the rows use a line feed, a carriage
        // return and a tab. Any byte after it is already a sample.
        Bytes file;
        std::vector<double> field;
        // A level is floor(code × 256 / (maxval + 1)). With maxval 255 it is the code itself, with
        // 1 the code 1 gives 128, and with 1000 the code 258 gives 66048 / 1001 = 65.
        std::vector<MapPixel> pixels;
        std::uint32_t maxval;
        const char* sampleType;
    };
    // A 3 x 2 picture: map columns 0..85 take column 0, 86..170 column 1, the rest column 2;
    // map rows 0..127 the top row.
    const Row rows[] = {
        {"P5, 8 bits, comments in the header", Binary("P5\n# made by hand\n3 2 # sides\n255\n", {0, 77, 255, 1, 2, 3}, false),
         {0, 77, 255, 1, 2, 3}, {{0, 0, 0}, {86, 0, 77}, {256, 0, 255}, {0, 128, 1}, {256, 256, 3}}, 255, "unsigned 8-bit"},
        // maxval 1000: two bytes, big-endian; floor(code × 256 / 1001).
        {"P5, maxval 1000", Binary("P5 3 2 1000\n", {0, 258, 500, 1000, 999, 1}, true),
         {0, 258, 500, 1000, 999, 1}, {{86, 0, 65}, {256, 0, 127}, {0, 128, 255}, {86, 128, 255}, {256, 256, 0}}, 1000,
         "unsigned 16-bit"},
        {"P5, maxval 65535: the high byte", Binary("P5\r\n3 2\r\n65535\r", {0x12FF, 0xFF00, 0x00FF, 0, 0, 65535}, true),
         {0x12FF, 0xFF00, 0x00FF, 0, 0, 65535}, {{0, 0, 0x12}, {86, 0, 0xFF}, {256, 0, 0}, {256, 256, 255}}, 65535,
         "unsigned 16-bit"},
        {"P5, maxval 255 keeps one byte", Binary("P5 3 2 255\t", {0x80, 0x81, 0x82, 0x83, 0x84, 0x85}, false),
         {0x80, 0x81, 0x82, 0x83, 0x84, 0x85}, {{0, 0, 0x80}, {256, 256, 0x85}}, 255, "unsigned 8-bit"},
        {"P5, maxval 1", Binary("P5 3 2 1\n", {0, 1, 0, 1, 0, 1}, false), {0, 1, 0, 1, 0, 1},
         {{0, 0, 0}, {86, 0, 128}}, 1, "unsigned 8-bit"},
        // Plain: floor(code × 256 / 16); line breaks anywhere.
        {"P2, maxval 15", Text("P2\n3 2\n15\n0 15 8\n# a comment\n1\n2 3\n"), {0, 15, 8, 1, 2, 3},
         {{0, 0, 0}, {86, 0, 240}, {256, 0, 128}, {0, 128, 16}, {256, 256, 48}}, 15, "unsigned 8-bit"},
        {"P2, maxval 65535", Text("P2 3 2 65535 65535 256 0 1 2 3"), {65535, 256, 0, 1, 2, 3},
         {{0, 0, 255}, {86, 0, 1}}, 65535, "unsigned 16-bit"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("map.pgm", row.file);
        const auto grid = OpenPgmFile(path);
        // PGM samples are codes on the scale of the maxval, not heights, so they are not stretched
        // between the lowest and highest found.
        EXPECT_EQ(grid->facts().scale, SampleScale::Codes);
        EXPECT_EQ(grid->facts().maxval, row.maxval);
        EXPECT_EQ(grid->facts().sampleType, row.sampleType);
        ExpectSamples(AllSamples(*grid), row.field);

        const std::optional<MapLevels> levels = ExpectMap(path, row.pixels, TTerrainHeader{1, 3, 2, 32, 0});
        // The last two numbers are the range of heights, which stays 0 for codes.
        EXPECT_EQ(levels, (MapLevels{SampleScale::Codes, row.maxval, 0, 0}));
    }
}

TEST(PgmFile, RefusalsNameTheFileAndTheLine)
{
    struct Row {
        const char* what;
        Bytes file;
        // Compared in full, so any change to the reader's wording has to be made here as well.
        std::string says; // after "PGM file <path>"
    };
    const Row rows[] = {
        {"a colour picture", Text("P6 1 1 255\nabc"), ", line 1: not a PGM picture (it starts neither with P5 nor with P2)"},
        {"empty", Text(""), ", line 1: not a PGM picture (it starts neither with P5 nor with P2)"},
        {"no space after the magic", Text("P53 2 255\n"), ", line 1: not a PGM picture (it starts neither with P5 nor with P2)"},
        {"a width of 0", Text("P5\n0 2 255\n"), ", line 2: the width must be a whole number from 1 to 1073741824, not '0'"},
        {"a fractional height", Text("P2\n3\n2.5 255\n"), ", line 3: the height must be a whole number from 1 to 1073741824, not '2.5'"},
        {"maxval 0", Text("P5 3 2 0\n"), ", line 1: the maxval must be a whole number from 1 to 65535, not '0'"},
        {"maxval 65536", Text("P5 3 2\n\n65536\n"), ", line 3: the maxval must be a whole number from 1 to 65535, not '65536'"},
        {"a header that ends", Text("P5 3 2"), ", line 1: the maxval must be a whole number from 1 to 65535, but the file ends"},
        {"P5 one byte short", Binary("P5 3 2 255\n", {1, 2, 3, 4, 5}, false),
         " is truncated: 3 x 2 samples need 17 bytes, it has 16"},
        {"P5 of 16 bits one sample short", Binary("P5 3 2 256\n", {1, 2, 3, 4, 5}, true),
         " is truncated: 3 x 2 samples need 23 bytes, it has 21"},
        {"P2 with a sample above maxval", Text("P2 3 2 15\n1 2 3\n4 16 5\n"), ", line 3: '16' is not a sample from 0 to 15"},
        {"P2 with a word", Text("P2 3 2 15\n1 2 3\n4 five 5\n"), ", line 3: 'five' is not a sample from 0 to 15"},
        {"P2 with a negative sample", Text("P2 3 2 15\n1 -2 3\n4 5 5\n"), ", line 2: '-2' is not a sample from 0 to 15"},
        {"P2 short", Text("P2 3 2 15\n1 2 3\r\n4 5\r\n"), ", line 3: the picture ends after 5 of 6 samples"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("bad.pgm", row.file);
        // The path is part of the message, and what follows it starts with a comma when a line is
        // named and with a space when only the size is wrong.
        EXPECT_EQ(RefusalOf(path), "PGM file " + path + row.says);
    }
}
