/*
 * Checks how pictures and text reach a path: which format a suffix selects, what bytes land there,
 * and what a failed write leaves behind. Most tests make a temporary folder, write through
 * WriteImageFile or WriteTextFile, then read the bytes back and list the folder, so a leftover
 * temporary file shows up as an extra name. Failures are turned into text by ErrorOf and compared
 * with a message made of the path and the reason. One test changes the umask of the whole process
 * and has to put it back.
 */
#include "export/FileOutput.h"
#include "model/Error.h"
#include "support/FileSystemLimits.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

using namespace velmora;
using velmora::test::ErrorOf;
using velmora::test::FileSizeLimit;
using velmora::test::SmallFilesystem;
using velmora::test::NamesIn;
using velmora::test::ReadFileBytes;
using velmora::test::TempDir;
using velmora::test::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

// A 257 x 257 picture that compresses badly, so its files are tens of kilobytes.
Image Noisy()
{
    Image image(257, 257);
    std::uint32_t state = 12345;
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x)
            for (int i = 0; i < Image::kBytesPerPixel; ++i) {
                state = state * 1103515245u + 12345u;
                // The top byte is taken because the low bits of such a generator repeat in short
                // cycles, which would compress well. The fixed seed gives the same picture each
                // run: the first state is 3554416254, so the first byte is 211.
                image.pixelBytes(x, y)[i] = std::uint8_t(state >> 24);
            }
    return image;
}

} // namespace

TEST(ImageFormatOf, SuffixDecidesPngWithoutOne)
{
    struct Case {
        std::string path;
        std::string format;
    };
    // Only the last dot of the file name counts, in either case of letters: a.b.ppm gives ppm,
    // while the dot in folder.d/map belongs to the folder and leaves the default png. A name
    // ending in a dot has an empty suffix and gets the default too.
    const Case cases[] = {
        {"map.png", "png"},       {"MAP.PNG", "png"},        {"out/graph.bmp", "bmp"},
        {"a.b.ppm", "ppm"},       {"/dev/stdout", "png"},    {"folder.d/map", "png"},
        {".png", "png"},          {"map.", "png"},           {"x.Jpg", "jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ImageFormatOf(c.path), c.format);
    }
}

TEST(ImageFormatOf, UnknownSuffixNamesTheSupportedFormats)
{
    const std::string message = ErrorOf([] { ImageFormatOf("out/map.xyz"); });
    // The quotes matter: a bare .xyz would also be found inside the path, so only the quoted form
    // shows that the suffix is named by itself.
    EXPECT_NE(message.find("'.xyz'"), std::string::npos) << message;
    EXPECT_NE(message.find("out/map.xyz"), std::string::npos) << message;
    for (const char* format : {"bmp", "png", "ppm"})
        EXPECT_NE(message.find(format), std::string::npos) << format << " in " << message;
}

// Each format reads back as the pixels written; lossless ones exactly.
TEST(WriteImageFile, WritesTheFormatItsSuffixNames)
{
    TempDir dir;
    Image image(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = image.pixelBytes(x, y);
            // No value wraps: the first two reach 180 and 200, and the third runs from 200 down to
            // 142. A different formula for each channel makes a swapped pair show.
            p[0] = std::uint8_t(30 * x), p[1] = std::uint8_t(50 * y), p[2] = std::uint8_t(200 - 9 * x - y), p[3] = 77;
        }
    QImage expected(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* p = image.pixelBytes(x, y);
            expected.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    struct Case {
        std::string name;
        const char* magic; // the file's first bytes
        bool lossless;
    };
    const Case cases[] = {
        {"map.png", "\x89PNG", true},
        {"map", "\x89PNG", true},
        {"map.BMP", "BM", true},
        {"map.ppm", "P6", true},
        {"map.jpg", "\xFF\xD8\xFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GTEST_SKIP returns from the whole test, so the JPEG row has to stay last; rows after it
        // would go unchecked.
        if (!c.lossless && !QImageWriter::supportedImageFormats().contains("jpg"))
            GTEST_SKIP() << "no JPEG writer installed";
        const std::string path = dir.file(c.name);
        WriteImageFile(image, path);
        EXPECT_EQ(ReadFileBytes(path).rfind(c.magic, 0), 0u);
        QImage back(QString::fromStdString(path), ImageFormatOf(path).c_str());
        ASSERT_EQ(back.size(), QSize(7, 5));
        if (c.lossless) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), expected);
        }
    }
}

// 8-bit RGB without alpha, deflated at zlib level 1 (the FLEVEL bits of the stream header are 0).
TEST(WriteImageFile, PngIsRgbAtTheFastestLevel)
{
    TempDir dir;
    const std::string path = dir.file("noisy.png");
    WriteImageFile(Noisy(), path);
    const std::string png = ReadFileBytes(path);
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets below
    // are in range. The chunk type is at 12, after its length; its data starts at 16 with width
    // and height, which puts the depth at 24.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(int(png[24]), 8); // bit depth
    EXPECT_EQ(int(png[25]), 2); // colour type: RGB
    const auto idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    EXPECT_EQ(std::uint8_t(png[idat + 4]), 0x78);
    // The cast comes before the shift because a plain char may be negative. Level 1 writes 0x01
    // here, giving 0, while zlib's default level writes 0x9C, giving 2.
    EXPECT_EQ(std::uint8_t(png[idat + 5]) >> 6, 0) << "zlib level above 1";
}

