#include "Render.h"

#include "model/Error.h"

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

    session.Open(args.file, args.scale);
    if (args.metres)
        session.SetUnits(Units::Metres); // an error for a file whose metres are unknown
    // The field is read only when something shown needs it.
    const bool ownUnits = session.openedFile() && session.openedFile()->ownUnits;
    const bool needsField = args.info || (args.metres && (args.profileCsv || !args.at.empty()))
                            || (ownUnits && !args.at.empty()) || args.needsTrueProfile();
    if (needsField) {
        session.LoadField();
        if (session.fieldState() == FieldState::Failed && (!args.info || args.needsTrueProfile()))
            throw Error(session.fieldError());
    }

    if (args.line)
        session.SetLineEnds(args.line->start, args.line->end);
    // Resamples the line once more, so the marker lands on the P-th point of the final line,
    // and draws the graph of that line.
    session.SetMarker(args.marker);
    return session;
}

} // namespace velmora
