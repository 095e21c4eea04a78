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

GraphStrokes StrokesOf(const Workspace& ws, int W)
{
    GraphStrokes strokes;
    // SetLine keeps SampleCount within the buffer; the bound here only guards a hand-made state.
    const int count = std::min<int>(ws.SampleCount, kSampleCapacity);
    strokes.profileStartY = LevelY(ws.Samples[0]);
    for (int i = 1; i < count; ++i)
        strokes.profile[std::size_t(strokes.profileSegments++)] =
            Point{GraphX(i, count), LevelY(ws.Samples[std::size_t(i)])};
    // M is at least 1 after any resampling and 128 before; a maximum of 0 leaves only
    // position 0, the start, so the marker line goes there instead of dividing by zero.
    strokes.markerX = ws.Marker.M > 0 ? GraphX(ws.Marker.P, ws.Marker.M) : 0;
    strokes.waterY = W;
    return strokes;
}

// Paints the strokes in their colours, or all in black to take them away again.
void PaintStrokes(Image& graph, const GraphStrokes& strokes, bool inBlack)
{
    Canvas canvas(graph);
    canvas.penColor = inBlack ? clBlack : clRed;
    canvas.MoveTo(0, strokes.profileStartY);
    for (int i = 0; i < strokes.profileSegments; ++i)
        canvas.LineTo(strokes.profile[std::size_t(i)].x, strokes.profile[std::size_t(i)].y);

    canvas.penColor = inBlack ? clBlack : clLime;
    canvas.MoveTo(strokes.markerX, 0);
    canvas.LineTo(strokes.markerX, kGraphBottom);

    canvas.penColor = inBlack ? clBlack : clWaterLine;
    canvas.MoveTo(0, strokes.waterY);
    canvas.LineTo(kGraphWidth, strokes.waterY);
}

LineFields FieldsOf(const Workspace& ws)
{
    return LineFields{ws.ptLineStart.x, ws.ptLineStart.y, ws.ptLineEnd.x, ws.ptLineEnd.y};
}

} // namespace

LineFields DrawSlopeGraph(const Workspace& ws, int W, Image& graph)
{
    if (graph.width() != kGraphWidth || graph.height() != kGraphHeight)
        graph = Image(kGraphWidth, kGraphHeight);
    Canvas canvas(graph);
    canvas.brushColor = clBlack;
    canvas.FillRect(0, 0, kGraphWidth + 1, kGraphHeight);
    PaintStrokes(graph, StrokesOf(ws, W), false);
    return FieldsOf(ws);
}

LineFields RedrawSlopeGraph(const Workspace& ws, int W, Image& graph, std::optional<GraphStrokes>& last)
{
    if (!last || graph.width() != kGraphWidth || graph.height() != kGraphHeight) {
        last.reset();
        const LineFields fields = DrawSlopeGraph(ws, W, graph);
        last = StrokesOf(ws, W);
        return fields;
    }
    // Every pixel the last drawing did not paint is still the black the fill left.
    PaintStrokes(graph, *last, true);
    last = StrokesOf(ws, W);
    PaintStrokes(graph, *last, false);
    return FieldsOf(ws);
}

} // namespace velmora
