#include "RenderRun.h"

#include "session/Session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;
using namespace velmora::test;

namespace {

bool IsGrey(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

} // namespace

// At the map's own size the thumbnail is the window's display image after opening the file:
// relief on, no water, and none of the line's red and lime overlay; every other size is the
// same picture, smoothly scaled, and always a PNG whatever the output's name.
TEST(Thumbnail, IsTheShadedMapWithoutWaterOrLine)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    Session session;
    session.Open(ramp);
    const Image& display = session.workspace().bmpDisplay;
    ASSERT_NE(display, session.view()) << "the fixture must show the overlay somewhere";
    ASSERT_NE(display, session.workspace().bmpHeight) << "the fixture must show relief";

    const std::string out = dir.file("thumb-257");
    const RunResult run = RunRender({"--thumbnail", "257", ramp, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const QImage thumb(QString::fromStdString(out), "png");
    ASSERT_EQ(thumb.size(), QSize(257, 257));
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const std::uint8_t* p = display.pixelBytes(x, y);
            ASSERT_EQ(thumb.pixel(x, y), qRgb(p[kRedByte], p[kGreenByte], p[kBlueByte])) << x << "," << y;
        }

    for (const int size : {1, 128, 1024}) {
        SCOPED_TRACE(size);
        const std::string scaled = dir.file("thumb-" + std::to_string(size) + ".png");
        const RunResult sized = RunRender({"--thumbnail=" + std::to_string(size), ramp, scaled});
        ASSERT_EQ(sized.exitCode, 0) << sized.err;
        const QImage image(QString::fromStdString(scaled), "png");
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_FALSE(image.hasAlphaChannel());
        int notGrey = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                notGrey += !IsGrey(image.pixel(x, y));
        EXPECT_EQ(notGrey, 0) << "no water tint and no overlay";
    }
}

// A 16-bit raw map is read as the window reads it: a thumbnail of a 2 x 2 map shows
// its four levels (the high bytes) stretched and shaded as the window would.
TEST(Thumbnail, ReadsA16BitRawMap)
{
    TempDir dir;
    const std::string r16 = dir.Write("quad.r16", std::vector<std::uint8_t>{0x00, 0x10, 0x00, 0x60, 0x00, 0xA0, 0x00, 0xF0});
    Session session;
    session.Open(r16);
    const std::string out = dir.file("quad.png");
    const RunResult run = RunRender({"--thumbnail", "257", r16, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage thumb(QString::fromStdString(out), "png");
    ASSERT_EQ(thumb.size(), QSize(257, 257));
    for (const auto& [x, y] : {std::pair{0, 0}, {256, 0}, {0, 256}, {256, 256}, {128, 128}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const std::uint8_t* p = session.workspace().bmpDisplay.pixelBytes(x, y);
        EXPECT_EQ(thumb.pixel(x, y), qRgb(p[kRedByte], p[kGreenByte], p[kBlueByte]));
    }
}

// A file manager must never keep half a thumbnail or a stale one: a file that cannot be read
// exits 1 with its message and leaves no output; a bad command line exits 2 and writes nothing.
TEST(Thumbnail, RefusalsLeaveNoFile)
{
    TempDir dir;
    const std::string ramp = WriteRampRaw(dir);
    const std::string out = dir.file("thumb.png");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string errStart;
    };
    const Case cases[] = {
        {{"--thumbnail", "128", dir.file("missing.ter"), out}, 1, "error: Cannot open file "},
        {{"--thumbnail", "128", dir.Write("ten.bmp", std::string("BM\0\0\0\0\0\0\0\0", 10)), out}, 1,
         "error: Stream read error"},
        {{"--thumbnail", "128", dir.Write("short.raw", std::string(66048, '\x80')), out}, 1, "error: "},
        {{"--thumbnail", "128", dir.Write("empty.png", std::string()), out}, 1, "error: "},
        {{"--thumbnail", "0", ramp, out}, 2, "velmora-render: --thumbnail takes a size 1..1024, not '0'"},
        {{"--thumbnail", "1025", ramp, out}, 2, "velmora-render: --thumbnail takes a size 1..1024"},
        {{"--thumbnail", "12x", ramp, out}, 2, "velmora-render: --thumbnail takes a size"},
        {{"--thumbnail=", ramp, out}, 2, "velmora-render: --thumbnail takes a size"},
        {{"--thumbnail", "128", ramp}, 2, "velmora-render: --thumbnail SIZE FILE OUT.png takes exactly"},
        {{"--thumbnail", "128", ramp, out, "extra"}, 2, "velmora-render: --thumbnail SIZE FILE OUT.png takes exactly"},
        {{"--thumbnail", "128", ramp, out, "--water", "3"}, 2, "velmora-render: --thumbnail SIZE FILE OUT.png takes no"},
        {{ramp, "--thumbnail", "128", out}, 2, "velmora-render: --thumbnail SIZE FILE OUT.png stands alone"},
        {{"--thumbnail"}, 2, "velmora-render: --thumbnail needs a value"},
        {{"--thumbnail", "128", ramp, ramp}, 2, "velmora-render: --thumbnail output names the input file"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const RunResult run = RunRender(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(NamesIn(dir.path()).size(), 4u) << "no temporary file left beside the inputs";
    }
}
