// Qt's image codecs are a module the renderer loads only when a run needs them, from beside its
// own real location.

#include "RenderRun.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora::test;

namespace {

// The libraries the dynamic loader reports loading, as LD_DEBUG=files lists them on stderr.
RunResult RunListingLibraries(const std::vector<std::string>& args)
{
    // LD_DEBUG makes the glibc loader write its trace to stderr, so err mixes that trace with the
    // renderer's own messages and can be searched but not compared whole.
    return RunRender(args, RunSetup{.environment = {{"LD_DEBUG", "files"}}});
}

// A bitmap of the ramp, written by the built renderer.
std::string RampBitmap(const TempDir& dir)
{
    const std::string bitmap = dir.file("ramp.bmp");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; after a
    // failed run the path is still returned.
    EXPECT_EQ(RunRender({WriteRampRaw(dir), "--height", bitmap}).exitCode, 0);
    return bitmap;
}

} // namespace

TEST(RenderCodecs, OnlyPicturesLoadQt)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const RunResult plain = RunListingLibraries({ramp, "--map", dir.file("map.png"), "--height", dir.file("h.png")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Proves the trace is there: with an empty listing the two "not loaded" checks below would
    // pass without testing anything.
    ASSERT_NE(plain.err.find("libz.so"), std::string::npos) << "LD_DEBUG listed nothing";
    EXPECT_EQ(plain.err.find("libQt6"), std::string::npos) << "a raw map written as PNG loaded Qt";
    EXPECT_EQ(plain.err.find("velmora-qtcodecs.so"), std::string::npos);

    // Reads the h.png written by the run above, so the order of the runs matters; h.bmp below is
    // passed on in the same way.
    const RunResult pngIn = RunListingLibraries({dir.file("h.png"), "--map", dir.file("again.png")});
    ASSERT_EQ(pngIn.exitCode, 0) << pngIn.err;
    EXPECT_EQ(pngIn.err.find("libQt6"), std::string::npos) << "reading a PNG loaded Qt";
    EXPECT_NE(pngIn.err.find("libspng.so"), std::string::npos);

    const RunResult bitmapOut = RunListingLibraries({ramp, "--height", dir.file("h.bmp")});
    ASSERT_EQ(bitmapOut.exitCode, 0) << bitmapOut.err;
    EXPECT_NE(bitmapOut.err.find("velmora-qtcodecs.so"), std::string::npos);

    const RunResult bitmapIn = RunListingLibraries({dir.file("h.bmp"), "--height", dir.file("back.png")});
    ASSERT_EQ(bitmapIn.exitCode, 0) << bitmapIn.err;
    EXPECT_NE(bitmapIn.err.find("libQt6Gui.so"), std::string::npos);
}

TEST(RenderCodecs, TheModuleIsFoundFromTheProgramsRealPlace)
{
    TempDir dir;
    const std::string bitmap = RampBitmap(dir);
    const std::string link = dir.file("linked-render");
    // The link stands in a folder without the module, so a search beside the link's own path would
    // fail; a bitmap as input makes the run need the module.
    std::filesystem::create_symlink(RenderProgram(), link);

    const RunResult run = RunRender({bitmap, "--height", dir.file("back.png")}, RunSetup{.program = link});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(RenderCodecs, WithoutTheModuleOnlyPicturesAreRefused)
{
    TempDir dir;
    const std::string bitmap = RampBitmap(dir);
    // RampBitmap has already written this file through WriteRampRaw.
    const std::string ramp = dir.file("ramp.raw");
    const std::string alone = dir.file("velmora-render");
    // A copy, not a link: its real place is the temporary folder, which holds no module.
    std::filesystem::copy_file(RenderProgram(), alone);

    const RunResult raw = RunRender({ramp, "--map", dir.file("map.png")}, RunSetup{.program = alone});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;

    struct Row {
        const char* what;
        std::vector<std::string> args;
        const char* errorStart;
    };
    // Reading reports the codecs first, writing reports the output file first; both messages must
    // still name the module.
    const Row rows[] = {
        {"bitmap in", {bitmap}, "error: Cannot load the image codecs: "},
        {"bitmap out", {ramp, "--map", dir.file("map.bmp")}, "error: Cannot write file "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RunResult run = RunRender(row.args, RunSetup{.program = alone});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind(row.errorStart, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("velmora-qtcodecs.so"), std::string::npos) << "the message names the module";
        EXPECT_TRUE(run.out.empty());
    }
    // The refused bitmap output must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "map.bmp"));
}
