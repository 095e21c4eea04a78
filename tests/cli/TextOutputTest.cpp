#include "RenderRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora::test;

// Caption and water label: the file name without its folder, and SliderToHeight of W.
TEST(RenderText, CaptionAndWaterLines)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir, "alps.dat");
    struct Row {
        std::vector<std::string> args;
        std::string expected;
    };
    const Row rows[] = {
        // A raw file has HeightScale 32: W = 256 is -16, W = 127 is 0.125, W = 0 is 16.
        {{ramp}, "alps.dat - Velmora\nwater: -16.00\n"},
        {{ramp, "--water", "127"}, "alps.dat - Velmora\nwater: 0.13\n"},
        {{"--water", "0", ramp}, "alps.dat - Velmora\nwater: 16.00\n"},
        // HeightScale 33, BaseHeight 13: 13 - 16.5.
        {{Fixture("terragen/assimp-RealisticTerrain.ter")},
         "assimp-RealisticTerrain.ter - Velmora\nwater: -3.50\n"},
        // HeightScale 72, BaseHeight 24: 24 - 36 at the bottom, 24 at W = 128.
        {{Fixture("terragen/assimp-RealisticTerrain_Large.ter")},
         "assimp-RealisticTerrain_Large.ter - Velmora\nwater: -12.00\n"},
        {{Fixture("terragen/assimp-RealisticTerrain_Large.ter"), "--water", "128"},
         "assimp-RealisticTerrain_Large.ter - Velmora\nwater: 24.00\n"},
        // A bitmap leaves the start-up header: every height is 0.
        {{Fixture("bmpsuite/g/rgb24.bmp")}, "rgb24.bmp - Velmora\nwater: 0.00\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        const RunResult run = RunRender(row.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, row.expected);
        EXPECT_EQ(run.err, "");
    }
}

// One readout line per --at, in the order given, with two spaces between the fields.
TEST(RenderText, ReadoutsOnARawFile)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    // Levels: (128,0) 128, (127,0) 127, (132,0) 132, (126,0) 126, (255,0) 255; (-1,5) and
    // (300,2) lie outside and read as 255.
    const RunResult run = RunRender({ramp, "--at", "128,0", "--at", "127,0", "--at", "132,0", "--at",
                                     "126,0", "--at", "255,0", "--at", "-1,5", "--at", "300,2"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ramp.raw - Velmora\n"
                       "water: -16.00\n"
                       "X: 128  Y: 0  Z: 0.13\n"
                       "X: 127  Y: 0  Z: 0.00\n"
                       "X: 132  Y: 0  Z: 0.63\n"
                       "X: 126  Y: 0  Z: -0.13\n"
                       "X: 255  Y: 0  Z: 16.00\n"
                       "X: -1  Y: 5  Z: 16.00\n"
                       "X: 300  Y: 2  Z: 16.00\n");
}

// Positions read as the nearest file column and row; heights come from the header.
TEST(RenderText, ReadoutsOnTerragenFiles)
{
    VELMORA_NEED_FIXTURES();
    struct Row {
        std::string file;
        std::string at;
        std::string expected;
    };
    const Row rows[] = {
        // 257 x 257, HeightScale 33, BaseHeight 13: level 38 at (10,20), 9 at (100,50), 72 at (0,0).
        {"assimp-RealisticTerrain.ter", "10,20", "X: 10  Y: 20  Z: 1.53"},
        {"assimp-RealisticTerrain.ter", "100,50", "X: 100  Y: 50  Z: -2.21"},
        {"assimp-RealisticTerrain.ter", "0,0", "X: 0  Y: 0  Z: 5.91"},
        // 513 x 513: 100 x 512 / 256 = 200.
        {"assimp-RealisticTerrain_Large.ter", "100,7", "X: 200  Y: 14  Z: "},
        // 1025 x 1025 from SIZE alone: 100 x 1024 / 256 = 400; the last row is 1024.
        {"cafu-Island.ter", "100,256", "X: 400  Y: 1024  Z: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + " at " + row.at);
        const RunResult run = RunRender({Fixture("terragen/" + row.file), "--at", row.at});
        EXPECT_EQ(run.exitCode, 0);
        const auto third = run.out.find('\n', run.out.find('\n') + 1) + 1;
        EXPECT_EQ(run.out.substr(third, row.expected.size()), row.expected);
    }
}

// A control character in a file name cannot split or rewrite a line of the output.
TEST(RenderText, ControlCharactersInNamesAreEscaped)
{
    TempDir dir;
    const std::string spoof = WriteRampRaw(dir, "a\nwater -1.00\tb\r\x1b[2Jc\x7f.raw");
    RunResult run = RunRender({spoof});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "a\\nwater -1.00\\tb\\r\\x1B[2Jc\\x7F.raw - Velmora\nwater: -16.00\n");

    // Error messages that carry the name are one line too.
    const std::string missing = dir.file("gone\n.ter");
    run = RunRender({missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Cannot open file " + dir.file("gone\\n.ter") + "\n");
    run = RunRender({spoof, "--map", dir.file("x\n.xyz")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("x\\n.xyz"), std::string::npos) << run.err;
}

// Every valued option may take its value after '=': the outputs are the same byte for byte.
TEST(RenderText, ValuedOptionsTakeTheirValueAfterAnEqualsSign)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const auto args = [&](bool joined, const std::string& suffix) {
        const std::vector<std::pair<std::string, std::string>> options = {
            {"--water", "127"},
            {"--line", "10,20,13,26"},
            {"--marker", "2"},
            {"--at", "128,0"},
            {"--at", "-1,5"},
            {"--map", dir.file("map" + suffix + ".png")},
            {"--graph", dir.file("graph" + suffix + ".png")},
            {"--height", dir.file("height" + suffix + ".png")},
            {"--profile", "-"},
        };
        std::vector<std::string> result{ramp, "--no-relief", "--stats"};
        for (const auto& [option, value] : options) {
            if (joined)
                result.push_back(option + "=" + value);
            else
                result.insert(result.end(), {option, value});
        }
        return result;
    };
    const RunResult separate = RunRender(args(false, "1"));
    const RunResult joined = RunRender(args(true, "2"));
    ASSERT_EQ(separate.exitCode, 0) << separate.err;
    ASSERT_EQ(joined.exitCode, 0) << joined.err;
    EXPECT_EQ(joined.out, separate.out);
    EXPECT_NE(separate.out.find("water: 0.13\nX: 128  Y: 0  Z: 0.13\nX: -1  Y: 5  Z: 16.00\nsamples: 6\n"),
              std::string::npos)
        << separate.out;
    for (const char* name : {"map", "graph", "height"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(dir.file(std::string(name) + "2.png")), ReadFileBytes(dir.file(std::string(name) + "1.png")));
    }
}

// "--" ends the options: a FILE after it may start with '-', and "-h" there is a file's name.
TEST(RenderText, DoubleDashEndsTheOptions)
{
    TempDir dir;
    WriteRampRaw(dir, "-ramp.raw");
    const std::string folder = dir.path().string();
    const RunSetup inFolder{"", [folder] { (void)!chdir(folder.c_str()); }};
    RunResult run = RunRender({"--water", "0", "--", "-ramp.raw"}, inFolder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "-ramp.raw - Velmora");
    run = RunRender({"--", "-h"}, inFolder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("error: Cannot open file -h", 0), 0u) << run.err;
}
