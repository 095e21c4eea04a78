/*
 * Checks the conversion of our images to QImage, both as a whole and for one area copied into an
 * existing picture. The whole conversion is compared with colours computed from the byte pattern,
 * and the area test then uses it as the reference for the pixels that should change.
 */
#include "pictures/QtImage.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Every byte of every pixel differs, the spare bytes included, so a swapped channel, a lost
// row offset or a spare byte taken for alpha shows.
Image Distinct(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A row takes at most 24 bytes of values and rows are 40 apart, so no value repeats.
            // The largest, 40·3 + 4·5 + 3 = 143 in the 6 x 4 image, still fits a byte.
            std::uint8_t* p = image.pixelBytes(x, y);
            for (int i = 0; i < Image::kBytesPerPixel; ++i)
                p[i] = std::uint8_t(40 * y + 4 * x + i);
        }
    return image;
}

} // namespace

TEST(ToQImage, RedGreenBlueFromOurBytesAlwaysOpaque)
{
    const Image image = Distinct(5, 3);
    const QImage q = ToQImage(image);
    ASSERT_EQ(q.format(), QImage::Format_RGB32);
    ASSERT_EQ(q.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int b = 40 * y + 4 * x;
            EXPECT_EQ(q.pixel(x, y), qRgba(b + 2, b + 1, b, 255));
        }
    // Pixel (1,0): blue 4, green 5, red 6.
    EXPECT_EQ(q.pixelColor(1, 0), QColor(6, 5, 4));
}

TEST(CopyToQImage, ChangesOnlyTheAreaAndClipsIt)
{
    const Image image = Distinct(6, 4);
    struct Case {
        const char* name;
        QRect area;
        QRect changed; // the pixels that must now equal the image's
    };
    // Areas are given as left, top, width and height. The third covers columns -3 to 16 and rows 2
    // to 10, of which columns 0 to 5 and rows 2 to 3 remain.
    const Case cases[] = {
        {"inside", QRect(1, 1, 2, 2), QRect(1, 1, 2, 2)},
        {"one pixel", QRect(5, 3, 1, 1), QRect(5, 3, 1, 1)},
        {"over the edges", QRect(-3, 2, 20, 9), QRect(0, 2, 6, 2)},
        {"outside", QRect(10, 10, 3, 3), QRect()},
        {"everything", QRect(0, 0, 6, 4), QRect(0, 0, 6, 4)},
    };
    const QImage converted = ToQImage(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage target(6, 4, QImage::Format_RGB32);
        // Red is the largest channel in every pixel of the image but the smallest in this fill, so
        // a copied pixel cannot look like an untouched one.
        target.fill(qRgb(1, 2, 3));
        CopyToQImage(image, c.area, target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(target.pixel(x, y), c.changed.contains(x, y) ? converted.pixel(x, y) : qRgb(1, 2, 3))
                    << x << "," << y;
    }
}
