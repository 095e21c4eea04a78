#pragma once

#include "TerrainHeader.h"

namespace velmora {

// Height in terrain units of a position s on the water slider's scale (0..256, 0 highest).
// A height-image level v corresponds to s = 255 - v.
float SliderToHeight(const TTerrainHeader& header, int s);

// Strength of the relief shading for a header: (BaseHeight + HeightScale / 2) / 12, in single precision.
float ReliefFactorOf(const TTerrainHeader& header);

} // namespace velmora
