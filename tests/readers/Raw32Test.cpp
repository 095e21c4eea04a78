/*
 * Checks square files of 32-bit floats: OpenRaw32File must give the samples unchanged as a field
 * with its lowest and highest value, and a height image stretched between those two. Raw32 builds
 * the files by hand; sizes that hold no square grid must be refused with the byte count in the
 * message.
 */
#include "readers/MapFormat.h"
#include "readers/Raw32.h"

#include "GridSamples.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace velmora;
using namespace velmora::test;

namespace {

Bytes Raw32(const std::vector<float>& samples)
{
    Bytes b;
    // bit_cast passes the bits on untouched, so a NaN reaches the file as such.
    for (const float f : samples)
        Put32(b, b.size(), std::bit_cast<std::uint32_t>(f));
    return b;
}

} // namespace

TEST(Raw32File, SmallFilesByHand)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        std::vector<float> samples;
        std::vector<double> field;
        std::vector<MapPixel> pixels;
        double lo, hi;
    };
    // Levels run from 0 at lo to 255 at hi: in the 3 x 3 row 0.1 of 0.4 is 63.75, level 64, and
    // 0.2 is 127.5, level 128. Samples without a height also show level 0.
    const Row rows[] = {
        {"1 x 1: level 128", {5.5f}, {5.5}, {{0, 0, 128}, {256, 256, 128}}, 5.5, 5.5},
        // NaN is no-data; an infinity is no height either. -2.5..1.5 stretched.
        {"2 x 2, little-endian", {1.5f, nan, inf, -2.5f}, {1.5, kNoData, kNoData, -2.5},
         {{0, 0, 255}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}}, -2.5, 1.5},
        // 0.1f is kept as the float it is, not as 0.1.
        {"3 x 3, full precision", {0.1f, 0, 0, 0, 0.2f, 0, 0, 0, 0.4f}, {double(0.1f), 0, 0, 0, double(0.2f), 0, 0, 0, double(0.4f)},
         {{0, 0, 64}, {128, 128, 128}, {256, 256, 255}, {256, 0, 0}}, 0, double(0.4f)},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = dir.Write("map.r32", Raw32(row.samples));
        ExpectSquareHeights(path, *OpenRaw32File(path), row.field, row.pixels, row.lo, row.hi);
    }
}

TEST(Raw32File, SizesThatAreNotSquareAreRefused)
{
    TempDir dir;
    // 8 bytes are two samples and 12 are three; 257 x 257 x 2 is the size of a 16-bit map and no
    // multiple of 4.
    for (const std::size_t bytes : {0ul, 3ul, 8ul, 12ul, 4ul * 257 * 257 + 4, 257ul * 257 * 2}) {
        SCOPED_TRACE(bytes);
        const std::string path = dir.Write("map.R32", Bytes(bytes, 0x40));
        EXPECT_EQ(RefusalOf(path), "32-bit float raw file " + path + " is not a square grid of 32-bit samples: "
                                       + std::to_string(bytes) + " bytes");
    }
}
