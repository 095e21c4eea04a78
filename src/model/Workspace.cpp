/*
 * Builds the start-up state, with the marker placed from its slider.
 */
#include "Workspace.h"

namespace velmora {

Workspace::Workspace()
    : bmpHeight(kMapSize, kMapSize),
      bmpRelief(kMapSize, kMapSize),
      bmpDisplay(kMapSize, kMapSize)
{
    // P is still 0, so this is (128, 256), the line's start.
    ptMarker = Point{128, 256 - Marker.P};
}

} // namespace velmora
