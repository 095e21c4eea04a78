#include "Overlay.h"

namespace velmora {

void DrawCross(Canvas& canvas, int x, int y, int a)
{
    canvas.MoveTo(x, y + a);
    canvas.LineTo(x, y - a);
    canvas.MoveTo(x - a, y);
    canvas.LineTo(x + a, y);
    canvas.MoveTo(x, y);
}

void DrawOverlay(const Workspace& ws, Image& view)
{
    // Every stroke inverts, so pixels covered twice (the centres of the crosses, where the
    // marker and start crosses overlap) show unchanged, and a second call undoes the first.
    Canvas canvas(view);
    canvas.penMode = PenMode::Not;
    DrawCross(canvas, ws.ptMarker.x, ws.ptMarker.y, 4);
    DrawCross(canvas, ws.ptLineStart.x, ws.ptLineStart.y, 6);
    canvas.MoveTo(ws.ptLineStart.x, ws.ptLineStart.y);
    canvas.LineTo(ws.ptLineEnd.x, ws.ptLineEnd.y);
}

void pbxHeightmapPaint(const Workspace& ws, Image& view)
{
    BitBlt(ws.bmpDisplay, view);
    DrawOverlay(ws, view);
}

} // namespace velmora
