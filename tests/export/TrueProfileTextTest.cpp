/*
 * Checks the two texts made from a profile, the CSV table and the list of figures, on one small
 * profile whose middle point is a gap. The second test then alters a copy to cover other units and
 * a profile without a gap.
 */
#include "export/TrueProfileText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TrueProfile Thinned()
{
    TrueProfile profile;
    // Positions are multiplied by this step on output: x = 0.25 is written as 0.50.
    profile.step = 2;
    profile.metres = true;
    profile.heightMetres = true;
    profile.points = {
        {0, 0.25, 1, 412.4, false},
        {30.5, 1, 1.5, 0, true},
        {61, 2, 2, -0.2, false},
    };
    return profile;
}

TEST(TrueProfileText, CsvGivesFilePositionsExactHeightsAndEmptyGaps)
{
    EXPECT_EQ(TrueProfileCsv(Thinned()),
              "distance,x,y,height\n"
              "0,0.50,2.00,412.4\n"
              "30.5,2.00,3.00,\n"
              "61,4.00,4.00,-0.2\n");
}

TEST(TrueProfileText, FiguresNameTheirUnits)
{
    const TrueProfile profile = Thinned();
    // The gap parts the two known points, so no climb, descent or grade is counted between them,
    // yet the height difference is still -0.2 - 412.4 = -412.60.
    EXPECT_EQ(FiguresText(profile, FiguresOf(profile)),
              "points: 2\n"
              "length: 61.00 m\n"
              "height difference: -412.60 m\n"
              "ascent: 0.00 m\n"
              "descent: 0.00 m\n"
              "lowest: -0.20 m at 61.00 m\n"
              "highest: 412.40 m at 0.00 m\n"
              "mean: 206.10 m\n"
              "steepest grade up: none\n"
              "steepest grade down: none\n");
    TrueProfile units = profile;
    units.metres = units.heightMetres = false;
    // With the gap gone the two points are neighbours, and the grade becomes -412.6 / 61, or
    // -676.39 %.
    units.points.erase(units.points.begin() + 1);
    const std::string text = FiguresText(units, FiguresOf(units));
    EXPECT_NE(text.find("length: 61.00 samples\n"), std::string::npos);
    EXPECT_NE(text.find("descent: 412.60 units\n"), std::string::npos);
    EXPECT_NE(text.find("steepest grade down: -676.39 %\n"), std::string::npos);
    EXPECT_EQ(FiguresText(units, StretchFigures{}), "points: 0\n");
}

} // namespace
} // namespace velmora
