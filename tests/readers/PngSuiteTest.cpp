// Every PngSuite file: the valid ones give the height images the earlier Qt-based reader gave
// (each pinned by a checksum of its 257 x 257 levels, taken from that reader before it was
// replaced), the broken ones are refused with a message naming the file.
#include "readers/Png.h"

#include "support/FilledWorkspace.h"
#include "support/Fixtures.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

// Building the path touches no file, so this constant does no harm where the pictures are absent.
// The left side is made a path first because two plain strings cannot be joined with a slash.
const std::filesystem::path kSuite = std::filesystem::path(VELMORA_FIXTURES_DIR) / "pngsuite";

// FNV-1a over the levels, row by row.
std::uint64_t LevelChecksum(const Image& height)
{
    // The start value and the multiplier below are those of the 64-bit FNV-1a hash. Changing
    // either makes each pinned number wrong.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The order is part of the checksum: the same levels taken column by column would give another
    // number.
    for (int y = 0; y < height.height(); ++y)
        for (int x = 0; x < height.width(); ++x) {
            // The level is mixed in before the multiplication. The other way round is plain FNV-1,
            // which gives different sums.
            h ^= Level(height, x, y);
            // The product runs over 64 bits nearly each time. Unsigned arithmetic wraps, so the
            // result is well defined and the same on each machine.
            h *= 0x100000001b3ull;
        }
    return h;
}

