#include "RenderRun.h"
#include "support/Fixtures.h"
#include "support/FileSystemLimits.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>

using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

const std::string kTerrain = Fixture("terragen/assimp-RealisticTerrain.ter");

} // namespace

// Each image goes out in the format its suffix names, PNG without a suffix.
TEST(RenderOutput, ImageFormatFollowsTheSuffix)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const RunResult run = RunRender({ramp, "--height", dir.file("height.BMP"), "--graph", dir.file("graph"),
                                     "--map", dir.file("map.ppm")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.file("height.BMP")).substr(0, 2), "BM");
    EXPECT_EQ(ReadFileBytes(dir.file("graph")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(ReadFileBytes(dir.file("map.ppm")).substr(0, 2), "P6");

    const QImage height(QString::fromStdString(dir.file("height.BMP")), "bmp");
    ASSERT_EQ(height.size(), QSize(257, 257));
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const int v = RampLevel(x, y);
            ASSERT_EQ(height.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("graph")), "png").size(), QSize(321, 257));
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("map.ppm")), "ppm").size(), QSize(257, 257));
}

TEST(RenderOutput, UnknownSuffixIsAUsageError)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const RunResult run = RunRender({ramp, "--map", dir.file("map.png"), "--graph", dir.file("graph.xyz")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("velmora-render: --graph: ", 0), 0u) << run.err;
    for (const char* named : {"'.xyz'", "png", "bmp"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named << " in " << run.err;
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"ramp.raw"});
}

// An output naming the input or another output is refused before anything is read or written.
TEST(RenderOutput, OutputNamingTheInputOrAnotherOutputIsRefused)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string rampBytes = ReadFileBytes(ramp);
    const std::string bmp = dir.file("in.bmp");
    fs::copy_file(Fixture("bmpsuite/g/rgb24.bmp"), bmp);
    const std::string bmpBytes = ReadFileBytes(bmp);
    ASSERT_EQ(link(ramp.c_str(), dir.file("hard.png").c_str()), 0);
    fs::create_symlink(ramp, dir.file("soft.csv"));
    fs::create_directory(dir.path() / "sub");

    struct Case {
        std::vector<std::string> args;
        std::string message; // after "velmora-render: "
    };
    const Case cases[] = {
        {{bmp, "--map", bmp}, "--map names the input file '" + bmp + "'"},
        {{ramp, "--profile", ramp}, "--profile names the input file '" + ramp + "'"},
        {{ramp, "--height", dir.file("hard.png")}, "--height names the input file '" + dir.file("hard.png") + "'"},
        {{ramp, "--profile", dir.file("soft.csv")}, "--profile names the input file '" + dir.file("soft.csv") + "'"},
        {{ramp, "--map", dir.file("x.png"), "--graph", dir.file("x.png")},
         "--graph names the same file as --map: '" + dir.file("x.png") + "'"},
        {{ramp, "--map", dir.file("x.png"), "--height", dir.file("sub/../x.png")},
         "--height names the same file as --map: '" + dir.file("sub/../x.png") + "'"},
        {{ramp, "--graph", dir.file("g.png"), "--profile", dir.file("./g.png")},
         "--profile names the same file as --graph: '" + dir.file("./g.png") + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult run = RunRender(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("velmora-render: " + c.message + "; usage: ", 0), 0u) << run.err;
        EXPECT_EQ(ReadFileBytes(ramp), rampBytes);
        EXPECT_EQ(ReadFileBytes(bmp), bmpBytes);
        EXPECT_EQ(NamesIn(dir.path()),
                  (std::vector<std::string>{"hard.png", "in.bmp", "ramp.raw", "soft.csv", "sub"}));
    }
}

