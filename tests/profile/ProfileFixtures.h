#pragma once

#include "model/Image.h"
#include "model/Point.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <utility>

namespace velmora {

// Lets failing expectations print points readably.
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}

} // namespace velmora

namespace velmora::test {

using Pixel = std::pair<int, int>; // (x, y)
using PixelSet = std::set<Pixel>;

// A level that differs between any two neighbouring pixels, so a sample names its point.
constexpr std::uint8_t Coded(int x, int y)
{
    return std::uint8_t((x * 31 + y * 17) & 0xFF);
}

inline Image CodedHeight()
{
    Image image(257, 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x)
            SetGrey(image, x, y, Coded(x, y));
    return image;
}

inline Image RandomImage(std::mt19937& rng, int w = 257, int h = 257)
{
    Image image(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < Image::kBytesPerPixel; ++i)
                image.pixelBytes(x, y)[i] = std::uint8_t(byte(rng));
    return image;
}

// The pixels whose blue, green or red differ between two images of the same size.
inline PixelSet ChangedPixels(const Image& before, const Image& after)
{
    PixelSet changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (Pixels(before, x, y) != Pixels(after, x, y))
                changed.insert({x, y});
    return changed;
}

// Pixels covered an odd number of times by the two figures.
inline PixelSet Xor(const PixelSet& a, const PixelSet& b)
{
    PixelSet out;
    for (const Pixel& p : a)
        if (!b.count(p))
            out.insert(p);
    for (const Pixel& p : b)
        if (!a.count(p))
            out.insert(p);
    return out;
}

// What an inverted cross of arm a at (x, y) changes inside a 257 x 257 view: the column
// y - a + 1 .. y + a and the row x - a .. x + a - 1 (each stroke leaves out its target), less the
// centre, which both strokes cover.
inline PixelSet CrossPixels(int x, int y, int a)
{
    PixelSet column, row;
    for (int v = y - a + 1; v <= y + a; ++v)
        column.insert({x, v});
    for (int u = x - a; u <= x + a - 1; ++u)
        row.insert({u, y});
    PixelSet inside;
    for (const Pixel& p : Xor(column, row))
        if (p.first >= 0 && p.second >= 0 && p.first < 257 && p.second < 257)
            inside.insert(p);
    return inside;
}

} // namespace velmora::test
