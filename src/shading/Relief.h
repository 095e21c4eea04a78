#pragma once

#include "model/Image.h"

namespace velmora {

// Relief-shades src into dest (a different image of the same size) with strength f.
void ApplyRelief(const Image& src, Image& dest, float f);

} // namespace velmora
