// Every prefix of a real file, from the whole file down to nothing, is either refused with a
// message or opened, and the same way each time it is tried: a cut file never crashes a reader,
// never hangs it, and nothing a reader shows depends on memory it did not fill.
#include "readers/MapFormat.h"
#include "support/Fixtures.h"
#include "support/FullRun.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

// The message when opening the file is refused, nothing when it opens.
std::optional<std::string> Refusal(Workspace& ws, const std::string& path)
{
    try {
        LoadMapFile(ws, path);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// `name`'s suffix chooses the reader, as for any file the user opens.
void SweepPrefixes(const std::string& fixture, const std::string& name)
{
    const std::string whole = ReadFileBytes(std::string(VELMORA_FIXTURES_DIR "/") + fixture);
    ASSERT_FALSE(whole.empty());
    // The bytes live in memory, where cutting them costs nothing, behind a link of the right name.
    const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, whole.data(), whole.size()), ssize_t(whole.size()));
    TempDir dir;
    const std::string path = dir.file(name);
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd), path);

    // Two workspaces take each attempt in turn: a refusal leaves either as it was, an open fills
    // both, and then both must show the same.
    Workspace first, second;
    int opened = 0;
    // The whole run tries every prefix; a developer's tries every cut within the first and the
    // last KiB (headers, palettes, trailers) and every 61st between, which still cuts every row.
    const std::size_t stride = SweepStride(61);
    for (std::size_t size = whole.size() + 1; size-- > 0;) {
        if (size >= 1024 && whole.size() - size >= 1024 && (whole.size() - size) % stride != 0)
            continue;
        ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
        const std::optional<std::string> once = Refusal(first, path);
        const std::optional<std::string> again = Refusal(second, path);
        ASSERT_EQ(once, again) << size << " bytes";
        if (once) {
            ASSERT_FALSE(once->empty()) << size << " bytes: refused without a message";
            continue;
        }
        ++opened;
        ASSERT_EQ(Snapshot(first), Snapshot(second)) << size << " bytes opened two ways";
    }
    ::close(fd);
    EXPECT_GE(opened, 1) << "the whole file did not open";
}

} // namespace

TEST(TruncationSweep, Terragen)
{
    VELMORA_NEED_FIXTURES();
    SweepPrefixes("terragen/assimp-RealisticTerrain.ter", "cut.ter");
}

// A palette and rows of one bit per pixel: the palette and every row cut somewhere.
TEST(TruncationSweep, Bitmap)
{
    VELMORA_NEED_FIXTURES();
    SweepPrefixes("bmpsuite/g/pal1.bmp", "cut.bmp");
}

// Interlaced 16-bit colour: seven passes, each cut somewhere.
TEST(TruncationSweep, Png)
{
    VELMORA_NEED_FIXTURES();
    SweepPrefixes("pngsuite/basi2c16.png", "cut.png");
}
