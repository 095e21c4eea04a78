#include "CommandLine.h"
#include "DisplayConnection.h"
#include "MainForm.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    using velmora::CommandLine;
    using velmora::DisplayConnectionGuard;
    // Names for the settings file, and the application title "Velmora" (the window's title too).
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(velmora::kApplicationTitle);

    CommandLine line;
    {
        // A core application is enough to read the arguments, and needs no display.
        QCoreApplication core(argc, argv);
        line = velmora::ParseCommandLine(QCoreApplication::arguments());
    }
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(qPrintable(line.text), stdout);
        return 0;
    case CommandLine::Action::Usage:
        std::fputs(qPrintable(line.text), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    // The arguments were ours alone: Qt's own options are not taken from the command line.
    int qtArgc = 1;
    std::optional<DisplayConnectionGuard> connecting(std::in_place);
    QApplication app(qtArgc, argv);
    connecting.reset();
    // The launcher's name, so the desktop ties the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    velmora::TfrmMain frmMain;
    frmMain.show();
    if (!line.file.isEmpty())
        frmMain.OpenWhenIdle(line.file);
    return app.exec();
}
