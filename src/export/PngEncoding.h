#pragma once

#include "model/Image.h"

#include <string>

namespace velmora {

// The image as an 8-bit RGB PNG file (the spare byte dropped), non-interlaced. Every row is
// stored as its difference from the row above and compressed at zlib level 1: for our maps
// about as small as the best filter choice per row, at a fraction of the time. An empty image
// cannot be a PNG and throws Error.
std::string EncodePng(const Image& image);

} // namespace velmora
