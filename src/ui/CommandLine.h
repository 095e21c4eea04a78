#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What `velmora [FILE]` was asked to do. Read before any window exists, so that --help and
// --version answer also where no display is available.
struct CommandLine {
    enum class Action {
        Run,     // show the window, then open `file` when one was given
        Help,    // print `text` on standard output, exit 0
        Version, // likewise
        Usage,   // bad arguments: print `text` on standard error, exit 2
    };
    Action action = Action::Run;
    QString file;
    QString text;
};

// `arguments` as the program received them, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// "velmora <version>", the one version string of both the command line and the About box.
QString VersionLine();

} // namespace velmora
