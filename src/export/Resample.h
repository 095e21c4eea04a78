#pragma once

#include "model/Image.h"

namespace velmora {

// The image scaled smoothly to width x height, each axis on its own: where an axis shrinks,
// every target pixel is the mean of the source pixels it covers, partly covered ones by the
// covered fraction (area average); where it grows, the bilinear blend of the two source pixels
// nearest its centre, pixel centres aligned and the edge pixels held beyond the border. The
// same size gives the same image. Blue, green and red are scaled; the spare byte is 0.
// Sizes must be at least 1 and the source not empty.
Image ScaleSmooth(const Image& source, int width, int height);

} // namespace velmora
