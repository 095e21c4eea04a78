// velmora-render: the open command replayed without a window, writing what the window would show.

#include "Arguments.h"
#include "Output.h"
#include "Render.h"
#include "model/NumberFormat.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

using namespace velmora;

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// The text lines: caption, water label, then one status-bar readout per --at.
std::string TextLines(Session& session, const RenderArgs& args)
{
    std::string text = session.caption() + "\n";
    text += "water: " + session.WaterLabel('.') + "\n";
    for (Point at : args.at) {
        const Readout r = session.ReadoutAt(at);
        text += "X: " + FormatInt(r.x) + "  Y: " + FormatInt(r.y) + "  Z: " + FormatFixed2(r.z) + "\n";
    }
    return text;
}

int Run(const RenderArgs& args)
{
    // Everything is computed before anything is written, so a refused file leaves no output.
    Session session = Render(args);
    const std::string text = TextLines(session, args);
    const std::vector<ProfileRow> rows = ProfileRows(session.workspace());

    if (args.mapPng)
        WritePng(session.view(), *args.mapPng);
    if (args.graphPng)
        WritePng(session.graph(), *args.graphPng);
    if (args.heightPng)
        WritePng(session.workspace().bmpHeight, *args.heightPng);
    const bool profileToStdout = args.profileCsv && *args.profileCsv == "-";
    if (args.profileCsv && !profileToStdout)
        WriteProfileFile(rows, *args.profileCsv);

    std::cout << text;
    if (profileToStdout)
        WriteProfileCsv(std::cout, rows);
    std::cout.flush();
    return std::cout ? 0 : kExitRefused;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<RenderArgs> args;
    try {
        args = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "velmora-render: " << e.what() << "; " << UsageLine() << '\n';
        return kExitUsage;
    }
    if (!args) {
        std::cout << HelpText();
        return 0;
    }
    try {
        return Run(*args);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return kExitRefused;
    }
}