// Outputs to one device are no clash: each arrives whole.
TEST(RenderOutput, SeveralOutputsToOneDevice)
{
    TempDir dir;
    const RunResult run = RunRender({WriteRampRaw(dir), "--map", "/dev/null", "--graph", "/dev/null",
                                     "--profile", "/dev/null"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A write that fails part way exits 1 naming the file and the reason, and leaves neither a cut
// file nor a changed one.
TEST(RenderOutput, FailedWriteLeavesNoPartialFile)
{
    VELMORA_NEED_FIXTURES();
    const auto limitFileSize = [] {
        // Ignored, SIGXFSZ lets the write fail with EFBIG instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    struct Case {
        const char* name;
        std::string option;
        std::string target; // empty: existing.png in the test's folder
        std::string reason;
        std::function<void()> inChild;
    };
    const Case cases[] = {
        {"graph to /dev/full", "--graph", "/dev/full", std::strerror(ENOSPC), {}},
        {"map to /dev/full", "--map", "/dev/full", std::strerror(ENOSPC), {}},
        {"profile to /dev/full", "--profile", "/dev/full", std::strerror(ENOSPC), {}},
        {"map over a file, size limit", "--map", "", std::strerror(EFBIG), limitFileSize},
        {"height over a file, size limit", "--height", "", std::strerror(EFBIG), limitFileSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = c.target.empty() ? dir.file("existing.png") : c.target;
        WriteFileBytes(dir.file("existing.png"), "the previous file\n");
        const RunResult run = RunRender({kTerrain, c.option, target}, RunSetup{"", c.inChild});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "error: Cannot write file " + target + ": " + c.reason + "\n");
        EXPECT_EQ(ReadFileBytes(dir.file("existing.png")), "the previous file\n");
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"existing.png"});
    }
}

// A filesystem that fills up: only where this test may mount a small tmpfs.
TEST(RenderOutput, FullFilesystemLeavesNoPartialFile)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const SmallFilesystem filesystem(dir.path() / "small");
    if (!filesystem.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << filesystem.whyNot() << "); not checked";
    const fs::path& small = filesystem.path();

    // The terrain's map is larger than the whole filesystem: it runs full part way.
    const std::string map = (small / "map.png").string();
    WriteFileBytes(map, "the previous map\n");
    RunResult run = RunRender({kTerrain, "--map", map});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Cannot write file " + map + ": " + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(ReadFileBytes(map), "the previous map\n");
    EXPECT_EQ(NamesIn(small), std::vector<std::string>{"map.png"});

    // Filled to the last byte, even the small graph cannot be written, and no empty file stays.
    {
        std::ofstream filler((small / "filler").string(), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())))
            filler.flush();
    }
    const std::string graph = (small / "graph.png").string();
    run = RunRender({kTerrain, "--graph", graph});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Cannot write file " + graph + ": " + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(NamesIn(small), (std::vector<std::string>{"filler", "map.png"}));
}

// A named pipe is written in place when someone reads it, and refused at once when nobody does.
TEST(RenderOutput, NamedPipes)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    RunResult run = RunRender({ramp, "--profile", fifo});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Cannot write file " + fifo + ": no process is reading from it\n");

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run = RunRender({ramp, "--line", "0,0,3,0", "--profile", fifo});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    char buffer[256] = {};
    EXPECT_GT(read(reader, buffer, sizeof buffer - 1), 0);
    close(reader);
    EXPECT_STREQ(buffer, "index,x,y,level,height\n0,0,0,0,-15.88\n1,1,0,1,-15.75\n2,2,0,2,-15.63\n");
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Standard output that takes nothing is a failed write like any other: exit 1 with a message,
// and, as with any failed output, no file written.
TEST(RenderOutput, StandardOutputFullOrClosed)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const auto closeStdout = [] { close(STDOUT_FILENO); };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        RunSetup setup;
        std::string reason;
    };
    const Case cases[] = {
        {"profile to a full output", {ramp, "--profile", "-"}, RunSetup{"/dev/full", {}}, std::strerror(ENOSPC)},
        {"text to a full output", {ramp}, RunSetup{"/dev/full", {}}, std::strerror(ENOSPC)},
        {"profile to a closed output", {ramp, "--profile", "-"}, RunSetup{"", closeStdout}, std::strerror(EBADF)},
        {"text and a map, closed output", {ramp, "--map", dir.file("map.png")}, RunSetup{"", closeStdout},
         std::strerror(EBADF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunRender(c.args, c.setup);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "error: Cannot write standard output: " + c.reason + "\n");
    }
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"ramp.raw"});
}

