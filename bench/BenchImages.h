#pragma once

#include "model/Image.h"

namespace velmora::bench {

// A size × size grey image with rolling hills and every level 0..255, so the relief pass
// takes both branches and a water threshold splits it into land and water.
Image Hills(int size);

} // namespace velmora::bench
