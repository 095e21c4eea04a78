#include "QtImage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;

namespace {

// Every byte of every pixel differs, the spare bytes included, so a swapped channel, a lost
// row offset or a spare byte taken for alpha shows.
Image Distinct(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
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

// Whatever changed in the image or the target, an update leaves the target equal to a fresh
// conversion; a change of the spare byte alone changes nothing shown.
TEST(UpdateQImage, EndsEqualToAFreshConversion)
{
    Image image = Distinct(6, 5);
    struct Case {
        const char* name;
        std::function<void(Image&, QImage&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Image&, QImage&) {}},
        {"one pixel", [](Image& i, QImage&) { i.pixelBytes(3, 2)[kGreenByte] ^= 0x80; }},
        {"first and last rows", [](Image& i, QImage&) {
             i.pixelBytes(0, 0)[kRedByte] ^= 1;
             i.pixelBytes(5, 4)[kBlueByte] ^= 1;
         }},
        {"spare byte only", [](Image& i, QImage&) { i.pixelBytes(2, 1)[kSpareByte] ^= 0xFF; }},
        {"the target itself", [](Image&, QImage& t) { t.setPixel(4, 3, qRgb(1, 2, 3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage target = ToQImage(image);
        c.change(image, target);
        UpdateQImage(image, target);
        EXPECT_EQ(target, ToQImage(image));
    }
}

TEST(UpdateQImage, DoesNotTouchAnImageItShares)
{
    const Image image = Distinct(4, 4);
    QImage target = ToQImage(Image(4, 4));
    const QImage shared = target;
    UpdateQImage(image, target);
    EXPECT_EQ(target, ToQImage(image));
    EXPECT_EQ(shared, ToQImage(Image(4, 4)));
}
