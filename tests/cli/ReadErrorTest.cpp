// Failures of the system while a file is read reach the user as what they are: a disk's read
// error as a read error, an exhausted memory as such, never as a damaged file.
#include "RenderRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace velmora::test;

// gcc says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_TEST_ASAN 1
#endif
#endif
#ifndef VELMORA_TEST_ASAN
#define VELMORA_TEST_ASAN 0
#endif

namespace {

std::string WriteBytes(const TempDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char(value >> (8 * i) & 0xFF);
}

// An 8-bit run-length bitmap of side x side pixels whose stream ends at once: a few hundred
// bytes that ask the decoder for side² bytes of memory.
std::string HugeRunLengthBitmap(std::uint32_t side)
{
    std::string b(14 + 40 + 256 * 4, '\0');
    b[0] = 'B', b[1] = 'M';
    Put32(b, 10, std::uint32_t(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, side);
    Put32(b, 22, side);
    b[26] = 1;  // planes
    b[28] = 8;  // bits per pixel
    Put32(b, 30, 1); // RLE8
    b += std::string("\0\1", 2); // end of bitmap
    Put32(b, 2, std::uint32_t(b.size()));
    return b;
}

// Room for the program and Qt's libraries, not for a 256 MiB picture.
constexpr rlim_t kAddressSpaceLimit = 192u << 20;

} // namespace

// The renderer runs with every read of the file failing with EIO from a given byte on (a
// preloaded seam over pread), before the reader has seen anything or in the middle of its
// rows, or, for a bitmap, inside Qt's decoder in the codec module.
TEST(RenderReadError, ADiskReadErrorReadsAsOne)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string bitmap = dir.file("ramp.bmp");
    ASSERT_EQ(RunRender({ramp, "--height", bitmap}).exitCode, 0);
    const std::string r16 = WriteBytes(dir, "ramp.r16", std::string(257 * 257 * 2, '\x41'));
    const std::string terragen = Fixture("terragen/assimp-RealisticTerrain.ter");
    struct Row {
        const char* what;
        std::string file;
        int failFrom;
    };
    const Row rows[] = {
        {"Terragen, the header", terragen, 0},
        {"Terragen, the rows", terragen, 4000},
        {"bitmap, the header", bitmap, 0},
        {"bitmap, in the decoder", bitmap, 5000},
        {"raw", ramp, 0},
        {"16-bit raw, the rows", r16, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RunResult run = RunRender({row.file, "--map", dir.file("map.png")},
                                        RunSetup{.environment = {{"LD_PRELOAD", VELMORA_FAIL_READS_LIBRARY},
                                                                 {"VELMORA_FAIL_READS", row.file},
                                                                 {"VELMORA_FAIL_READS_FROM", std::to_string(row.failFrom)}}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "error: Cannot read file " + row.file + ": Input/output error\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir.file("map.png")));
    }
}

// A picture whose decoding needs more memory than the process may have.
TEST(RenderReadError, RunningOutOfMemoryIsSaidSo)
{
#if defined(__SANITIZE_ADDRESS__) || VELMORA_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
    TempDir dir;
    const std::string bitmap = WriteBytes(dir, "huge.bmp", HugeRunLengthBitmap(16384));
    const RunResult run = RunRender({bitmap}, RunSetup{.inChild = [] {
        const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    }});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Not enough memory to open " + bitmap + "\n");
}
