#pragma once

#include "model/Image.h"

namespace velmora {

// Composes display: pixels of heights above threshold T show shade; the others are water,
// painted blue by the shade (scaled onto 0..255 when `scaled`). T runs -1..255.
void ApplyWater(const Image& heights, const Image& shade, Image& display, int T, bool scaled);

} // namespace velmora
