// The position readout, the field behind it and the two units of the heights shown.
#include "session/Session.h"

#include "export/ProfileCsv.h"
#include "model/Error.h"
#include "model/NumberFormat.h"
#include "support/Fixtures.h"
#include "support/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

const std::string kTerrain257 = VELMORA_FIXTURES_DIR "/terragen/assimp-RealisticTerrain.ter";

// An n x n Terragen file of zero samples, SIZE only: its holes cost no disk.
std::string FlatTerrain(const TempDir& dir, int n)
{
    Bytes head;
    PutText(head, 0, "TERRAGENTERRAIN ");
    PutText(head, 16, "SIZE");
    Put16(head, 20, n - 1);
    const std::string path = dir.Write("flat" + std::to_string(n) + ".ter", head);
    std::filesystem::resize_file(path, 4 + 2 * std::uint64_t(n) * std::uint64_t(n));
    return path;
}

// A 2 x 2 PNG of 16-bit greys: 0, 65535 on top, 258, 40000 below.
std::string Grey16Png(const TempDir& dir)
{
    QImage picture(2, 2, QImage::Format_Grayscale16);
    const quint16 samples[2][2] = {{0, 65535}, {258, 40000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<quint16*>(picture.scanLine(y))[x] = samples[y][x];
    const std::string path = dir.file("grey16.png");
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    return path;
}

// The sample the fixture's file holds for map position (x, y): its rows run bottom first.
int TerrainSampleAt(int x, int y)
{
    const std::string bytes = ReadFileBytes(kTerrain257);
    const std::size_t at = 80 + 2 * (std::size_t(256 - y) * 257 + std::size_t(x));
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8));
}

std::string ShownZ(const Session& session, Point at)
{
    return session.ReadoutAt(at).shownZ;
}

} // namespace

TEST(Readout, FileColumnAndRowNearestThePointer)
{
    const TempDir dir("heights");
    const struct {
        int n;
        int at0, at100, at256;
    } cases[] = {{65, 0, 25, 64}, {257, 0, 100, 256}, {513, 0, 200, 512}, {4097, 0, 1600, 4096}};
    Session session;
    EXPECT_EQ(session.ReadoutAt({100, 37}).x, 100); // before any file: one to one
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        session.Open(FlatTerrain(dir, c.n));
        const std::pair<int, int> pixels[] = {{0, c.at0}, {100, c.at100}, {256, c.at256}};
        for (const auto& [pixel, expected] : pixels) {
            SCOPED_TRACE(pixel);
            const Readout r = session.ReadoutAt({pixel, pixel});
            EXPECT_EQ(r.x, expected);
            EXPECT_EQ(r.y, expected);
        }
    }
    // A bitmap reads its own size, not the previous terrain's.
    QImage small(10, 4, QImage::Format_RGB32);
    small.fill(Qt::gray);
    const std::string bmp = dir.file("small.bmp");
    ASSERT_TRUE(small.save(QString::fromStdString(bmp), "BMP"));
    session.Open(bmp);
    EXPECT_EQ(session.ReadoutAt({256, 256}).x, 9);
    EXPECT_EQ(session.ReadoutAt({256, 256}).y, 3);
}

