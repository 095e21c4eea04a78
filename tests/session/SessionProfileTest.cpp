// The session's full-resolution profile follows the line, the marker, the field and the units.
#include "session/Session.h"

#include "model/Elevation.h"
#include "support/Fixtures.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using namespace velmora::test;

namespace {

const std::string kTerrain257 = VELMORA_FIXTURES_DIR "/terragen/assimp-RealisticTerrain.ter";

// The fixture's sample at file column x of map row y (its rows run bottom first).
int SampleAt(const std::string& bytes, int x, int y)
{
    const std::size_t at = 80 + 2 * (std::size_t(256 - y) * 257 + std::size_t(x));
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8));
}

Session LoadedTerrain()
{
    Session session;
    session.Open(kTerrain257);
    session.LoadField();
    EXPECT_EQ(session.fieldState(), FieldState::Loaded);
    return session;
}

} // namespace

TEST(SessionProfile, EmptyUntilTheFieldIsLoaded)
{
    VELMORA_NEED_FIXTURES();
    Session session;
    EXPECT_TRUE(session.trueProfile().empty());
    EXPECT_FALSE(session.TrueMarkerDistance());
    EXPECT_FALSE(session.TrueWaterHeight());
    session.Open(kTerrain257);
    EXPECT_TRUE(session.trueProfile().empty()); // the map first, the field later
    session.LoadField();
    EXPECT_EQ(session.trueProfile().points.size(), 129u); // the start-up line (128,256)-(128,128)
    session.Open(kTerrain257);
    EXPECT_TRUE(session.trueProfile().empty()); // a new open drops the old field's profile
}

// A full row of the 257² fixture reads every sample; Terragen's SCAL of 30 gives metres of
// distance, the units decide the heights.
TEST(SessionProfile, ReadsTheFileUnderEitherUnit)
{
    VELMORA_NEED_FIXTURES();
    const std::string bytes = ReadFileBytes(kTerrain257);
    Session session = LoadedTerrain();
    session.SetLineEnds({0, 77}, {256, 77});
    for (const Units units : {Units::Terrain, Units::Metres}) {
        SCOPED_TRACE(int(units));
        session.SetUnits(units);
        const TrueProfile& profile = session.trueProfile();
        ASSERT_EQ(profile.points.size(), 257u);
        EXPECT_TRUE(profile.metres);
        EXPECT_EQ(profile.heightMetres, units == Units::Metres);
        const double z = units == Units::Metres ? 30 : 1;
        for (int x = 0; x < 257; x += 16) {
            SCOPED_TRACE(x);
            const ProfilePoint& p = profile.points[std::size_t(x)];
            EXPECT_DOUBLE_EQ(p.distance, 30.0 * x);
            EXPECT_FALSE(p.gap);
            EXPECT_NEAR(p.height, z * (13 + SampleAt(bytes, x, 77) * 33 / 65536.0), 1e-9);
        }
    }
}

TEST(SessionProfile, FollowsEveryChangeOfTheLine)
{
    VELMORA_NEED_FIXTURES();
    Session session = LoadedTerrain();
    const auto ends = [&] {
        const TrueProfile& p = session.trueProfile();
        return std::pair{Point{int(std::lround(p.points.front().u)), int(std::lround(p.points.front().v))},
                         Point{int(std::lround(p.points.back().u)), int(std::lround(p.points.back().v))}};
    };
    session.SetLineEnds({10, 20}, {200, 30});
    EXPECT_EQ(ends(), std::pair(Point{10, 20}, Point{200, 30}));
    ASSERT_TRUE(session.PressOnMap(MouseButton::Left, {40, 50}));
    session.DragOnMap({41, 52});
    session.EndDrag();
    EXPECT_EQ(ends(), std::pair(Point{41, 52}, Point{200, 30}));
    ASSERT_EQ(session.EditPosition(LineEnd::End, Axis::X, {"7", "30"}), PositionEdit::Moved);
    EXPECT_EQ(ends(), std::pair(Point{41, 52}, Point{7, 30}));
}

TEST(SessionProfile, MarkerAndWaterInTheChartsUnits)
{
    VELMORA_NEED_FIXTURES();
    Session session = LoadedTerrain();
    session.SetLineEnds({0, 100}, {200, 100});
    const int M = session.workspace().Marker.M;
    for (const int P : {0, 37, M}) {
        SCOPED_TRACE(P);
        session.SetMarker(P);
        const Point at = session.workspace().ptMarker;
        // The marker's map pixel is 30 m a step along the row from the start.
        EXPECT_DOUBLE_EQ(*session.TrueMarkerDistance(), 30.0 * at.x);
        EXPECT_EQ(session.MarkerPositionAt(*session.TrueMarkerDistance()), P);
    }
    for (const Units units : {Units::Terrain, Units::Metres}) {
        session.SetUnits(units);
        for (const int W : {0, 127, 256}) {
            SCOPED_TRACE(W);
            session.SetWaterLevel(W);
            // The line stands where the water label says.
            EXPECT_NEAR(*session.TrueWaterHeight(), std::stod(session.WaterLabel()), 0.005);
        }
    }
}
