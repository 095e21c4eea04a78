#include "RenderRun.h"
#include "support/Fixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sstream>

using namespace velmora::test;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Row(int index, int x, int y, int level, const std::string& height)
{
    return std::to_string(index) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(level) + "," + height;
}

} // namespace

// Six points from (10,20) towards (13,26): x steps at k = 1, 3, 5 (halves round up), levels
// x + 3y on the ramp, heights (level - 127) / 8 (a raw file's HeightScale 32) rounded half away.
TEST(RenderProfile, RowsAreTheRasterisersPointsWithTheirLevels)
{
    TempDir dir;
    const std::string csv = dir.file("line.csv");
    const RunResult run = RunRender({WriteRampRaw(dir), "--line", "10,20,13,26", "--profile", csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(csv), "index,x,y,level,height\n"
                             "0,10,20,70,-7.13\n"
                             "1,11,21,74,-6.63\n"
                             "2,11,22,77,-6.25\n"
                             "3,12,23,81,-5.75\n"
                             "4,12,24,84,-5.38\n"
                             "5,13,25,88,-4.88\n");
    // The CSV goes to the file only; standard output keeps just the text lines.
    EXPECT_EQ(Lines(run.out).size(), 2u);
}

// The start-up line (128,256)-(128,128) on a real terrain: 128 rows whose levels are the
// height image's levels at their points and whose heights are the Z readouts there.
TEST(RenderProfile, DefaultLineMatchesTheHeightImageAndTheReadout)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const std::string height = dir.file("height.png");
    std::vector<std::string> args{Fixture("terragen/assimp-RealisticTerrain.ter"), "--profile", "-", "--height", height};
    for (int i = 0; i < 128; ++i) {
        args.push_back("--at");
        args.push_back("128," + std::to_string(256 - i));
    }
    const RunResult run = RunRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u + 128u + 1u + 128u);
    EXPECT_EQ(lines[2 + 128], "index,x,y,level,height");
    const QImage image(QString::fromStdString(height));
    ASSERT_FALSE(image.isNull());
    for (int i = 0; i < 128; ++i) {
        SCOPED_TRACE(i);
        // "X: 128  Y: <y>  Z: <height>"; this 257-point grid reads positions one to one.
        const std::string& readout = lines[2 + i];
        const std::string z = readout.substr(readout.find("Z: ") + 3);
        EXPECT_EQ(lines[3 + 128 + i], Row(i, 128, 256 - i, qRed(image.pixel(128, 256 - i)), z));
    }
}

// Start equal to end: one row holding the start point and the level read there, not the
// sample the previous line left behind.
TEST(RenderProfile, StartEqualToEndGivesOneRowReadAtTheStart)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    struct Case {
        std::string line;
        std::string row;
    };
    const Case cases[] = {
        {"40,50,40,50", Row(0, 40, 50, 190, "7.88")}, // the stale sample would be 128
        {"-5,-5,-5,-5", Row(0, -5, -5, 255, "")}, // outside the map: no height
        {"256,256,300,256", Row(0, 256, 256, 0, "-15.88")}, // 300 becomes 256; 1024 mod 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunResult run = RunRender({ramp, "--line", c.line, "--profile", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[3], c.row);
    }
}

// Coordinates above 256 become 256; the lowest accepted, -99, gives the longest line.
TEST(RenderProfile, LineCoordinatesAtTheirLimits)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    struct Case {
        std::string line;
        std::size_t rows;
        std::string first;
        std::string last;
    };
    const Case cases[] = {
        {"0,0,300,0", 256, Row(0, 0, 0, 0, "-15.88"), Row(255, 255, 0, 255, "16.00")},
        {"-99,3,256,3", 355, Row(0, -99, 3, 255, ""), Row(354, 255, 3, 8, "-14.88")}, // the first off the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunResult run = RunRender({ramp, "--line", c.line, "--profile", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 3 + c.rows);
        EXPECT_EQ(lines[3], c.first);
        EXPECT_EQ(lines.back(), c.last);
    }
}
