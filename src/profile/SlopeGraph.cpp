#include "SlopeGraph.h"

#include "model/Canvas.h"
#include "model/Rounding.h"

#include <algorithm>

namespace velmora {

namespace {

// The graph x of position i out of n, stretched over 0..320: i·320 in integers, the
// division and the half-to-even rounding in extended precision.
int GraphX(int i, int n)
{
    return int(RoundHalfEven(static_cast<long double>(static_cast<long long>(kGraphRight) * i) / n));
}

// A level v is drawn at y = 256 - v: level 255 at the top row but one, level 0 at the bottom.
int LevelY(std::uint8_t v)
{
    return kGraphBottom - v;
}

} // namespace

LineFields DrawSlopeGraph(const Workspace& ws, int W, Image& graph)
{
    if (graph.width() != kGraphWidth || graph.height() != kGraphHeight)
        graph = Image(kGraphWidth, kGraphHeight);
    Canvas canvas(graph);

    canvas.brushColor = clBlack;
    canvas.FillRect(0, 0, kGraphWidth + 1, kGraphHeight);

    canvas.penColor = clRed;
    canvas.MoveTo(0, LevelY(ws.Samples[0]));
    // SetLine keeps SampleCount within the buffer; the bound here only guards a hand-made state.
    const int count = std::min<int>(ws.SampleCount, kSampleCapacity);
    for (int i = 1; i < count; ++i)
        canvas.LineTo(GraphX(i, count), LevelY(ws.Samples[std::size_t(i)]));

    // M is at least 1 after any resampling and 128 before; a maximum of 0 leaves only
    // position 0, the start, so the marker line goes there instead of dividing by zero.
    canvas.penColor = clLime;
    const int markerX = ws.Marker.M > 0 ? GraphX(ws.Marker.P, ws.Marker.M) : 0;
    canvas.MoveTo(markerX, 0);
    canvas.LineTo(markerX, kGraphBottom);

    canvas.penColor = clWaterLine;
    canvas.MoveTo(0, W);
    canvas.LineTo(kGraphWidth, W);

    return LineFields{ws.ptLineStart.x, ws.ptLineStart.y, ws.ptLineEnd.x, ws.ptLineEnd.y};
}

} // namespace velmora
