// velmora-render's full-resolution profile: --true-profile, --true-stats and --chart.
#include "RenderRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <set>
#include <sstream>

using namespace velmora::test;

namespace {

// 513 x 513 samples, SCAL 19.53125 each, ALTW HeightScale 72 and BaseHeight 24, rows bottom first.
const std::string kTerrain513 = "terragen/assimp-RealisticTerrain_Large.ter";
constexpr int kSide = 513;
constexpr double kSpacing = 19.53125;

// The file's sample at column x of the row shown `row` from the top.
int SampleAt(const std::string& bytes, int x, int row)
{
    const std::size_t at = 80 + 2 * (std::size_t(kSide - 1 - row) * kSide + std::size_t(x));
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8));
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// The number after "key: " in the --true-stats lines (the first of a "lowest: H m at D m" line).
double Figure(const std::string& text, const std::string& key, int which = 0)
{
    const std::size_t at = text.find("\n" + key + ": ");
    if (at == std::string::npos)
        return NAN;
    std::istringstream in(text.substr(at + key.size() + 3));
    double value = NAN;
    std::string skip;
    in >> value;
    for (int i = 0; i < which; ++i)
        in >> skip >> skip >> value;
    return value;
}

} // namespace

// Map row 100 lies on field row 200 exactly, so every point of the line from column 0 to 512
// reads one sample of that row, at distances of one spacing each.
TEST(RenderTrueProfile, AFullRowReadsEverySampleOfTheFile)
{
    VELMORA_NEED_FIXTURES();
    const std::string bytes = ReadFileBytes(Fixture(kTerrain513));
    const RunResult run = RunRender({Fixture(kTerrain513), "--line", "0,100,256,100", "--true-profile", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t header = run.out.find("distance,x,y,height\n");
    ASSERT_NE(header, std::string::npos) << run.out;
    const std::vector<std::string> rows = Split(run.out.substr(header), '\n');
    ASSERT_EQ(rows.size(), std::size_t(1 + kSide) + 1); // the header, the points, the final newline
    for (int x = 0; x < kSide; ++x) {
        SCOPED_TRACE(x);
        const std::vector<std::string> cells = Split(rows[std::size_t(x) + 1], ',');
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(std::stod(cells[0]), x * kSpacing);
        EXPECT_EQ(cells[1], std::to_string(x) + ".00");
        EXPECT_EQ(cells[2], "200.00");
        // Terrain units: BaseHeight + sample x HeightScale / 65536.
        EXPECT_EQ(std::stod(cells[3]), 24 + 72 / 65536.0 * SampleAt(bytes, x, 200));
    }
}

// The figures of a full row in metres, computed here from the file's samples.
TEST(RenderTrueProfile, StatsAgreeWithTheFile)
{
    VELMORA_NEED_FIXTURES();
    const std::string bytes = ReadFileBytes(Fixture(kTerrain513));
    const RunResult run =
        RunRender({Fixture(kTerrain513), "--line", "0,30,256,30", "--units", "metres", "--true-stats"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<double> h;
    for (int x = 0; x < kSide; ++x)
        h.push_back(kSpacing * (24 + SampleAt(bytes, x, 60) * 72 / 65536.0));
    double sum = 0, ascent = 0, descent = 0, up = -INFINITY, down = INFINITY;
    std::size_t low = 0, high = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        sum += h[i];
        low = h[i] < h[low] ? i : low;
        high = h[i] > h[high] ? i : high;
        if (i > 0) {
            const double rise = h[i] - h[i - 1];
            (rise > 0 ? ascent : descent) += std::abs(rise);
            up = std::max(up, rise / kSpacing * 100);
            down = std::min(down, rise / kSpacing * 100);
        }
    }
    const std::string& text = "\n" + run.out;
    EXPECT_NE(text.find("\npoints: 513\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlength: 10000.00 m\n"), std::string::npos) << text;
    const struct {
        const char* key;
        int which;
        double expected;
    } figures[] = {
        {"height difference", 0, h.back() - h.front()},
        {"ascent", 0, ascent},
        {"descent", 0, descent},
        {"lowest", 0, h[low]},
        {"lowest", 1, double(low) * kSpacing},
        {"highest", 0, h[high]},
        {"highest", 1, double(high) * kSpacing},
        {"mean", 0, sum / double(h.size())},
        {"steepest grade up", 0, up},
        {"steepest grade down", 0, down},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.key);
        EXPECT_NEAR(Figure(text, f.key, f.which), f.expected, 0.0051);
    }
}

TEST(RenderTrueProfile, ChartIsWrittenAtTheSizeAsked)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const std::string png = dir.file("chart.png"), svg = dir.file("chart.SVG");
    const RunResult run = RunRender({Fixture(kTerrain513), "--line", "0,0,256,256", "--chart", png, "--chart-size",
                                     "900x333"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, ""); // nothing of Qt's own on standard error
    const QImage image(QString::fromStdString(png), "PNG");
    EXPECT_EQ(image.size(), QSize(900, 333));
    // Not blank: the chart draws its axes, labels and the profile in several colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);

    const RunResult vector = RunRender({Fixture(kTerrain513), "--chart", svg, "--chart-size", "400x200"});
    ASSERT_EQ(vector.exitCode, 0) << vector.err;
    const std::string bytes = ReadFileBytes(svg);
    EXPECT_NE(bytes.find("<svg"), std::string::npos);
    EXPECT_NE(bytes.find("viewBox=\"0 0 400 200\""), std::string::npos) << bytes.substr(0, 600);
}

// A bitmap is read through Qt's decoder, which leaves Qt no plugin folder; the chart still finds
// its platform (it used to abort).
TEST(RenderTrueProfile, ChartOfABitmap)
{
    TempDir dir;
    const std::string bmp = dir.file("slope.bmp"), png = dir.file("chart.png");
    QImage slope(64, 64, QImage::Format_Grayscale8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            slope.scanLine(y)[x] = uchar(4 * x);
    ASSERT_TRUE(slope.save(QString::fromStdString(bmp), "BMP"));
    const RunResult run = RunRender({bmp, "--line", "0,128,256,128", "--chart", png, "--chart-size", "300x200"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QImage(QString::fromStdString(png), "PNG").size(), QSize(300, 200));
}

// Only --chart starts Qt; the profile's text outputs need none of it.
TEST(RenderTrueProfile, OnlyTheChartLoadsQt)
{
    VELMORA_NEED_FIXTURES();
    TempDir dir;
    const RunSetup listing{.environment = {{"LD_DEBUG", "files"}}};
    const RunResult text = RunRender({Fixture(kTerrain513), "--true-profile", dir.file("p.csv"), "--true-stats"}, listing);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    ASSERT_NE(text.err.find("libz.so"), std::string::npos) << "LD_DEBUG listed nothing";
    EXPECT_EQ(text.err.find("libQt6"), std::string::npos);
    const RunResult chart = RunRender({Fixture(kTerrain513), "--chart", dir.file("c.png")}, listing);
    ASSERT_EQ(chart.exitCode, 0) << chart.err;
    EXPECT_NE(chart.err.find("velmora-chart.so"), std::string::npos);
}

TEST(RenderTrueProfile, BadChartArgumentsAreUsageErrors)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::vector<std::string> cases[] = {
        {ramp, "--chart", dir.file("c.jpg")},
        {ramp, "--chart", dir.file("c.png"), "--chart-size", "10x200"},
        {ramp, "--chart", dir.file("c.png"), "--chart-size", "400"},
        {ramp, "--chart", dir.file("c.png"), "--chart-size", "400x9000"},
        {ramp, "--true-profile", ""},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const RunResult run = RunRender(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("c.png")));
    }
}
