#pragma once

#include "model/Canvas.h"
#include "model/Workspace.h"

namespace velmora {

// One cross of arm a at (x, y), drawn with the canvas's pen: a vertical stroke from y + a
// towards y - a, a horizontal one from x - a towards x + a, each leaving out its target.
void DrawCross(Canvas& canvas, int x, int y, int a);

// Draws the overlay (marker cross, start cross, line) on the view by inversion; drawing it
// a second time removes it.
void DrawOverlay(const Workspace& ws, Image& view);

// Copies ws.bmpDisplay onto the view and draws the overlay once.
void pbxHeightmapPaint(const Workspace& ws, Image& view);

// Erase, change, draw: the one way every change of the line or the marker reaches the view.
template <class Change>
void WithOverlayRedrawn(Workspace& ws, Image& view, Change&& change)
{
    DrawOverlay(ws, view);
    change();
    DrawOverlay(ws, view);
}

} // namespace velmora
