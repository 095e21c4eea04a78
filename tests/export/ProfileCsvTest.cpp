/*
 * Checks the whole text ProfileCsv makes from a list of samples, including the header that remains
 * when the list is empty.
 */
#include "export/ProfileCsv.h"

#include <gtest/gtest.h>

using namespace velmora;

// Heights as the readout shows them: two decimals, halves away from zero, no "-0.00", '.';
// none for a point off the map.
TEST(ProfileCsv, HeaderAndOneLinePerSample)
{
    // Valid coordinates run from 0 to 256, so x = 256 keeps its height and 257 loses it. The
    // values 0.125 and 12345.625 are exact in a float, so they are true halves and test the
    // rounding to 0.13 and 12345.63.
    const std::vector<ProfileSample> samples = {
        {0, {10, 20}, 128, 0.125f},
        {1, {-3, 256}, 126, -0.125f},
        {2, {0, 0}, 127, -0.0039f},
        {3, {256, 7}, 255, -1875.0f},
        {4, {5, 0}, 0, 12345.625f},
        {5, {5, -99}, 255, 16.0f},
        {6, {-1, 0}, 255, 16.0f},
        {7, {257, 3}, 255, 16.0f},
    };
    EXPECT_EQ(ProfileCsv(samples), "index,x,y,level,height\n"
                                   "0,10,20,128,0.13\n"
                                   "1,-3,256,126,\n"
                                   "2,0,0,127,0.00\n"
                                   "3,256,7,255,-1875.00\n"
                                   "4,5,0,0,12345.63\n"
                                   "5,5,-99,255,\n"
                                   "6,-1,0,255,\n"
                                   "7,257,3,255,\n");
    EXPECT_EQ(ProfileCsv({}), "index,x,y,level,height\n");
}