// Many sums repeat on purpose, since the same picture is stored in several ways. The interlaced
// basi files match their basn twins, the oi files match basn0g16 and basn2c16 however their data
// is split into chunks, and the four z files match at each compression level. The bg files equal
// the basn files of the same type, so a background colour has no effect on the levels. When one
// sum fails while its twins hold, look at the feature that sets that file apart; when all of them
// fail, look at the step from colour to level or at LevelChecksum.
const std::map<std::string, std::uint64_t> kPinnedLevels = {
    {"basi0g01.png", 0x683b42d25935f78full},
    {"basi0g02.png", 0x705ad3b17fe57fdfull},
    {"basi0g04.png", 0x9bc9a791763751f7ull},
    {"basi0g08.png", 0x1db49444734e0af5ull},
    {"basi0g16.png", 0x9b20a1e9bf21a797ull},
    {"basi2c08.png", 0xf728e6f775315e8dull},
    {"basi2c16.png", 0xceace880d2ad1d3cull},
    {"basi3p01.png", 0x185559ca59b6fee9ull},
    {"basi3p02.png", 0xfdf265e8b1ba99e4ull},
    {"basi3p04.png", 0x970e579103e4f9d8ull},
    {"basi3p08.png", 0x8278d81c21f82ba8ull},
    {"basi4a08.png", 0x48fd51d390cc1c52ull},
    {"basi4a16.png", 0x1b4b363f8ffb725full},
    {"basi6a08.png", 0x7a802391826b4df1ull},
    {"basi6a16.png", 0x6eae82fb2cba364cull},
    {"basn0g01.png", 0x683b42d25935f78full},
    {"basn0g02.png", 0x705ad3b17fe57fdfull},
    {"basn0g04.png", 0x9bc9a791763751f7ull},
    {"basn0g08.png", 0x1db49444734e0af5ull},
    {"basn0g16.png", 0x9b20a1e9bf21a797ull},
    {"basn2c08.png", 0xf728e6f775315e8dull},
    {"basn2c16.png", 0xceace880d2ad1d3cull},
    {"basn3p01.png", 0x185559ca59b6fee9ull},
    {"basn3p02.png", 0xfdf265e8b1ba99e4ull},
    {"basn3p04.png", 0x970e579103e4f9d8ull},
    {"basn3p08.png", 0x8278d81c21f82ba8ull},
    {"basn4a08.png", 0x48fd51d390cc1c52ull},
    {"basn4a16.png", 0x1b4b363f8ffb725full},
    {"basn6a08.png", 0x7a802391826b4df1ull},
    {"basn6a16.png", 0x6eae82fb2cba364cull},
    {"bgai4a08.png", 0x48fd51d390cc1c52ull},
    {"bgai4a16.png", 0x1b4b363f8ffb725full},
    {"bgan6a08.png", 0x7a802391826b4df1ull},
    {"bgan6a16.png", 0x6eae82fb2cba364cull},
    {"bgbn4a08.png", 0x48fd51d390cc1c52ull},
    {"bggn4a16.png", 0x1b4b363f8ffb725full},
    {"bgwn6a08.png", 0x7a802391826b4df1ull},
    {"bgyn6a16.png", 0x6eae82fb2cba364cull},
    {"ccwn2c08.png", 0x40a30c5caff17582ull},
    {"ccwn3p08.png", 0x044e22ce5b8d9f01ull},
    {"cdfn2c08.png", 0x064c87cb445c4209ull},
    {"cdhn2c08.png", 0xec2020371c77352aull},
    {"cdsn2c08.png", 0x1b9cbc7d22f9007bull},
    {"cdun2c08.png", 0xff8528971204ab70ull},
    {"ch1n3p04.png", 0x970e579103e4f9d8ull},
    {"ch2n3p08.png", 0x8278d81c21f82ba8ull},
    {"cm0n0g04.png", 0xc42e107042753fe5ull},
    {"cm7n0g04.png", 0xc42e107042753fe5ull},
    {"cm9n0g04.png", 0xc42e107042753fe5ull},
    {"cs3n2c16.png", 0x201cf55aad9e76b8ull},
    {"cs3n3p08.png", 0x2a511c6076277200ull},
    {"cs5n2c08.png", 0x4312fa6530dc8378ull},
    {"cs5n3p08.png", 0x4312fa6530dc8378ull},
    {"cs8n2c08.png", 0x201cf55aad9e76b8ull},
    {"cs8n3p08.png", 0x201cf55aad9e76b8ull},
    {"ct0n0g04.png", 0xc42e107042753fe5ull},
    {"ct1n0g04.png", 0xc42e107042753fe5ull},
    {"cten0g04.png", 0x8ab8c3f48c01b317ull},
    {"ctfn0g04.png", 0xc621ca2462064fb7ull},
    {"ctgn0g04.png", 0x27186d6a981e6657ull},
    {"cthn0g04.png", 0xeaa7e954a15e84b7ull},
    {"ctjn0g04.png", 0x86a2938747fe3737ull},
    {"ctzn0g04.png", 0xc42e107042753fe5ull},
    {"f00n0g08.png", 0x81c0edf0d8efdc1full},
    {"f00n2c08.png", 0xeda58c6921c35a6full},
    {"f01n0g08.png", 0x19f66ecbafa838ffull},
    {"f01n2c08.png", 0xd8d05afa2691ac67ull},
    {"f02n0g08.png", 0x054e789f4751b286ull},
    {"f02n2c08.png", 0x20f45204e95e3809ull},
    {"f03n0g08.png", 0x26763be5bf23fbaeull},
    {"f03n2c08.png", 0x44410740cf6756e9ull},
    {"f04n0g08.png", 0x02701f70c04f3756ull},
    {"f04n2c08.png", 0x16a4881ee2b0b0b1ull},
    {"f99n0g04.png", 0x24d11bc506e83faeull},
    {"g03n0g16.png", 0x20c6770fb4403577ull},
    {"g03n2c08.png", 0x4e1143665e845ed7ull},
    {"g03n3p04.png", 0xb9eec0da8b6497b7ull},
    {"g04n0g16.png", 0x31765651c5c84802ull},
    {"g04n2c08.png", 0xec6a56ca4c5ec3b4ull},
    {"g04n3p04.png", 0x28477a1d2ada8be1ull},
    {"g05n0g16.png", 0x7e93b98fc83f71b1ull},
    {"g05n2c08.png", 0xf6ae291f75373e6dull},
    {"g05n3p04.png", 0xb833ff3ab2065f09ull},
    {"g07n0g16.png", 0x349cda30b1578df0ull},
    {"g07n2c08.png", 0xfd889269f1219464ull},
    {"g07n3p04.png", 0xa6b2c243cedafa1dull},
    {"g10n0g16.png", 0x1ee8c82b5ece52b6ull},
    {"g10n2c08.png", 0x95987be079fc64e5ull},
    {"g10n3p04.png", 0xddbd0b2fd6c94ce9ull},
    {"g25n0g16.png", 0xfda5b8b81d5635a0ull},
    {"g25n2c08.png", 0x0ac8a2265a32fd3eull},
    {"g25n3p04.png", 0xb528a8d906bf2356ull},
    {"oi1n0g16.png", 0x9b20a1e9bf21a797ull},
    {"oi1n2c16.png", 0xceace880d2ad1d3cull},
    {"oi2n0g16.png", 0x9b20a1e9bf21a797ull},
    {"oi2n2c16.png", 0xceace880d2ad1d3cull},
    {"oi4n0g16.png", 0x9b20a1e9bf21a797ull},
    {"oi4n2c16.png", 0xceace880d2ad1d3cull},
    {"oi9n0g16.png", 0x9b20a1e9bf21a797ull},
    {"oi9n2c16.png", 0xceace880d2ad1d3cull},
    {"pp0n2c16.png", 0xceace880d2ad1d3cull},
    {"pp0n6a08.png", 0xf728e6f775315e8dull},
    {"ps1n0g08.png", 0x1db49444734e0af5ull},
    {"ps1n2c16.png", 0xceace880d2ad1d3cull},
    {"ps2n0g08.png", 0x1db49444734e0af5ull},
    {"ps2n2c16.png", 0xceace880d2ad1d3cull},
    {"s01i3p01.png", 0x8ebc4bde2cf7eb64ull},
    {"s01n3p01.png", 0x8ebc4bde2cf7eb64ull},
    {"s02i3p01.png", 0x6cbcfeaebfc95e18ull},
    {"s02n3p01.png", 0x6cbcfeaebfc95e18ull},
    {"s03i3p01.png", 0x75605bdd11908e3eull},
    {"s03n3p01.png", 0x75605bdd11908e3eull},
    {"s04i3p01.png", 0xd7f9bd6db9d359c0ull},
    {"s04n3p01.png", 0xd7f9bd6db9d359c0ull},
    {"s05i3p02.png", 0xbc497645debdb2f0ull},
    {"s05n3p02.png", 0xbc497645debdb2f0ull},
    {"s06i3p02.png", 0xff9736eabe7c9588ull},
    {"s06n3p02.png", 0xff9736eabe7c9588ull},
    {"s07i3p02.png", 0xd51fb77ee8986c10ull},
    {"s07n3p02.png", 0xd51fb77ee8986c10ull},
    {"s08i3p02.png", 0xc749a7432374051eull},
    {"s08n3p02.png", 0xc749a7432374051eull},
    {"s09i3p02.png", 0xb9f8a79db45de0f8ull},
    {"s09n3p02.png", 0xb9f8a79db45de0f8ull},
    {"s32i3p04.png", 0xdd3a45222de997f0ull},
    {"s32n3p04.png", 0xdd3a45222de997f0ull},
    {"s33i3p04.png", 0x2c514a2bf0ee8c28ull},
    {"s33n3p04.png", 0x2c514a2bf0ee8c28ull},
    {"s34i3p04.png", 0xf1fabd18bdea2a12ull},
    {"s34n3p04.png", 0xf1fabd18bdea2a12ull},
    {"s35i3p04.png", 0xaedfec74b453a4b6ull},
    {"s35n3p04.png", 0xaedfec74b453a4b6ull},
    {"s36i3p04.png", 0xfd81b3fcb6a86ef1ull},
    {"s36n3p04.png", 0xfd81b3fcb6a86ef1ull},
    {"s37i3p04.png", 0x8bf11891d6d9997eull},
    {"s37n3p04.png", 0x8bf11891d6d9997eull},
    {"s38i3p04.png", 0xe483fa219a6a3747ull},
    {"s38n3p04.png", 0xe483fa219a6a3747ull},
    {"s39i3p04.png", 0xce6e8e536e58dc0dull},
    {"s39n3p04.png", 0xce6e8e536e58dc0dull},
    {"s40i3p04.png", 0xece711f137e7bc13ull},
    {"s40n3p04.png", 0xece711f137e7bc13ull},
    {"tbbn0g04.png", 0x25df39e75b40679cull},
    {"tbbn2c16.png", 0x99149fd1b052f9f1ull},
    {"tbbn3p08.png", 0x10ccf57534fbaf71ull},
    {"tbgn2c16.png", 0x99149fd1b052f9f1ull},
    {"tbgn3p08.png", 0x10ccf57534fbaf71ull},
    {"tbrn2c08.png", 0x99149fd1b052f9f1ull},
    {"tbwn0g16.png", 0xcc82fbb56a014e69ull},
    {"tbwn3p08.png", 0x10ccf57534fbaf71ull},
    {"tbyn3p08.png", 0x10ccf57534fbaf71ull},
    {"tm3n3p02.png", 0x8ebc4bde2cf7eb64ull},
    {"tp0n0g08.png", 0x8134722c9fe06961ull},
    {"tp0n2c08.png", 0xe66e11e7969ae2f1ull},
    {"tp0n3p08.png", 0xf4fbdc4d62efe871ull},
    {"tp1n3p08.png", 0x10ccf57534fbaf71ull},
    {"z00n2c08.png", 0xbd30f6d663b9183cull},
    {"z03n2c08.png", 0xbd30f6d663b9183cull},
    {"z06n2c08.png", 0xbd30f6d663b9183cull},
    {"z09n2c08.png", 0xbd30f6d663b9183cull},
};

} // namespace

