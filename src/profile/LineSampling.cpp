#include "LineSampling.h"

#include "model/LineDDA.h"

namespace velmora {

void SampleLinePoint(Workspace& ws, Point p)
{
    // The program's own inputs give at most 355 points; a longer line keeps its first
    // kSampleCapacity, so SampleCount (and with it the marker's maximum) never exceeds the buffer.
    if (ws.SampleCount >= kSampleCapacity)
        return;
    ws.Samples[std::size_t(ws.SampleCount)] = PixelLevel(ws.bmpHeight, p.x, p.y);
    if (ws.SampleCount == ws.Marker.P)
        ws.ptMarker = p;
    ++ws.SampleCount;
}

void SetLine(Workspace& ws, Point start, Point end)
{
    ws.SampleCount = 0;
    LineDDA(start, end, [&ws](Point p) { SampleLinePoint(ws, p); });
    // A line of one point yields nothing from the rasteriser; Samples[0] keeps what it held.
    if (ws.SampleCount < 1)
        ws.SampleCount = 1;
    // The highest marker position is the end point itself, which the rasteriser never reports.
    if (ws.Marker.P >= ws.SampleCount)
        ws.ptMarker = end;
    ws.Marker.SetMax(ws.SampleCount);
    ws.ptLineStart = start;
    ws.ptLineEnd = end;
}

} // namespace velmora
