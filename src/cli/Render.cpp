#include "Render.h"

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
    // Resamples the line once more, so the marker lands on the P-th point of the final line,
    // and draws the graph of that line.
    session.SetMarker(args.marker);
    return session;
}

} // namespace velmora