// Runs the whole table in one test. A failing file is reported under its name and the loop goes
// on, so a single run shows all the files that a change in the reader affects.
TEST(PngSuite, EveryValidFileGivesThePinnedLevels)
{
    // Stands before the loop because each step of it opens a picture from the suite.
    VELMORA_NEED_FIXTURES();
    for (const auto& [name, checksum] : kPinnedLevels) {
        SCOPED_TRACE(name);
        // A workspace of its own for each file, so the levels of the picture before cannot pass
        // for this one's.
        Workspace ws = FilledWorkspace();
        // Copied before the load for the comparison at the end of the loop.
        const TTerrainHeader header = ws.Header;
        // An Error that left the loop would end the test at the first refused file and hide the
        // results of the rest.
        try {
            LoadPngFile(ws, (kSuite / name).string());
        } catch (const Error& e) {
            // Records the failure without stopping, together with the reader's own reason for the
            // refusal.
            ADD_FAILURE() << e.what();
            // After a refusal the workspace does not hold this picture, so comparing its checksum
            // would only add a second, misleading failure.
            continue;
        }
        // The sum tells that some level differs but not which one; to find the pixel, the two
        // images have to be compared directly.
        EXPECT_EQ(LevelChecksum(ws.bmpHeight), checksum);
        // LoadPngFile by itself leaves the header alone. It is opening a PNG through LoadMapFile
        // that sets one, so code that calls this function directly must not count on a new header.
        EXPECT_EQ(ws.Header, header);
    }
}

