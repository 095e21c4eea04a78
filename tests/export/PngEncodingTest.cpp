/*
 * Checks EncodePng from both sides: noise pictures are encoded and decoded again by Qt to compare
 * every pixel, and the raw bytes are inspected for the header fields and the closing chunk. An
 * image without pixels has to be refused with an Error.
 */
#include "export/PngEncoding.h"
#include "model/Error.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmora {
namespace {

// Every byte different from its neighbours, the spare bytes included, so a lost channel, a
// swapped pair, a wrong row or a filter slip shows.
Image Noise(int width, int height)
{
    Image image(width, height);
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < width * Image::kBytesPerPixel; ++i) {
            // These three xorshift steps never turn a nonzero state into zero, so the nonzero seed
            // keeps the noise from dying out into zeros.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[i] = std::uint8_t(state);
        }
    }
    return image;
}

TEST(PngEncoding, DecodesToTheSameColours)
{
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 3}, {257, 257}, {321, 257}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Image image = Noise(width, height);
        const std::string png = EncodePng(image);
        const QImage back = QImage::fromData(QByteArray::fromStdString(png), "png");
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.width(), width);
        ASSERT_EQ(back.height(), height);
        EXPECT_FALSE(back.hasAlphaChannel());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = image.pixelBytes(x, y);
                // The fourth byte of each source pixel holds noise too, but is left out here
                // because it must not influence the colours.
                ASSERT_EQ(back.pixel(x, y), qRgb(p[kRedByte], p[kGreenByte], p[kBlueByte]))
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST(PngEncoding, WritesEightBitRgb)
{
    const std::string png = EncodePng(Noise(3, 2));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png[24], 8) << "bits per sample";
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    // The last chunk carries no data: 4 bytes of length, 4 of type and 4 of checksum, so its type
    // starts 8 bytes before the end.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(PngEncoding, RefusesAnEmptyImage)
{
    EXPECT_THROW(EncodePng(Image()), Error);
}

} // namespace
} // namespace velmora
