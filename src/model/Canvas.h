#pragma once

#include "Image.h"
#include "Point.h"

namespace velmora {

enum class PenMode {
    Copy, // paint the pen colour
    Not,  // replace blue, green and red by their complement: drawing twice restores
};

// Drawing on an image with a one-pixel pen and a brush, clipped to the image.
class Canvas {
public:
    explicit Canvas(Image& image) : image_(image) {}

    TColor penColor = clBlack;
    PenMode penMode = PenMode::Copy;
    TColor brushColor = clBlack;

    Point penPos() const noexcept { return pos_; }
    void MoveTo(int x, int y) noexcept { pos_ = Point{x, y}; }
    // Draws from the current position up to, but not including, (x, y), which becomes current.
    void LineTo(int x, int y);
    // Fills left..right-1 by top..bottom-1 with the brush colour.
    void FillRect(int left, int top, int right, int bottom);

private:
    Image& image_;
    Point pos_;
};

// Copies the whole of `from` onto `to` (same size) — the window system's plain block copy.
void BitBlt(const Image& from, Image& to);

} // namespace velmora
