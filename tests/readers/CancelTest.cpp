// A map read called off part-way: every reader stops at the request, before its next read of
// the file, and the workspace keeps what it had. The reads of this program pass through the
// counting pread below, which raises the request while the reader is at work, at a read chosen
// by the test, so no thread or timing decides where the read is called off.
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"
#include "support/HeightMapFiles.h"
#include "support/ReaderFixtures.h"
#include "support/TiffFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

// Counts the reads while a request is set, and raises it at read number raiseAt.
struct ReadTrap {
    std::atomic<int> reads{0};
    int raiseAt = INT_MAX;
    FieldProgress* request = nullptr;

    void Count()
    {
        if (request && ++reads == raiseAt)
            request->cancelled = true;
    }
};

ReadTrap& Trap()
{
    static ReadTrap trap;
    return trap;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t pread(int fd, void* buf, std::size_t n, off_t offset)
{
    Trap().Count();
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return next(fd, buf, n, offset);
}

ssize_t pread64(int fd, void* buf, std::size_t n, off_t offset)
{
    return pread(fd, buf, n, offset);
}

ssize_t preadv2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    Trap().Count();
    static const auto next = Next<ssize_t (*)(int, const iovec*, int, off_t, int)>("preadv2");
    return next(fd, iov, count, offset, flags);
}

ssize_t preadv64v2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    return preadv2(fd, iov, count, offset, flags);
}

} // extern "C"

namespace {

// The reads LoadMapFile makes of path when the trap raises `request` at read raiseAt.
int ReadsOf(Workspace& ws, const std::string& path, FieldProgress& request, int raiseAt)
{
    ReadTrap& trap = Trap();
    trap.reads = 0;
    trap.raiseAt = raiseAt;
    trap.request = &request;
    try {
        LoadMapFile(ws, path, nullptr, &request);
    } catch (...) {
        trap.request = nullptr;
        throw;
    }
    trap.request = nullptr;
    return trap.reads;
}

std::string Picture(const TempDir& dir, const char* name, const char* format, QImage::Format pixels)
{
    // Noise, so that even a compressed file takes many reads.
    QImage image(1025, 1025, pixels);
    std::uint32_t state = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    const std::string path = dir.file(name);
    if (!image.save(QString::fromStdString(path), format))
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

std::string AsciiGrid(const TempDir& dir)
{
    std::string text = "ncols 1000\nnrows 1000\nxllcorner 0\nyllcorner 0\ncellsize 30\n";
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1000; ++x)
            text += std::to_string(1000 + (x * 13 + y * 7) % 2000) + ' ';
        text += '\n';
    }
    return dir.Write("grid.asc", text);
}

std::string Hgt(const TempDir& dir)
{
    std::string bytes(2 * 1201 * 1201, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        bytes[i + 1] = char(i / 2 % 251);
    return dir.Write("N45E006.hgt", bytes);
}

} // namespace

TEST(CancelledRead, EveryReaderStopsAtTheRequestAndChangesNothing)
{
    const TempDir dir("cancel");
    TiffLayout tiff;
    tiff.width = tiff.height = 1025;
    tiff.bits = 16;
    const std::string tiffPath = dir.file("map.tif");
    WriteTiff(tiffPath, tiff, [](std::uint32_t x, std::uint32_t y, int) { return double((x * 31 + y * 17) % 60000); });
    struct Row {
        const char* what;
        std::string path;
        int raiseAt; // a read well inside the file
    };
    const Row rows[] = {
        {"Terragen, one read a picked row", WriteTerragen(dir, "map.ter", {.xpts = 1025, .ypts = 1025,
                                                                           .sample = [](int c, int k) { return c * 64 + k; }}),
         40},
        {".r16, one read a picked row", dir.Write("map.r16", RawMapBytes(Ramp, 2 * 1025 * 1025)), 40},
        {"PNG, a read brings many scanlines", Picture(dir, "map.png", "PNG", QImage::Format_RGB32), 3},
        {"bitmap, read by the decoder in the module", Picture(dir, "map.bmp", "BMP", QImage::Format_RGB32), 20},
        {".hgt, one read a picked row", Hgt(dir), 40},
        {"ASCII grid, read in chunks", AsciiGrid(dir), 2},
        {"TIFF, one read a strip", tiffPath, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace whole;
        FieldProgress never;
        const int reads = ReadsOf(whole, row.path, never, INT_MAX);
        ASSERT_GT(reads, 2 * row.raiseAt) << "the file is too small to call its read off part-way";

        Workspace ws = FilledWorkspace();
        const Snapshot before(ws);
        FieldProgress request;
        int made = -1;
        EXPECT_THROW(made = ReadsOf(ws, row.path, request, row.raiseAt), FieldLoadCancelled);
        EXPECT_EQ(made, -1);
        EXPECT_EQ(Trap().reads.load(), row.raiseAt) << "a read after the request";
        EXPECT_TRUE(Snapshot(ws) == before);
    }
}

TEST(CancelledRead, ARequestRaisedBeforeTheReadStopsItAtOnce)
{
    const TempDir dir("cancel");
    const std::string path = dir.Write("ramp.raw", RawMapBytes(Ramp));
    Workspace ws = FilledWorkspace();
    const Snapshot before(ws);
    FieldProgress request;
    request.cancelled = true;
    EXPECT_THROW(ReadsOf(ws, path, request, INT_MAX), FieldLoadCancelled);
    EXPECT_EQ(Trap().reads.load(), 0);
    EXPECT_TRUE(Snapshot(ws) == before);
}

TEST(CancelledRead, TheKeptFileReadsAgainForTheFieldOnceTheMapIsRead)
{
    // The request covers the map read only: the field read later has its own.
    const TempDir dir("cancel");
    const std::string path = dir.Write("ramp.raw", RawMapBytes(Ramp));
    Workspace ws;
    FieldProgress request;
    std::shared_ptr<BinaryFile> file;
    LoadMapFile(ws, path, &file, &request);
    request.cancelled = true;
    FieldProgress progress;
    EXPECT_EQ(LoadFieldFile(*file, TMapFormat::mfRaw, progress).Value(5, 0), Ramp(5, 0));
}