// Writing the formats Qt builds in loads no image plugin; a suffix only a plugin writes loads them.
// The dynamic loader's own trace (LD_DEBUG) shows which libraries were started.
TEST(RenderOutput, ImagePluginsOnlyWhenASuffixNeedsOne)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const auto pluginsStarted = [&](const std::vector<std::string>& outputs) {
        std::vector<std::string> args{ramp};
        args.insert(args.end(), outputs.begin(), outputs.end());
        const RunResult run = RunRender(args, RunSetup{"", {}, {{"LD_DEBUG", "libs"}}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.err.find("calling init"), std::string::npos) << "no trace from the dynamic loader";
        return run.err.find("/imageformats/") != std::string::npos;
    };
    EXPECT_FALSE(pluginsStarted({"--map", dir.file("map.png"), "--graph", dir.file("graph.bmp"), "--height",
                                 dir.file("height")}));
    EXPECT_TRUE(pluginsStarted({"--map", dir.file("map.jpg")}));
}

// `velmora-render F --profile /dev/stdout >> o.csv` appends to o.csv, by each name of the
// descriptor and by the file's own name, and so through standard error; the file keeps what it
// had and is never replaced.
TEST(RenderOutput, StreamsAppendInPlace)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string log = dir.file("o.csv");
    const std::string csv = "index,x,y,level,height\n0,0,0,0,-15.88\n1,1,0,1,-15.75\n2,2,0,2,-15.63\n";
    const std::string text = "ramp.raw - Velmora\nwater: -16.00\n";
    struct Case {
        std::string output;
        int redirected; // the descriptor opened on o.csv for appending
        std::string expected;
    };
    const Case cases[] = {
        {"/dev/stdout", STDOUT_FILENO, "kept\n" + csv + text},
        {"/dev/fd/1", STDOUT_FILENO, "kept\n" + csv + text},
        {"/proc/self/fd/1", STDOUT_FILENO, "kept\n" + csv + text},
        {log, STDOUT_FILENO, "kept\n" + csv + text},
        {"/dev/stderr", STDERR_FILENO, "kept\n" + csv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        WriteFileBytes(log, "kept\n");
        struct stat before {};
        ASSERT_EQ(stat(log.c_str(), &before), 0);
        const int redirected = c.redirected;
        const auto appendToLog = [&log, redirected] {
            const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
            dup2(fd, redirected);
            close(fd);
        };
        const RunResult run = RunRender({ramp, "--line", "0,0,3,0", "--profile", c.output}, RunSetup{"", appendToLog});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(log), c.expected);
        struct stat after {};
        ASSERT_EQ(stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "o.csv was replaced";
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"o.csv", "ramp.raw"}));
    }
}

// Three outputs, the last of which cannot be written: exit 1 naming it, and neither of the first
// two replaced or created, the text not printed, no temporary file.
TEST(RenderOutput, OneUnwritableOutputReplacesNone)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    fs::create_directory(dir.path() / "folder");
    struct Case {
        std::string last;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("missing/profile.csv"), std::strerror(ENOENT)},
        {"/dev/full", std::strerror(ENOSPC)},
        {dir.file("folder"), std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        WriteFileBytes(dir.file("map.png"), "the previous map\n");
        const RunResult run =
            RunRender({ramp, "--map", dir.file("map.png"), "--graph", dir.file("graph.png"), "--profile", c.last});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "error: Cannot write file " + c.last + ": " + c.reason + "\n");
        EXPECT_EQ(ReadFileBytes(dir.file("map.png")), "the previous map\n");
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"folder", "map.png", "ramp.raw"}));
    }
}
