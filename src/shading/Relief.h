#pragma once

#include "model/Image.h"
#include "shading/PixelPath.h"

#include <cstdint>

namespace velmora {

// Relief-shades src into dest (a different image of the same size) with strength f.
// Row 0 is copied; every other pixel is shaded against its neighbour one row up and one
// column to the right, and the last column takes the source pixel one row higher.
void ApplyRelief(const Image& src, Image& dest, float f);
// The same pass along a chosen path, which must be available; the one above takes the fastest.
void ApplyRelief(const Image& src, Image& dest, float f, PixelPath path);

// The relief level of a pixel of height d whose up-right neighbour has height c.
std::uint8_t ReliefLevel(int c, int d, float f);

} // namespace velmora
