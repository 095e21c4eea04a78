#include "Render.h"

#include "model/LineDDA.h"
#include "profile/LineSampling.h"

namespace velmora {

Session Render(const RenderArgs& args)
{
    Session session;
    // The options and W are state the open command reads; before a file is open they change
    // nothing visible, so setting them first is what a user who set them in the window sees.
    if (!args.relief)
        session.SetOption(&Options::Relief, false);
    if (!args.scaledWater)
        session.SetOption(&Options::ScaledWater, false);
    session.SetWaterLevel(args.water);

    session.Open(args.file);

    if (args.line)
        session.SetLineEnds(args.line->start, args.line->end);
    // Resamples the line once more, so the marker lands on the P-th point of the final line.
    session.SetMarker(args.marker);
    session.DrawGraph();
    return session;
}

std::vector<ProfileRow> ProfileRows(const Workspace& ws)
{
    std::vector<ProfileRow> rows;
    if (ws.ptLineStart == ws.ptLineEnd) {
        // The rasteriser reports no point here and Samples[0] is left stale, so read the one
        // sample at the start point with the sampler itself, on a scratch copy.
        Workspace scratch = ws;
        scratch.SampleCount = 0;
        SampleLinePoint(scratch, ws.ptLineStart);
        rows.push_back({0, ws.ptLineStart, scratch.Samples[0]});
        return rows;
    }
    LineDDA(ws.ptLineStart, ws.ptLineEnd, [&](Point p) {
        const int index = int(rows.size());
        if (index < ws.SampleCount)
            rows.push_back({index, p, ws.Samples[index]});
    });
    return rows;
}

} // namespace velmora
