/*
 * Checks the conversion of stored samples to metres, either from a terrain header with an optional
 * scale triple or from values given by the user. Both ways yield an optional MetresScale that
 * holds the spacing on the ground and computes a height from a sample; an unusable input yields an
 * empty one.
 */
#include "model/Metres.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velmora;

TEST(TerragenMetres, HandWorkedHeights)
{
    // The height is scale z × (base + sample × HeightScale / 65536), with 30 for z when no triple
    // is given. The header fields are unsigned, but their bits count as signed: 65336 stands for
    // 65336 - 65536 = -200.
    const struct {
        std::uint16_t heightScale, baseHeight; // as the header reads the bits
        std::optional<std::array<float, 3>> scal;
        long double sample;
        long double metres;
    } cases[] = {
        // 30 × (13 + 1000 × 33 / 65536) = 30 × 13.50354004
        {33, 13, std::nullopt, 1000, 405.10620117187500L},
        {72, 24, std::array<float, 3>{19.53125f, 19.53125f, 19.53125f}, -32412, 19.53125L * (24 - 32412 * 72 / 65536.0L)},
        // Bits of -100 and -200: 19.53125 × (-100 + -32768 × -200 / 65536) = 19.53125 × 0
        {65336, 65436, std::array<float, 3>{1, 1, 19.53125f}, -32768, 0},
        {65336, 65436, std::array<float, 3>{1, 1, 19.53125f}, 32767, 19.53125L * (-100 - 32767 * 200 / 65536.0L)},
        {0, 0, std::array<float, 3>{10.01f, 10.01f, 10.01f}, 1234, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightScale << "/" << c.baseHeight << " sample " << double(c.sample));
        const TTerrainHeader header{0, 1, 1, c.heightScale, c.baseHeight};
        const std::optional<MetresScale> m = TerragenMetres(header, c.scal);
        ASSERT_TRUE(m);
        EXPECT_NEAR(double(m->HeightOf(c.sample)), double(c.metres), 1e-9);
    }
}

TEST(TerragenMetres, SpacingIsScalXAndY)
{
    const TTerrainHeader header{0, 1, 1, 1, 0};
    const auto stated = TerragenMetres(header, std::array<float, 3>{10.6055f, 2.5f, 7});
    ASSERT_TRUE(stated);
    EXPECT_EQ(stated->spacingX, 10.6055f);
    EXPECT_EQ(stated->spacingY, 2.5f);
    const auto absent = TerragenMetres(header, std::nullopt);
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->spacingX, 30);
    EXPECT_EQ(absent->spacingY, 30);
    // A single value that is not a number makes the whole triple unusable, rather than falling
    // back to 30.
    EXPECT_FALSE(TerragenMetres(header, std::array<float, 3>{1, std::numeric_limits<float>::quiet_NaN(), 1}));
}

TEST(UserMetres, OffsetPlusVerticalTimesSample)
{
    const auto m = UserMetres(2.5L, 0.1L, -50);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->spacingX, 2.5L);
    EXPECT_EQ(m->spacingY, 2.5L);
    EXPECT_NEAR(double(m->HeightOf(1000)), 50.0, 1e-12);
    // Zero spacing, a zero vertical factor and an infinite offset are each refused; a negative
    // offset, as above, is fine.
    EXPECT_FALSE(UserMetres(0, 1, 0));
    EXPECT_FALSE(UserMetres(1, 0, 0));
    EXPECT_FALSE(UserMetres(1, 1, std::numeric_limits<long double>::infinity()));
}
