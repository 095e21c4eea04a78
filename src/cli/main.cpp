// velmora-render: the open command replayed without a window, writing what the window would show.

#include "Arguments.h"
#include "HelpText.h"
#include "ChartOutput.h"
#include "Output.h"
#include "Render.h"
#include "Statistics.h"
#include "session/TerrainInfo.h"
#include "Thumbnail.h"
#include "codecmodule/CodecModule.h"
#include "export/FileOutput.h"
#include "export/OutputTransaction.h"
#include "export/ProfileCsv.h"
#include "export/TrueProfileText.h"
#include "profile/StretchFigures.h"
#include "model/Error.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <string>
#include <vector>

using namespace velmora;

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// The text lines: caption, water label, one status-bar readout per --at, then the statistics.
std::string TextLines(Session& session, const RenderArgs& args, const std::vector<ProfileSample>& profile)
{
    std::string text = EscapeControls(session.caption()) + "\n";
    text += "water: " + session.WaterLabel('.') + "\n";
    for (Point at : args.at) {
        const std::array<std::string, 3> panels = ReadoutTexts(session.ReadoutAt(at));
        text += panels[0] + "  " + panels[1] + "  " + panels[2] + "\n";
    }
    if (args.stats)
        text += StatisticsText(profile, session.workspace().ptLineStart, session.workspace().ptLineEnd);
    if (args.trueStats)
        text += FiguresText(session.trueProfile(), FiguresOf(session.trueProfile()));
    if (args.info)
        text += TerrainFactsText(session);
    return text;
}

int Run(const RenderArgs& args)
{
    // Everything is computed before anything is written, so a refused file leaves no output,
    // and all outputs are written as one: a failed one leaves every file as it was.
    Session session = Render(args);
    const std::vector<ProfileSample> profile = session.Profile();
    std::string out = TextLines(session, args, profile);

    OutputTransaction outputs;
    if (args.mapImage)
        outputs.Add(*args.mapImage, EncodeImageFor(session.view(), *args.mapImage));
    if (args.graphImage)
        outputs.Add(*args.graphImage, EncodeImageFor(session.graph(), *args.graphImage));
    if (args.heightImage)
        outputs.Add(*args.heightImage, EncodeImageFor(session.workspace().bmpHeight, *args.heightImage));
    const std::optional<std::vector<long double>> metres = session.ProfileMetres();
    const auto csv = [&] { return metres ? ProfileCsvMetres(profile, *metres) : ProfileCsv(profile); };
    if (args.profileCsv) {
        if (*args.profileCsv == "-")
            out += csv();
        else
            outputs.Add(*args.profileCsv, csv());
    }
    if (args.trueProfileCsv) {
        if (*args.trueProfileCsv == "-")
            out += TrueProfileCsv(session.trueProfile());
        else
            outputs.Add(*args.trueProfileCsv, TrueProfileCsv(session.trueProfile()));
    }
    if (args.chartImage)
        outputs.Add(*args.chartImage, EncodeChartFor(session, args.chartSize, *args.chartImage));
    outputs.AddDescriptor(STDOUT_FILENO, "standard output", std::move(out));
    outputs.Commit();
    return 0;
}

int UsageFailure(const std::string& message)
{
    WriteStandardError("velmora-render: " + EscapeControls(message) + "; " + UsageLine() + "\n");
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    // A reader that went away is a failed write like any other, reported and exit 1.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const Command command = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        switch (command.kind) {
        case Command::Kind::Help:
            WriteStandardOutput(HelpText());
            return 0;
        case Command::Kind::Version:
            WriteStandardOutput(VersionText());
            return 0;
        case Command::Kind::Thumbnail:
            // A bitmap is read with the formats Qt builds in; the thumbnail is our own PNG.
            LeaveOutQtImagePlugins();
            WriteThumbnail(command.thumbnail);
            return 0;
        case Command::Kind::Render:
            break;
        }
        CheckOutputs(command.render);
        // Should Qt's codecs be needed at all (a bitmap or PNG to read, a bitmap to write), the
        // formats Qt builds in need none of its plugins.
        if (OnlyBuiltInImageFormats(command.render))
            LeaveOutQtImagePlugins();
        return Run(command.render);
    } catch (const UsageError& e) {
        return UsageFailure(e.what());
    } catch (const std::exception& e) {
        WriteStandardError("error: " + EscapeControls(MessageOf(e)) + "\n");
        return kExitRefused;
    }
}
