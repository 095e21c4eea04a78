// --info, --units and --scale against what the Terragen fixtures' own bytes state.
#include "RenderRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace velmora::test;

namespace {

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
    // SCAL, ALTW and the sample range as the fixtures' README decodes them: offset SCALz × BaseHeight,
    // scale SCALz × HeightScale / 65536 (what GDAL reports as the band's offset and scale).
    const struct {
        const char* file;
        const char* grid;
        const char* altw;
        const char* scal;
        const char* offset;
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
        EXPECT_EQ(facts.at("format"), "Terragen");
        EXPECT_EQ(facts.at("grid"), c.grid);
        EXPECT_EQ(facts.at("sample type"), "signed 16-bit");
        EXPECT_EQ(facts.at("ALTW"), c.altw);
        EXPECT_EQ(facts.at("SCAL"), c.scal);
        EXPECT_EQ(facts.at("metres offset"), c.offset);
        EXPECT_NEAR(std::strtod(facts.at("metres per sample unit").c_str(), nullptr), std::strtod(c.perUnit, nullptr), 1e-12);
        EXPECT_EQ(facts.at("lowest").substr(0, facts.at("lowest").find(' ')), c.lowest);
        EXPECT_EQ(facts.at("resolution"), "every sample");
        EXPECT_EQ(facts.at("heights"), "loaded");
    }
}

TEST(RenderUnits, MetresForTerragenAndRefusedWithoutMetres)
{
    const std::string ter = Fixture("terragen/assimp-RealisticTerrain.ter");
    const RunResult terrain = RunRender({ter, "--at", "10,20"});
    const RunResult metres = RunRender({ter, "--units", "metres", "--at", "10,20", "--profile", "-"});
    ASSERT_EQ(metres.exitCode, 0) << metres.err;
    // The water line at W = 256: -3.50 terrain units × SCALz 30.
    EXPECT_NE(terrain.out.find("water: -3.50\n"), std::string::npos);
    EXPECT_NE(metres.out.find("water: -105.00 m\n"), std::string::npos);
    EXPECT_NE(metres.out.find("X: 10  Y: 20  Z: "), std::string::npos);
    EXPECT_NE(metres.out.find(" m\nindex,x,y,level,height_m\n"), std::string::npos);

    const TempDir dir("units");
    const std::string raw = WriteRampRaw(dir);
    const RunResult refused = RunRender({raw, "--units", "metres"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("error: "), std::string::npos);
    const RunResult scaled = RunRender({raw, "--units", "metres", "--scale", "2,0.5,10", "--at", "3,0"});
    ASSERT_EQ(scaled.exitCode, 0) << scaled.err;
    // Level 3 of the ramp: 10 + 0.5 × 3.
    EXPECT_NE(scaled.out.find("X: 3  Y: 0  Z: 11.50 m\n"), std::string::npos) << scaled.out;
    for (const char* bad : {"0,1", "1,0", "1", "1,2,3,4", "a,b"})
        EXPECT_EQ(RunRender({raw, "--scale", bad}).exitCode, 2) << bad;
    EXPECT_EQ(RunRender({raw, "--units", "feet"}).exitCode, 2);
}