// Each of the fourteen files has one reason, and the reader must give that one even if it could
// find more wrong further on. The six with a damaged signature are all told apart from a bad
// checksum, colour type, bit depth or chunk position, so the order of the reader's checks matters.
TEST(PngSuite, EveryBrokenFileIsRefusedNamingItsReason)
{
    VELMORA_NEED_FIXTURES();
    // File, then the reason: its name says what is broken (PngSuite's own key).
    const std::map<std::string, std::string> broken = {
        {"xc1n0g08.png", "invalid color type"},      {"xc9n2c08.png", "invalid color type"},
        {"xcrn0g04.png", "invalid signature"},       {"xcsn0g01.png", "invalid chunk checksum"},
        {"xd0n2c08.png", "invalid bit depth"},       {"xd3n2c08.png", "invalid bit depth"},
        {"xd9n2c08.png", "invalid bit depth"},       {"xdtn0g01.png", "invalid chunk position"},
        {"xhdn0g08.png", "invalid chunk checksum"},  {"xlfn0g04.png", "invalid signature"},
        {"xs1n0g01.png", "invalid signature"},       {"xs2n0g01.png", "invalid signature"},
        {"xs4n0g01.png", "invalid signature"},       {"xs7n0g01.png", "invalid signature"},
    };
    for (const auto& [name, reason] : broken) {
        SCOPED_TRACE(name);
        // The same string goes to the reader and into the expected message; a path spelled another
        // way would fail the comparison.
        const std::string path = (kSuite / name).string();
        Workspace ws = FilledWorkspace();
        // Taken after the filling and before the load, so it holds just the state that a refused
        // file has to leave behind.
        const Snapshot before(ws);
        // The message is compared in full. For xs2n0g01.png it is "PNG image ", the path, " is not
        // valid: " and then "invalid signature". Should the file load after all, there is no such
        // message and the comparison fails.
        EXPECT_EQ(ErrorMessage([&] { LoadPngFile(ws, path); }), "PNG image " + path + " is not valid: " + reason);
        // A reader that stores levels while it is still decoding would fail here, for instance on
        // a checksum found wrong only after some of the data was used.
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}
