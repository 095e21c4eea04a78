#include "Canvas.h"

#include "LineDDA.h"

#include <algorithm>

namespace velmora {

namespace {

void PaintColor(std::uint8_t* p, TColor c)
{
    p[0] = std::uint8_t(c >> 16);
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
}

} // namespace

void Canvas::Plot(Point p)
{
    if (!image_.contains(p.x, p.y))
        return;
    std::uint8_t* bytes = image_.pixelBytes(p.x, p.y);
    if (penMode == PenMode::Not) {
        for (int i = 0; i < 3; ++i)
            bytes[i] = std::uint8_t(~bytes[i]);
    } else {
        PaintColor(bytes, penColor);
    }
}

void Canvas::LineTo(int x, int y)
{
    LineDDA(pos_, Point{x, y}, [this](Point p) { Plot(p); });
    pos_ = Point{x, y};
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width());
    bottom = std::min(bottom, image_.height());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            PaintColor(image_.pixelBytes(x, y), brushColor);
}

void BitBlt(const Image& from, Image& to)
{
    to = from;
}

} // namespace velmora
