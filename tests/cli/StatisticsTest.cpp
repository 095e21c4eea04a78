#include "RenderRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>

using namespace velmora::test;

namespace {

// A raw map of level 128 except at the given pixels. A raw file's header makes level v
// (v - 127) / 8 terrain units high.
std::string WriteRaw(const TempDir& dir, const std::map<std::pair<int, int>, int>& levels)
{
    const std::string path = dir.file("stats.raw");
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const auto it = levels.find({x, y});
            out.put(char(it == levels.end() ? 128 : it->second));
        }
    return path;
}

} // namespace

// Figures worked out by hand from the levels under each line.
TEST(RenderStats, HandWorkedFigures)
{
    TempDir dir;
    const std::string raw = WriteRaw(dir, {
        // Row 5, x = 0..5: heights 0, 1, 0.5, 3, -1, 2.
        {{0, 5}, 127}, {{1, 5}, 135}, {{2, 5}, 131}, {{3, 5}, 151}, {{4, 5}, 119}, {{5, 5}, 143},
        // The line (10,0)-(13,4) samples (10,0), (11,1), (12,2), (12,3): heights 1, -1, 1, -2.
        {{10, 0}, 135}, {{11, 1}, 119}, {{12, 2}, 135}, {{12, 3}, 111},
        {{20, 20}, 200},
    });
    struct Case {
        std::string line;
        std::string stats;
    };
    const Case cases[] = {
        // Steps +1, -0.5, +2.5, -4, +3; mean 5.5 / 6; the end (6,5) is not a sample.
        {"0,5,6,5", "samples: 6\n"
                    "lowest: level 119 at 4,5 height -1.00\n"
                    "highest: level 151 at 3,5 height 3.00\n"
                    "mean height: 0.92\n"
                    "ascent: 6.50\n"
                    "descent: 4.50\n"
                    "length: 6.00\n"},
        // Steps -2, +2, -3; the highest level comes twice and the first one counts; 3-4-5 length.
        {"10,0,13,4", "samples: 4\n"
                      "lowest: level 111 at 12,3 height -2.00\n"
                      "highest: level 135 at 10,0 height 1.00\n"
                      "mean height: -0.25\n"
                      "ascent: 2.00\n"
                      "descent: 5.00\n"
                      "length: 5.00\n"},
        // Walked backwards the rasteriser takes (13,4) (level 128, 0.125), (12,3), (12,2), (11,1):
        // steps -2.125, +3, -2; mean -1.875 / 4.
        {"13,4,10,0", "samples: 4\n"
                      "lowest: level 111 at 12,3 height -2.00\n"
                      "highest: level 135 at 12,2 height 1.00\n"
                      "mean height: -0.47\n"
                      "ascent: 3.00\n"
                      "descent: 4.13\n"
                      "length: 5.00\n"},
        // One point: its level is read there; 73 / 8 = 9.125.
        {"20,20,20,20", "samples: 1\n"
                        "lowest: level 200 at 20,20 height 9.13\n"
                        "highest: level 200 at 20,20 height 9.13\n"
                        "mean height: 9.13\n"
                        "ascent: 0.00\n"
                        "descent: 0.00\n"
                        "length: 0.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunResult run = RunRender({raw, "--line", c.line, "--stats", "--at", "0,0"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // After the caption, the water label and the readouts.
        EXPECT_EQ(run.out, "stats.raw - Velmora\nwater: -16.00\nX: 0  Y: 0  Z: 0.13\n" + c.stats);
    }
}

// The line from (-20, 10) to (30, 10) starts 20 points off the map: they keep their level 255 in
// the CSV but have no height, and the figures are those of the 30 points on the map
// (heights -1 at x = 0, 3 at x = 5, 0.125 elsewhere).
TEST(RenderStats, PointsOffTheMapHaveNoHeight)
{
    TempDir dir;
    const std::string raw = WriteRaw(dir, {{{0, 10}, 119}, {{5, 10}, 151}});
    const RunResult run = RunRender({raw, "--line", "-20,10,30,10", "--stats", "--profile", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string csv = "index,x,y,level,height\n";
    for (int i = 0; i < 50; ++i) {
        const int x = i - 20;
        const std::string height = x < 0 ? "" : x == 0 ? "-1.00" : x == 5 ? "3.00" : "0.13";
        const int level = x < 0 ? 255 : x == 0 ? 119 : x == 5 ? 151 : 128;
        csv += std::to_string(i) + "," + std::to_string(x) + ",10," + std::to_string(level) + "," + height + "\n";
    }
    EXPECT_EQ(run.out, "stats.raw - Velmora\nwater: -16.00\n"
                       "samples: 50\n"
                       "outside the map: 20\n"
                       "lowest: level 119 at 0,10 height -1.00\n"
                       "highest: level 151 at 5,10 height 3.00\n"
                       "mean height: 0.18\n"
                       "ascent: 4.00\n"
                       "descent: 2.88\n"
                       "length: 50.00\n" + csv);
}

// A line wholly off the map has no figures but its count and length.
TEST(RenderStats, LineWhollyOffTheMap)
{
    TempDir dir;
    const std::string raw = WriteRaw(dir, {});
    const RunResult run = RunRender({raw, "--line", "-20,-5,-10,-5", "--stats"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "stats.raw - Velmora\nwater: -16.00\nsamples: 10\noutside the map: 10\nlength: 10.00\n");
}
