#pragma once

#include "TerrainHeader.h"

namespace velmora {

// Height in terrain units of a position s on the water slider's scale (0..256, 0 highest).
// A height-image level v corresponds to s = 255 - v.
float SliderToHeight(const TTerrainHeader& header, int s);

// Height in terrain units of height-image level v (0..255), as the status bar's Z readout shows it.
inline float LevelToHeight(const TTerrainHeader& header, int v)
{
    return SliderToHeight(header, 255 - v);
}

// Strength of the relief shading for a header: (BaseHeight + HeightScale / 2) / 12, in single precision.
float ReliefFactorOf(const TTerrainHeader& header);

} // namespace velmora