TEST(Units, MetresForTheTerragenFixture)
{
    VELMORA_NEED_FIXTURES();
    Session session;
    session.Open(kTerrain257);
    EXPECT_EQ(session.units(), Units::Terrain);
    const std::string terrainZ = ShownZ(session, {10, 20});
    EXPECT_EQ(terrainZ, FormatFixed2(session.ReadoutAt({10, 20}).z));

    session.SetUnits(Units::Metres);
    EXPECT_EQ(ShownZ(session, {10, 20}), "\u2026"); // the field is not loaded yet
    session.StartFieldLoad();
    session.LoadField(); // waits for the load just started
    ASSERT_EQ(session.fieldState(), FieldState::Loaded);
    // SCAL 30, ALTW 33 / 13: 30 × (13 + s × 33 / 65536).
    for (const Point at : {Point{10, 20}, Point{200, 180}, Point{0, 0}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        const int s = TerrainSampleAt(at.x, at.y);
        EXPECT_EQ(ShownZ(session, at), FormatFixed2(30 * (13 + s * 33 / 65536.0L)) + " m");
    }

    // The water line: W = 256 is -3.50 × 30, W = 0 is 29.5 × 30, W = 127 is 13.12890625 × 30.
    const std::pair<int, const char*> water[] = {{256, "-105.00 m"}, {0, "885.00 m"}, {127, "393.87 m"}};
    for (const auto& [w, label] : water) {
        session.SetWaterLevel(w);
        EXPECT_EQ(session.WaterLabel(), label);
    }
}

TEST(Units, SwitchingBackRestoresEveryText)
{
    VELMORA_NEED_FIXTURES();
    Session reference;
    reference.Open(kTerrain257);
    reference.SetLineEnds({3, 250}, {240, 7});
    reference.SetWaterLevel(99);

    Session session = reference;
    session.LoadField();
    session.SetUnits(Units::Metres);
    const auto metres = session.ProfileMetres();
    ASSERT_TRUE(metres);
    EXPECT_NE(ProfileCsvMetres(session.Profile(), *metres).rfind("index,x,y,level,height_m\n", 0),
              std::string::npos);
    EXPECT_NE(session.WaterLabel(), reference.WaterLabel());

    session.SetUnits(Units::Terrain);
    EXPECT_FALSE(session.ProfileMetres());
    EXPECT_EQ(session.WaterLabel(), reference.WaterLabel());
    EXPECT_EQ(ProfileCsv(session.Profile()), ProfileCsv(reference.Profile()));
    for (const Point at : {Point{0, 0}, Point{10, 20}, Point{256, 256}, Point{-5, 300}}) {
        const Readout a = session.ReadoutAt(at), b = reference.ReadoutAt(at);
        EXPECT_EQ(ReadoutTexts(a), ReadoutTexts(b));
    }
    EXPECT_EQ(session.graph(), reference.graph());
    EXPECT_EQ(session.view(), reference.view());
}

TEST(Units, OwnUnitsAndTheUsersScale)
{
    VELMORA_NEED_FIXTURES();
    const TempDir dir("heights");
    Session session;
    session.Open(kTerrain257);
    session.SetUnits(Units::Metres);
    session.Open(Grey16Png(dir));
    // No metres for a PNG: Terrain Units again, and Metres refused.
    EXPECT_EQ(session.units(), Units::Terrain);
    EXPECT_THROW(session.SetUnits(Units::Metres), Error);

    // In its own units: the field's value, and the height where the water line's level starts.
    session.LoadField();
    EXPECT_EQ(ShownZ(session, {0, 0}), "0.00");
    EXPECT_EQ(ShownZ(session, {256, 0}), "65535.00");
    EXPECT_EQ(ShownZ(session, {0, 256}), "258.00");
    EXPECT_EQ(ShownZ(session, {300, -40}), "65535.00"); // outside: the nearest edge sample
    session.SetWaterLevel(0);
    EXPECT_EQ(session.WaterLabel(), "65536.00");
    session.SetWaterLevel(255);
    EXPECT_EQ(session.WaterLabel(), "256.00");

    session.SetUserScale(UserMetres(2, 0.5L, 10));
    session.SetUnits(Units::Metres);
    EXPECT_EQ(ShownZ(session, {256, 256}), "20010.00 m"); // 10 + 0.5 × 40000
    EXPECT_EQ(session.WaterLabel(), "138.00 m");          // 10 + 0.5 × 256
    session.SetUserScale(std::nullopt);
    EXPECT_EQ(session.units(), Units::Terrain);
}

TEST(FieldLoading, ANewOpenCallsTheRunningLoadOff)
{
    VELMORA_NEED_FIXTURES();
    const TempDir dir("heights");
    const std::string big = FlatTerrain(dir, 4097);
    Session session;
    session.Open(big);
    session.StartFieldLoad();
    EXPECT_EQ(session.fieldState(), FieldState::Loading);
    session.Open(kTerrain257);
    EXPECT_EQ(session.fieldState(), FieldState::None);
    session.StartFieldLoad();
    while (!session.PollField())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(session.fieldState(), FieldState::Loaded);
    EXPECT_EQ(session.field()->width(), 257);
}

// An SRTM tile states metres: Metres is there at once, and a user's scale changes nothing. An
// ASCII grid states none: Terrain Units again. Both show the field's own values, and the water
// label the height where the water line's level starts in the stretch of lo..hi.
TEST(Units, ElevationFilesInTheirOwnUnitsAndTheirStatedMetres)
{
    const TempDir dir("heights");
    Bytes tile;
    for (const int s : {-32768, 100, 200, 300}) {
        tile.push_back(std::uint8_t(std::uint16_t(s) >> 8));
        tile.push_back(std::uint8_t(s & 0xFF));
    }
    Session session;
    session.Open(dir.Write("N45E006.hgt", tile));
    EXPECT_TRUE(session.StatesMetres());
    session.LoadField();
    EXPECT_EQ(ShownZ(session, {0, 0}), "no data");
    EXPECT_EQ(ShownZ(session, {256, 0}), "100.00");
    session.SetWaterLevel(128); // level 128 starts halfway from 100 to 300
    EXPECT_EQ(session.WaterLabel(), "200.00");
    session.SetUserScale(UserMetres(2, 3, 4));
    session.SetUnits(Units::Metres);
    EXPECT_EQ(ShownZ(session, {256, 256}), "300.00 m");
    EXPECT_EQ(session.WaterLabel(), "200.00 m");
    EXPECT_TRUE(session.Metres()->spacingKnown);
    EXPECT_NEAR(double(session.Metres()->spacingY), 6371008.8 * 3.14159265358979 / 180, 1e-3);

    session.Open(dir.Write("grid.asc", std::string("ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 5\n"
                                                   "0.125 -2.5\n")));
    EXPECT_FALSE(session.StatesMetres());
    EXPECT_EQ(session.units(), Units::Terrain);
    EXPECT_THROW(session.SetUnits(Units::Metres), Error);
    session.LoadField();
    EXPECT_EQ(ShownZ(session, {0, 0}), "0.13");
    EXPECT_EQ(ShownZ(session, {256, 0}), "-2.50");
    session.SetWaterLevel(0);
    EXPECT_EQ(session.WaterLabel(), "0.13");

    // A tile whose name gives no latitude: metres for heights, no spacing.
    session.Open(dir.Write("tile.hgt", tile));
    ASSERT_TRUE(session.Metres());
    EXPECT_FALSE(session.Metres()->spacingKnown);
}
