#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// A colour as the window system writes it: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clWaterLine = 0xD68663;
// What reading a pixel outside an image gives; its lowest byte is 255.
constexpr TColor clOutside = 0xFFFFFFFF;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// Where each channel lies within a pixel's four bytes: the one place that knows the layout.
constexpr int kBlueByte = 0;
constexpr int kGreenByte = 1;
constexpr int kRedByte = 2;
constexpr int kSpareByte = 3;

// A pixel read as one little-endian 32-bit word: the spare byte's bits, and colour c's bits.
static_assert(std::endian::native == std::endian::little,
              "whole-pixel words assume the bytes of a pixel in little-endian order");
constexpr std::uint32_t kSpareBits = 0xFFu << (8 * kSpareByte);
constexpr std::uint32_t ColourBits(TColor c)
{
    return (c & 0xFF) << (8 * kRedByte) | (c >> 8 & 0xFF) << (8 * kGreenByte) |
           (c >> 16 & 0xFF) << (8 * kBlueByte);
}

// A 32-bit raster. Each pixel is four bytes in memory order blue, green, red, spare;
// row 0 is the top row and pixel x starts at byte 4x of its row.
class Image {
public:
    static constexpr int kBytesPerPixel = 4;

    Image() = default;
    // Every byte starts at 0 (black).
    Image(int width, int height);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    bool isEmpty() const noexcept { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const noexcept
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    std::uint8_t* scanLine(int y) noexcept { return bytes_.data() + rowOffset(y); }
    const std::uint8_t* scanLine(int y) const noexcept { return bytes_.data() + rowOffset(y); }

    std::uint8_t* pixelBytes(int x, int y) noexcept { return scanLine(y) + kBytesPerPixel * x; }
    const std::uint8_t* pixelBytes(int x, int y) const noexcept
    {
        return scanLine(y) + kBytesPerPixel * x;
    }

    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t rowOffset(int y) const noexcept
    {
        return std::size_t(y) * std::size_t(width_) * kBytesPerPixel;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// The level of a pixel is its red byte. (x, y) must lie inside the image.
inline std::uint8_t Level(const Image& image, int x, int y)
{
    return image.pixelBytes(x, y)[kRedByte];
}

// Writes colour c into the blue, green and red bytes of one pixel; the spare byte is left as it was.
inline void PaintColour(std::uint8_t* pixel, TColor c)
{
    pixel[kRedByte] = std::uint8_t(c);
    pixel[kGreenByte] = std::uint8_t(c >> 8);
    pixel[kBlueByte] = std::uint8_t(c >> 16);
}

// Writes level v into blue, green and red; the spare byte is left as it was.
inline void SetGrey(Image& image, int x, int y, std::uint8_t v)
{
    std::uint8_t* p = image.pixelBytes(x, y);
    p[kBlueByte] = p[kGreenByte] = p[kRedByte] = v;
}

// The colour at (x, y), red in the lowest byte; clOutside for a point outside the image.
TColor Pixels(const Image& image, int x, int y);

// The level at (x, y) as read through Pixels: the red byte inside the image, 255 outside.
inline std::uint8_t PixelLevel(const Image& image, int x, int y)
{
    return static_cast<std::uint8_t>(Pixels(image, x, y) & 0xFF);
}

} // namespace velmora
