// Where an output's bytes go: through symbolic links to the file they name, and into the process's
// own open descriptors as they are open.
#include "export/FileOutput.h"
#include "model/Error.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

using namespace velmora;
using velmora::test::ErrorOf;
using velmora::test::NamesIn;
using velmora::test::ReadFileBytes;
using velmora::test::TempDir;
using velmora::test::WriteFileBytes;
namespace fs = std::filesystem;

// A link stays a link and the file it names is written; a dangling one creates that file, also
// through a relative link into another folder; a loop is refused and nothing is made.
TEST(OutputLinks, FollowedOneByOne)
{
    TempDir dir;
    fs::create_directory(dir.path() / "maps");
    WriteFileBytes(dir.file("maps/kept.csv"), "old\n");
    fs::create_symlink("maps/kept.csv", dir.file("to-kept.csv"));
    fs::create_symlink("to-kept.csv", dir.file("chain.csv"));
    fs::create_symlink("new.csv", dir.file("maps/dangling.csv"));
    fs::create_symlink("maps/dangling.csv", dir.file("to-dangling.csv"));
    fs::create_symlink("loop-b.csv", dir.file("loop-a.csv"));
    fs::create_symlink("loop-a.csv", dir.file("loop-b.csv"));
    fs::create_symlink("self.csv", dir.file("self.csv"));
    struct Case {
        std::string output;
        std::string written;  // the file that then holds the text; empty when refused
        std::string message;  // when refused
    };
    const std::string loop = std::strerror(ELOOP);
    const Case cases[] = {
        {"to-kept.csv", "maps/kept.csv", ""},
        {"chain.csv", "maps/kept.csv", ""},
        {"maps/dangling.csv", "maps/new.csv", ""},
        {"to-dangling.csv", "maps/new.csv", ""},
        {"loop-a.csv", "", "Cannot write file " + dir.file("loop-a.csv") + ": " + loop},
        {"self.csv", "", "Cannot write file " + dir.file("self.csv") + ": " + loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::error_code ignored;
        fs::remove(dir.file("maps/new.csv"), ignored);
        const std::string text = "via " + c.output + "\n";
        const std::string message = ErrorOf([&] { WriteTextFile(text, dir.file(c.output)); });
        if (c.written.empty()) {
            EXPECT_EQ(message, c.message);
        } else {
            EXPECT_EQ(message, "(no error)");
            EXPECT_EQ(ReadFileBytes(dir.file(c.written)), text);
        }
        EXPECT_TRUE(fs::is_symlink(dir.file(c.output)));
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"chain.csv", "loop-a.csv", "loop-b.csv", "maps",
                                                                 "self.csv", "to-dangling.csv", "to-kept.csv"}));
        const std::vector<std::string> maps = NamesIn(dir.path() / "maps");
        EXPECT_TRUE(maps == (std::vector<std::string>{"dangling.csv", "kept.csv"}) ||
                    maps == (std::vector<std::string>{"dangling.csv", "kept.csv", "new.csv"}))
            << "a temporary file stayed";
    }
}

// A path to a file this process has open for writing goes into that descriptor, appending when it
// appends, by any of its names; the file is never replaced. A descriptor open only for reading,
// or not open at all, is refused.
TEST(OutputDescriptors, WrittenAsTheyAreOpen)
{
    TempDir dir;
    const std::string file = dir.file("log.csv");
    struct Case {
        const char* name;
        int flags;              // how the test holds the file open
        std::string (*output)(const std::string& file, int fd);
        std::string expected;   // the file afterwards, from "kept\n"; empty when refused
    };
    const auto viaProc = [](const std::string&, int fd) { return "/proc/self/fd/" + std::to_string(fd); };
    const auto viaDev = [](const std::string&, int fd) { return "/dev/fd/" + std::to_string(fd); };
    const auto byName = [](const std::string& f, int) { return f; };
    const Case cases[] = {
        {"/proc/self/fd, appending", O_WRONLY | O_APPEND, viaProc, "kept\nnew\n"},
        {"/dev/fd, appending", O_WRONLY | O_APPEND, viaDev, "kept\nnew\n"},
        {"its own name, appending", O_RDWR | O_APPEND, byName, "kept\nnew\n"},
        {"/dev/fd at the start, not appending", O_WRONLY, viaDev, "new\n\n"},
        {"/dev/fd open for reading", O_RDONLY, viaDev, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(file, "kept\n");
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const int fd = ::open(file.c_str(), c.flags | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string output = c.output(file, fd);
        const std::string message = ErrorOf([&] { WriteTextFile("new\n", output); });
        ::close(fd);
        if (c.expected.empty()) {
            EXPECT_EQ(message, "Cannot write file " + output + ": " + std::strerror(EBADF));
            EXPECT_EQ(ReadFileBytes(file), "kept\n");
        } else {
            EXPECT_EQ(message, "(no error)");
            EXPECT_EQ(ReadFileBytes(file), c.expected);
        }
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"log.csv"});
    }
    const int closed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(closed, 0);
    ::close(closed);
    EXPECT_EQ(ErrorOf([&] { WriteTextFile("new\n", "/dev/fd/" + std::to_string(closed)); }),
              "Cannot write file /dev/fd/" + std::to_string(closed) + ": " + std::strerror(EBADF));
}

// Several outputs may share a device or descriptor; a regular file or a new one is another matter.
TEST(OutputDescriptors, WrittenInPlaceOrNot)
{
    TempDir dir;
    WriteFileBytes(dir.file("file.csv"), "");
    const int fd = ::open(dir.file("held.csv").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(IsWrittenInPlace("/dev/null"));
    EXPECT_TRUE(IsWrittenInPlace(dir.file("held.csv")));
    EXPECT_TRUE(IsWrittenInPlace("/proc/self/fd/" + std::to_string(fd)));
    EXPECT_FALSE(IsWrittenInPlace(dir.file("file.csv")));
    EXPECT_FALSE(IsWrittenInPlace(dir.file("new.csv")));
    ::close(fd);
}
