// velmora-render on PNG and 16-bit raw height maps: each reads as the format it resembles.

#include "RenderRun.h"
#include "support/HeightMapFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>

using namespace velmora::test;

namespace {

using Sample = std::function<std::uint16_t(int, int)>;

void Put16(std::ofstream& out, std::uint16_t v)
{
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}

// n x n little-endian samples, top row first.
std::string WriteR16(const TempDir& dir, const std::string& name, int n, const Sample& sample)
{
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Put16(out, sample(x, y));
    return path;
}

// The Terragen file of n x n points with the same levels and the header a raw file sets: "ALTW"
// 32 and 0, samples shifted to signed (level = high byte of s + 32768), bottom row first.
std::string WriteTerragenOf(const TempDir& dir, const std::string& name, int n, const Sample& sample)
{
    return WriteTerragen(dir, name,
                         {.xpts = n, .ypts = n, .sample = [&](int x, int k) { return sample(x, n - 1 - k) ^ 0x8000; },
                          .heightScale = 32, .baseHeight = 0, .pointTags = false});
}

std::string WriteGrey16Png(const TempDir& dir, const std::string& name, int n, const Sample& sample)
{
    QImage image(n, n, QImage::Format_Grayscale16);
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < n; ++x)
            line[x] = sample(x, y);
    }
    const std::string path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// Everything velmora-render writes for one file and one set of options, caption line aside.
struct Outputs {
    int exitCode = -1;
    std::string text, err, profile;
    QImage map, graph, height;
};

Outputs Render(const TempDir& dir, const std::string& file, const std::vector<std::string>& options)
{
    std::vector<std::string> args{file, "--map", dir.file("map.png"), "--graph", dir.file("graph.png"),
                                  "--height", dir.file("height.png"), "--profile", dir.file("profile.csv")};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult run = RunRender(args);
    Outputs o;
    o.exitCode = run.exitCode;
    o.text = run.out.substr(run.out.find('\n') + 1);
    o.err = run.err;
    o.profile = ReadFileBytes(dir.file("profile.csv"));
    o.map = QImage(QString::fromStdString(dir.file("map.png")));
    o.graph = QImage(QString::fromStdString(dir.file("graph.png")));
    o.height = QImage(QString::fromStdString(dir.file("height.png")));
    return o;
}

// The text lines differ: a format outside Terragen's shows its heights in its own units.
void ExpectSameOutputs(const Outputs& a, const Outputs& b)
{
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(a.profile, b.profile);
    EXPECT_FALSE(a.map.isNull());
    EXPECT_TRUE(a.map == b.map);
    EXPECT_TRUE(a.graph == b.graph);
    EXPECT_TRUE(a.height == b.height);
}

const std::vector<std::vector<std::string>> kOptionSets = {
    {"--at", "0,0", "--at", "128,77", "--at", "256,256"},
    {"--water", "131", "--line", "0,10,256,200", "--marker", "90", "--at", "30,240"},
    {"--water", "40", "--no-relief", "--no-scaled-water", "--line", "256,0,0,256"},
};

// A sample pattern whose high bytes vary both ways and whose low bytes would round them up.
std::uint16_t Pattern(int x, int y)
{
    return std::uint16_t(((x * 5 + y * 3) % 256) << 8 | 0xC0 | (x & 0x3F));
}

} // namespace

// A .r16 reads as the Terragen file of the same n x n points with the header a raw file sets:
// header, heights, readouts, relief, graph and profile all agree.
TEST(RenderHeightFormats, Raw16RendersAsTheTerragenFileOfItsSamples)
{
    TempDir dir, out;
    const std::string r16 = WriteR16(dir, "map.r16", 513, Pattern);
    const std::string ter = WriteTerragenOf(dir, "map.ter", 513, Pattern);
    for (const auto& options : kOptionSets) {
        SCOPED_TRACE(options.front() + " " + options[1]);
        const Outputs fromR16 = Render(out, r16, options);
        const Outputs fromTer = Render(out, ter, options);
        ExpectSameOutputs(fromR16, fromTer);
    }
    // In its own units: the samples nearest the positions, and where the water line's level starts.
    const RunResult run = RunRender({r16, "--at", "0,0", "--at", "128,77", "--water", "0"});
    EXPECT_EQ(run.out, "map.r16 - Velmora\nwater: 65536.00\nX: 0  Y: 0  Z: 192.00\nX: 256  Y: 154  Z: 52928.00\n");
}

// A 16-bit grey PNG reads as the Terragen file of its samples with the header a raw file sets,
// so its relief is as strong as a raw map's.
TEST(RenderHeightFormats, PngRendersAsTheTerragenFileOfItsSamples)
{
    TempDir dir, out;
    const std::string png = WriteGrey16Png(dir, "map.png", 300, Pattern);
    const std::string ter = WriteTerragenOf(dir, "map.ter", 300, Pattern);
    for (const auto& options : kOptionSets) {
        SCOPED_TRACE(options.front() + " " + options[1]);
        ExpectSameOutputs(Render(out, png, options), Render(out, ter, options));
    }
    // (10, 10) shows sample (12, 12): 10 x 299 / 256 = 11.7; its value 96 << 8 | 0xC0 | 12 in
    // the PNG's own units. W = 256 puts the water line at level 0, value 0.
    const RunResult run = RunRender({png, "--at", "10,10"});
    EXPECT_EQ(run.out, "map.png - Velmora\nwater: 0.00\nX: 12  Y: 12  Z: 24780.00\n");
}

TEST(RenderHeightFormats, SameSamplesAsPngAndR16GiveTheSameHeightImage)
{
    TempDir dir, out;
    const Outputs png = Render(out, WriteGrey16Png(dir, "same.png", 700, Pattern), {});
    const Outputs r16 = Render(out, WriteR16(dir, "same.r16", 700, Pattern), {});
    EXPECT_FALSE(png.height.isNull());
    EXPECT_TRUE(png.height == r16.height);
}

TEST(RenderHeightFormats, RefusedFilesExitOneWithTheirMessage)
{
    TempDir dir;
    const std::string odd = dir.file("odd.r16");
    std::ofstream(odd, std::ios::binary) << std::string(10, 'x');
    const std::string text = dir.file("text.png");
    std::ofstream(text, std::ios::binary) << std::string(100, 'x');
    struct Row {
        std::string file, err;
    };
    const Row rows[] = {
        {odd, "error: 16-bit raw file " + odd + " is not square: 10 bytes\n"},
        {text, "error: PNG image " + text + " is not valid: invalid signature\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const RunResult run = RunRender({row.file, "--map", dir.file("out.png")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}
