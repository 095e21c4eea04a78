#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

QString VersionLine()
{
    return QStringLiteral("velmora " VELMORA_VERSION);
}

namespace {

// Qt names the program in the usage line by the path it was started with; the user knows it as velmora.
QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
    if (text.startsWith(started))
        text.replace(0, started.size(), QStringLiteral("Usage: velmora"));
    return text;
}

// An existing file whose name begins with "-" reads as a row of one-letter options: the user
// most likely meant to open it, and `--` is the way to say so.
QString FileTakenForOptions(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        if (argument.startsWith(u'-') && QFileInfo(argument).isFile())
            return argument;
    }
    return {};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    // Our own -h and -v instead of Qt's, which would also offer --help-all with options of
    // Qt's that this program does not pass on.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Velmora shows a terrain height map with relief shading and a water level, and draws the\n"
        "height profile along a line laid across it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Height map to open at start-up: a Terragen .ter file, a Windows .bmp bitmap, a .png "
                       "picture, a 16-bit raw .r16 file, an SRTM .hgt tile, an ESRI ASCII .asc grid, a .tif or "
                       ".tiff image, a 32-bit float raw .r32 file, a .pgm picture, or a raw file of 257 x 257 "
                       "bytes (any other name)."),
        QStringLiteral("[FILE]"));

    const auto usage = [&](const QString& error) {
        return CommandLine{CommandLine::Action::Usage, {},
                           QStringLiteral("velmora: %1\n%2").arg(error, HelpText(parser))};
    };
    if (!parser.parse(arguments)) {
        const QString file = FileTakenForOptions(arguments);
        if (!file.isEmpty())
            return usage(QStringLiteral("%1 is not an option; to open the file of that name, write: velmora -- %1")
                             .arg(file));
        return usage(parser.errorText());
    }
    if (parser.isSet(help))
        return {CommandLine::Action::Help, {}, HelpText(parser)};
    if (parser.isSet(version))
        return {CommandLine::Action::Version, {}, VersionLine() + u'\n'};
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usage(QStringLiteral("one FILE at most, not %1.").arg(files.size()));
    return {CommandLine::Action::Run, files.value(0), {}};
}

} // namespace velmora
