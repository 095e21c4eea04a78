// --info, --units and --scale against what the Terragen fixtures' own bytes state.
#include "RenderRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace velmora::test;

namespace {

// Turns "name: value" lines into a map, splitting at the first ": " so that a value may contain
// another. Lines without it are dropped, and a repeated name keeps its last value.
std::map<std::string, std::string> Facts(const std::string& out)
{
    std::map<std::string, std::string> facts;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos)
            facts[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return facts;
}

} // namespace

TEST(RenderInfo, TerragenFactsAsTheFilesState)
{
    VELMORA_NEED_FIXTURES();
    // SCAL, ALTW and the sample range as the fixtures' README decodes them: offset SCALz × BaseHeight,
    // scale SCALz × HeightScale / 65536 (what GDAL reports as the band's offset and scale).
    const struct {
        const char* file;
        const char* grid;
        const char* altw;
        const char* scal;
        // For the first file: SCALz 30 × BaseHeight 13 = 390.
        const char* offset;
        // For the first file: 30 × 33 / 65536 = 0.015106201171875. Compared as a number, since the
        // last file's value is cut short here.
        const char* perUnit;
        const char* lowest;
    } cases[] = {
        {"terragen/assimp-RealisticTerrain.ter", "257 x 257", "HeightScale 33, BaseHeight 13", "30, 30, 30", "390",
         "0.015106201171875", "-31046"},
        {"terragen/assimp-RealisticTerrain_Large.ter", "513 x 513", "HeightScale 72, BaseHeight 24",
         "19.53125, 19.53125, 19.53125", "468.75", "0.021457672119140625", "-32412"},
        {"terragen/cafu-Island.ter", "1025 x 1025", "HeightScale 384, BaseHeight 0", "10.60546875, 10.60546875, 10.60546875", "0",
         "0.062141418457031", "-30474"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RunResult run = RunRender({Fixture(c.file), "--info"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto facts = Facts(run.out);
        // at() throws when a fact is absent, which gtest reports as a failure that ends the whole
        // test, later files included.
        EXPECT_EQ(facts.at("format"), "Terragen");
        EXPECT_EQ(facts.at("grid"), c.grid);
        EXPECT_EQ(facts.at("sample type"), "signed 16-bit");
        EXPECT_EQ(facts.at("ALTW"), c.altw);
        EXPECT_EQ(facts.at("SCAL"), c.scal);
        EXPECT_EQ(facts.at("metres offset"), c.offset);
        EXPECT_NEAR(std::strtod(facts.at("metres per sample unit").c_str(), nullptr), std::strtod(c.perUnit, nullptr), 1e-12);
        // The line goes on after the number, so only the text up to the first space is compared.
        EXPECT_EQ(facts.at("lowest").substr(0, facts.at("lowest").find(' ')), c.lowest);
        EXPECT_EQ(facts.at("resolution"), "every sample");
        EXPECT_EQ(facts.at("heights"), "loaded");
    }
}

TEST(RenderUnits, MetresForTerragenAndRefusedWithoutMetres)
{
    VELMORA_NEED_FIXTURES();
    const std::string ter = Fixture("terragen/assimp-RealisticTerrain.ter");
    const RunResult terrain = RunRender({ter, "--at", "10,20"});
    // "--profile -" sends the table to standard output, where it follows the readouts.
    const RunResult metres = RunRender({ter, "--units", "metres", "--at", "10,20", "--profile", "-"});
    ASSERT_EQ(metres.exitCode, 0) << metres.err;
    // The water line at W = 256: -3.50 terrain units × SCALz 30.
    EXPECT_NE(terrain.out.find("water: -3.50\n"), std::string::npos);
    // The same water line as in the plain run: -3.50 × 30 = -105.00.
    EXPECT_NE(metres.out.find("water: -105.00 m\n"), std::string::npos);
    EXPECT_NE(metres.out.find("X: 10  Y: 20  Z: "), std::string::npos);
    // One search checks three things: the readout ends in metres, the table follows at once, and
    // its height column is named for metres.
    EXPECT_NE(metres.out.find(" m\nindex,x,y,level,height_m\n"), std::string::npos);

    const TempDir dir("units");
    const std::string raw = WriteRampRaw(dir);
    // Exit 1, not 2: the arguments are well formed, but a raw file states no metres.
    const RunResult refused = RunRender({raw, "--units", "metres"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("error: "), std::string::npos);
    // The scale is horizontal, vertical, offset. The horizontal 2 leaves the readout's X at 3,
    // since positions stay in samples.
    const RunResult scaled = RunRender({raw, "--units", "metres", "--scale", "2,0.5,10", "--at", "3,0"});
    ASSERT_EQ(scaled.exitCode, 0) << scaled.err;
    // Level 3 of the ramp: 10 + 0.5 × 3.
    EXPECT_NE(scaled.out.find("X: 3  Y: 0  Z: 11.50 m\n"), std::string::npos) << scaled.out;
    // In turn: a zero horizontal scale, a zero vertical scale, too few numbers, too many, and text
    // that is no number. All count as bad arguments.
    for (const char* bad : {"0,1", "1,0", "1", "1,2,3,4", "a,b"})
        EXPECT_EQ(RunRender({raw, "--scale", bad}).exitCode, 2) << bad;
    EXPECT_EQ(RunRender({raw, "--units", "feet"}).exitCode, 2);
}

// The elevation files: the facts as the files state them, the extremes as gdalinfo -mm reports
// them, and Metres only where the file states metres or a scale is given.
TEST(RenderInfo, ElevationFilesFactsAndUnits)
{
    VELMORA_NEED_FIXTURES();
    const struct {
        const char* file;
        const char* format;
        // The size the renderer reports, which need not follow the file name: the grid named 37x50
        // reads as 50 x 37.
        const char* grid;
        const char* type;
        double lowest, highest;
        // Decides two expectations below: whether an extent is listed, and whether --units metres
        // works without --scale.
        bool metres;
    } cases[] = {
        {"dem/hgt/N44W072.hgt", "SRTM height", "1201 x 1201", "signed 16-bit", 115, 1908, true},
        {"dem/asc/landlab-DEM-kootenai_37x50_1x1.asc", "ESRI ASCII grid", "50 x 37", "64-bit float", 537.36, 543.81, false},
        {"dem/geotiff/opentopodata-ETOPO1-resampled-1deg-float32.tif", "TIFF", "361 x 181", "32-bit float", -9200, 5855, false},
        {"dem/geotiff/painkiller-4321-heightmap-uint16.tif", "TIFF", "144 x 160", "unsigned 16-bit", 0, 65533, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RunResult run = RunRender({Fixture(c.file), "--info"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto facts = Facts(run.out);
        EXPECT_EQ(facts.at("format"), c.format);
        EXPECT_EQ(facts.at("grid"), c.grid);
        EXPECT_EQ(facts.at("sample type"), c.type);
        // strtod stops at the first character that is not part of the number, so any text after
        // the value is ignored.
        EXPECT_NEAR(std::strtod(facts.at("lowest").c_str(), nullptr), c.lowest, 0.0005);
        EXPECT_NEAR(std::strtod(facts.at("highest").c_str(), nullptr), c.highest, 0.0005);
        EXPECT_EQ(facts.at("heights"), "loaded");
        EXPECT_EQ(facts.count("extent"), c.metres ? 1u : 0u);

        const RunResult metres = RunRender({Fixture(c.file), "--units", "metres", "--at", "0,0"});
        EXPECT_EQ(metres.exitCode, c.metres ? 0 : 1) << metres.err;
        // Two numbers are enough, the offset may be left out. The scale is accepted for every file
        // here, also for the tile that already states metres.
        const RunResult scaled = RunRender({Fixture(c.file), "--units", "metres", "--scale", "30,2", "--at", "0,0"});
        EXPECT_EQ(scaled.exitCode, 0) << scaled.err;
    }
    // The tile's heights are metres as they stand: the readout at the top-left corner is its
    // first sample (gdallocationinfo: 415).
    const RunResult tile = RunRender({Fixture("dem/hgt/N44W072.hgt"), "--units", "metres", "--at", "0,0"});
    // Searched for rather than compared whole, because other lines stand before the readout.
    EXPECT_NE(tile.out.find("X: 0  Y: 0  Z: 415.00 m"), std::string::npos) << tile.out;
}