TEST(WriteTextFile, ReplacesAnExistingFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("profile.csv");
    // Much longer than the new text, so overwriting without truncating would leave 994 old bytes
    // behind.
    WriteFileBytes(path, std::string(1000, 'o'));
    WriteTextFile("index\n", path);
    EXPECT_EQ(ReadFileBytes(path), "index\n");
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"profile.csv"});
}

// The new file takes the old one's place as the user had it: its permissions, and behind a
// symbolic link the file the link names, the link staying a link. A new file is made as any
// program makes one, 0666 less the umask.
TEST(WriteTextFile, KeepsPermissionsAndLinks)
{
    TempDir dir;
    const std::string kept = dir.file("kept.csv");
    WriteFileBytes(kept, "old\n");
    // Differs from the 0640 that a new file gets under the umask below, so a replacement that took
    // default permissions would show.
    ASSERT_EQ(::chmod(kept.c_str(), 0604), 0);
    const std::string link = dir.file("link.csv");
    std::filesystem::create_symlink("kept.csv", link);
    const mode_t oldMask = ::umask(027);
    WriteTextFile("via link\n", link);
    WriteTextFile("new\n", dir.file("new.csv"));
    ::umask(oldMask);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(kept), "via link\n");
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    ASSERT_EQ(::stat(dir.file("new.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "0666 less the umask 027";
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"kept.csv", "link.csv", "new.csv"}));
}

// Every failure names the path and the reason, leaves an existing file as it was and no
// temporary file beside it.
TEST(FileOutput, FailedWritesLeaveNothingBehind)
{
    TempDir dir;
    const std::string old = "the previous file\n";
    const std::string existing = dir.file("existing.png");
    const std::string missingFolder = dir.file("no-such-folder/map.png");
    struct Case {
        const char* name;
        std::string path;
        std::string message;
        std::function<void(const std::string&)> write;
    };
    const Image noisy = Noisy();
    const auto image = [&](const std::string& path) { WriteImageFile(noisy, path); };
    const auto text = [](const std::string& path) { WriteTextFile(std::string(100000, 'x'), path); };
    const Case cases[] = {
        {"image to /dev/full", "/dev/full", "Cannot write file /dev/full: No space left on device", image},
        {"text to /dev/full", "/dev/full", "Cannot write file /dev/full: No space left on device", text},
        {"missing folder", missingFolder, "Cannot write file " + missingFolder + ": No such file or directory", image},
        {"a folder", dir.path().string(), "Cannot write file " + dir.path().string() + ": ", text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(existing, old);
        const std::string message = ErrorOf([&] { c.write(c.path); });
        // The expected text is compared as a prefix, since the folder row leaves the reason open;
        // the next check then demands that some reason follows.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        EXPECT_GT(message.size(), std::string("Cannot write file " + c.path + ": ").size()) << message;
        EXPECT_EQ(ReadFileBytes(existing), old);
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"existing.png"});
    }
    // Writing to /dev/full never replaces the device with a file.
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(FileOutput, FileSizeLimitLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("map.png");
    WriteFileBytes(path, "old");
    const Image noisy = Noisy();
    std::string message;
    {
        // 4096 bytes is well below the size of the noisy PNG, so the write has to fail part way.
        const FileSizeLimit limit(4096);
        message = ErrorOf([&] { WriteImageFile(noisy, path); });
    }
    EXPECT_EQ(message, "Cannot write file " + path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"map.png"});
}

// A filesystem that fills up part way: only where this test may mount a small tmpfs.
TEST(FileOutput, FullFilesystemLeavesTheOldFile)
{
    TempDir dir;
    const SmallFilesystem filesystem(dir.path() / "small");
    if (!filesystem.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << filesystem.whyNot() << "); not checked";
    const fs::path& mountPoint = filesystem.path();

    const std::string path = (mountPoint / "map.png").string();
    WriteFileBytes(path, "old");
    const std::string message = ErrorOf([&] { WriteImageFile(Noisy(), path); });
    EXPECT_EQ(message, "Cannot write file " + path + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(NamesIn(mountPoint), std::vector<std::string>{"map.png"});
    // With the space there, the same write succeeds.
    fs::remove(path);
    const std::string small = (mountPoint / "small.csv").string();
    // Removing the old file frees only its three bytes, so this write also shows that the failed
    // attempt did not keep the filesystem full.
    WriteTextFile("index\n", small);
    EXPECT_EQ(ReadFileBytes(small), "index\n");
}

// Devices and pipes are written in place; a pipe with no reader is refused at once.
TEST(FileOutput, DevicesAndPipes)
{
    TempDir dir;
    WriteTextFile("discarded\n", "/dev/null");
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An ordinary blocking open for writing waits on a pipe until a reader comes, so a writer that
    // opened it that way would hang the test here.
    EXPECT_EQ(ErrorOf([&] { WriteTextFile("nobody\n", fifo); }),
              "Cannot write file " + fifo + ": no process is reading from it");

    // Without O_NONBLOCK this open would wait for a writer, which this same thread only starts
    // afterwards. The six bytes then stay in the pipe until they are read, as the read end is
    // open.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteTextFile("index\n", fifo);
    char buffer[16] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "index\n");
    close(reader);
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
