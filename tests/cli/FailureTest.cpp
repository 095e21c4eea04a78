/*
 * Runs the built renderer as a separate process on input it must refuse, and on help and version
 * requests, then checks the exit code, both output streams and the files left behind. Exit 2
 * stands for bad arguments, 1 for a file that cannot be read or written, 0 for help and version.
 * The failure tests for arguments and input files pass a full set of output options, so that a
 * file written too early would show up in the temporary folder.
 */
#include "RenderRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace velmora::test;

namespace {

// Output options pointing into dir; after a failure none of these files may exist.
std::vector<std::string> AllOutputs(const TempDir& dir)
{
    return {"--map", dir.file("map.png"), "--graph", dir.file("graph.png"), "--height", dir.file("height.png"),
            "--profile", dir.file("profile.csv")};
}

void ExpectNoOutputFile(const TempDir& dir)
{
    // These names must match the ones in AllOutputs; an output added there but not here would go
    // unchecked.
    for (const char* name : {"map.png", "graph.png", "height.png", "profile.csv"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
}

std::string WriteBytes(const TempDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.file(name);
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the path is handed to the renderer.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

// Bad arguments: exit 2, one line on standard error naming the problem and the usage,
// nothing on standard output, nothing written.
TEST(RenderFailure, BadArgumentsExitTwoWithTheUsageLine)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    // Covers unknown options, flags given a value, values missing, malformed or out of range, and
    // a wrong number of input files. After "--" everything is a file name, so {ramp, "--",
    // "--water"} names two files; {"--water", "5"} and {} name none.
    const std::vector<std::vector<std::string>> cases = {
        {ramp, "--frobnicate"},
        {ramp, "-x"},
        {ramp, "--water="},
        {ramp, "--water=300"},
        {ramp, "--no-relief=1"},
        {ramp, "--stats=yes"},
        {ramp, "--line=1,2,3"},
        {ramp, "--water", "300"},
        {ramp, "--water", "-1"},
        {ramp, "--water", "12a"},
        {ramp, "--water", ""},
        {ramp, "--line", "1,2,3"},
        {ramp, "--line", "1,2,3,4,5"},
        {ramp, "--line", "1,2,,4"},
        {ramp, "--line", "-100,0,0,0"},
        {ramp, "--line", "0,0,0,-100"},
        {ramp, "--marker", "-1"},
        {ramp, "--marker", "99999999999"},
        {ramp, "--at", "5"},
        {ramp, "--at", "1000001,0"},
        {ramp, "--water"},
        {ramp, "--map"},
        {ramp, "--map", ""},
        {ramp, "--graph="},
        {ramp, "--height", ""},
        {ramp, "--profile", ""},
        {ramp, "--", "--water"},
        {"--", "--map", ramp},
        {"--water", "5"},
        {ramp, ramp},
        {},
    };
    for (const std::vector<std::string>& args : cases) {
        // The brackets make an empty argument visible in the trace, as in "[--water] []".
        std::string shown;
        for (const std::string& a : args)
            shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        std::vector<std::string> withOutputs = AllOutputs(dir);
        // The case goes last so that its ending is the end of the command line. Placed first, a
        // bare "--map" would take the following option as its value, and "--" would turn the
        // output options into file names.
        withOutputs.insert(withOutputs.end(), args.begin(), args.end());
        const RunResult run = RunRender(withOutputs);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("velmora-render: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: velmora-render FILE [--water W]"), std::string::npos) << run.err;
        // The first newline is also the last character, so there is exactly one line. Empty text
        // would pass too, as both sides become npos; the prefix check above rules that out.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        ExpectNoOutputFile(dir);
    }
}

// A refused file: only "error: <message>" on standard error, exit 1, nothing written.
TEST(RenderFailure, RefusedFileExitsOneAndWritesNothing)
{
    TempDir dir;
    struct Case {
        std::string file;
        std::string messageStart; // after "error: "
    };
    // An empty messageStart checks the "error: " prefix alone; one ending in a newline fixes the
    // whole message. The sizes are chosen to fail: ten.bmp is 2 + 8 = 10 bytes, and short.raw, at
    // 66048, is one byte less than 257 x 257 = 66049.
    std::vector<Case> cases = {
        {WriteBytes(dir, "ten.bmp", "BM" + std::string(8, '\0')), "Stream read error\n"},
        {WriteBytes(dir, "notbm.bmp", std::string(40, 'x')), "Bitmap image is not valid\n"},
        {WriteBytes(dir, "short.raw", std::string(66048, '\x80')), ""},
        {dir.file("missing.ter"), "Cannot open file "},
    };
    // The remaining cases make their own files and run without the fixtures.
    if (HaveFixtures())
        cases.push_back({Fixture("terragen/assimp-RealisticTerrain_Large-crlf-damaged.ter"), ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = AllOutputs(dir);
        args.insert(args.begin(), c.file);
        const RunResult run = RunRender(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("error: " + c.messageStart, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        ExpectNoOutputFile(dir);
    }
}

// An output that cannot be written is an error too, reported after the file was read.
TEST(RenderFailure, UnwritableOutputExitsOne)
{
    TempDir dir;
    // The folder is never created, so opening the output fails and the system's reason ends the
    // message.
    const std::string target = dir.file("no-such-folder/map.png");
    const RunResult run = RunRender({WriteRampRaw(dir), "--map", target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: Cannot write file " + target + ": No such file or directory\n");
}

TEST(RenderHelp, DescribesEveryOption)
{
    const RunResult run = RunRender({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("usage: velmora-render FILE", 0), 0u);
    // The texts must match the help exactly, placeholders included. The newline and two spaces
    // searched for before each keep a mention in the usage line from counting.
    for (const char* option : {"--water W", "--no-relief", "--no-scaled-water", "--line X1,Y1,X2,Y2",
                               "--marker P", "--map OUT.png", "--graph OUT.png", "--height OUT.png",
                               "--profile OUT.csv", "--at X,Y", "--stats", "--thumbnail SIZE FILE OUT.png", "-h, --help",
                               "--version"}) {
        SCOPED_TRACE(option);
        // Each option has its own line of description, after the usage line.
        EXPECT_NE(run.out.find("\n  " + std::string(option)), std::string::npos);
    }
}

// -h, --help and --version anywhere print their text and nothing else, even beside arguments
// that would be refused; the first of them decides.
TEST(RenderHelp, ShortHelpAndVersion)
{
    // Serves as the expected text for the cases below; what it says is checked in
    // DescribesEveryOption.
    const std::string help = RunRender({"--help"}).out;
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // In the second case the missing file and the bad water value are both passed over for -h; in
    // the fourth, --version wins because it stands before --help.
    const Case cases[] = {
        {{"-h"}, help},
        {{"missing.ter", "--water", "999", "-h"}, help},
        {{"--version"}, "velmora-render " VELMORA_VERSION "\n"},
        {{"--frobnicate", "--version", "--help"}, "velmora-render " VELMORA_VERSION "\n"},
        {{"--help", "--version"}, help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult run = RunRender(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}
