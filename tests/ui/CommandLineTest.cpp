// `velmora [FILE]`: what the arguments ask for, and the program answering --help, --version and
// bad arguments where no display is available.
#include "CommandLine.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>

using namespace velmora;

// Checks the command line twice: first ParseCommandLine in this process, then the built program in
// a child process that has no display. Qt Test calls each slot ending in _data first and then runs
// the slot of the same name once per row, so the rows hold the cases and the slot holds the
// checks. Registering the action as a metatype lets it be a column of such a table. The child runs
// all go through startWithoutADisplay, and the one temporary folder is shared by every test here.
Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT

    velmora::test::TempDir dir{"ui"};

    // The program without any display to connect to. Should it abort all the same, it leaves no
    // core file, and runs in a folder of the test's own.
    void startWithoutADisplay(QProcess& velmora, const QStringList& arguments, const QString& display = {})
    {
        // Starts from the caller's environment so that the program still finds its libraries.
        // QT_QPA_PLATFORM has to go as well as the display names: with "offscreen" inherited from
        // a test runner, the program could open its window without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        // An empty display leaves DISPLAY unset, which is not the same as set to an empty string.
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        velmora.setProcessEnvironment(env);
        velmora.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        // Runs in the child between fork and exec, so the limit binds the program alone and the
        // test process keeps its own. Keep it to plain system calls.
        velmora.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        // Returns without waiting for the end; callers must call waitForFinished before they read
        // the exit code.
        velmora.start(QStringLiteral(VELMORA_PROGRAM), arguments);
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text"); // a part of the text to print
        using A = CommandLine::Action;
        // An empty text matches any output, so the Run rows do not check what the text holds.
        QTest::newRow("nothing") << QStringList{} << A::Run << QString() << QString();
        QTest::newRow("file") << QStringList{"maps/alps.ter"} << A::Run << "maps/alps.ter" << QString();
        QTest::newRow("file like an option") << QStringList{"--", "-alps.ter"} << A::Run << "-alps.ter" << QString();
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << QString() << "Usage: velmora [options] [FILE]\n";
        // Help wins over a file named before it, and the file is then left empty.
        QTest::newRow("--help with a file") << QStringList{"alps.ter", "--help"} << A::Help << QString() << "--version";
        QTest::newRow("-v") << QStringList{"-v"} << A::Version << QString() << VersionLine() + "\n";
        QTest::newRow("--version") << QStringList{"--version"} << A::Version << QString() << VersionLine() + "\n";
        QTest::newRow("unknown option") << QStringList{"--bogus", "alps.ter"} << A::Usage << QString()
                                        << "velmora: Unknown option 'bogus'.";
        QTest::newRow("two files") << QStringList{"a.ter", "b.ter"} << A::Usage << QString()
                                   << "velmora: one FILE at most, not 2.";
        // The expected text stops before any plural, so it matches both "Unknown option 'x'" and
        // "Unknown options: ...".
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << A::Usage << QString()
                                         << "Unknown option";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        // The first element stands for the program's name, as argv[0] does.
        const CommandLine line = ParseCommandLine(QStringList{"velmora"} + arguments);
        QTEST(line.action, "action");
        QTEST(line.file, "file");
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
        if (line.action == CommandLine::Action::Usage)
            QVERIFY2(line.text.contains("Usage: velmora [options] [FILE]"), qPrintable(line.text)); // the usage follows the error
    }

    // "-dash.raw" reads as the options d, a, s, h and so on; when a file has that name, the message
    // says how to open it instead.
    void fileTakenForOptionsHintsAtDoubleDash()
    {
        const QString folder = QString::fromStdString(dir.path().string());
        QFile file(folder + "/-dash.raw");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The hint depends on a relative name, so the working directory must be the folder with
        // the file. All three parses run before any result is compared: a failed check returns
        // from the slot at once and would leave later tests in the wrong folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        const CommandLine named = ParseCommandLine({"velmora", "-dash.raw"});
        const CommandLine missing = ParseCommandLine({"velmora", "-other.raw"});
        const CommandLine opened = ParseCommandLine({"velmora", "--", "-dash.raw"});
        QVERIFY(QDir::setCurrent(before));

        QCOMPARE(named.action, CommandLine::Action::Usage);
        QVERIFY2(named.text.startsWith("velmora: -dash.raw is not an option; to open the file of that name, write: "
                                       "velmora -- -dash.raw\n"),
                 qPrintable(named.text));
        QCOMPARE(missing.action, CommandLine::Action::Usage);
        QVERIFY2(missing.text.startsWith("velmora: Unknown options:"), qPrintable(missing.text));
        QCOMPARE(opened.action, CommandLine::Action::Run);
        QCOMPARE(opened.file, QStringLiteral("-dash.raw"));
    }

    void versionLineNamesProgramAndVersion()
    {
        // Two or three numbers pass, such as "velmora 1.4" or "velmora 1.4.2"; "velmora 1" and
        // "velmora 1.4-beta" do not.
        QVERIFY(QRegularExpression("^velmora \\d+\\.\\d+(\\.\\d+)?$").match(VersionLine()).hasMatch());
    }

    // The real program: answered and ended before it needs a display.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: " << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << VersionLine() + "\n" << QString();
        // Wrong usage ends with 2, which keeps it apart from the 1 of a display that cannot be
        // opened.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString() << "Unknown option 'bogus'";
        QTest::newRow("two files") << QStringList{"a.ter", "b.ter"} << 2 << QString() << "one FILE at most";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess velmora;
        startWithoutADisplay(velmora, arguments);
        QVERIFY(velmora.waitForFinished(30000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QTEST(velmora.exitCode(), "exitCode");
        const QString stdOut = QString::fromLocal8Bit(velmora.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(velmora.readAllStandardError());
        // Here an empty expectation is a check of its own: the stream must have stayed empty.
        // Answers go to standard output and errors to standard error, never both.
        if (out.isEmpty())
            QCOMPARE(stdOut, QString());
        else
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        if (err.isEmpty())
            QCOMPARE(stdErr, QString());
        else
            QVERIFY2(stdErr.contains(err) && stdErr.contains("Usage: "), qPrintable(stdErr));
    }

    // Without those options the program does need a display, so the cases above did show that
    // they end before one is looked for. Without one it says so in one line and ends normally.
    void startingTheWindowNeedsADisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QString() << QStringList{};
        // No test creates alps.ter in the folder, so this row also shows that the display is
        // reported rather than the absent file.
        QTest::newRow("none, with a file") << QString() << QStringList{"alps.ter"};
        // DISPLAY is set but the connection fails, and the outcome must be the same as with none
        // set.
        QTest::newRow("unreachable") << QStringLiteral(":98765") << QStringList{};
    }
    void startingTheWindowNeedsADisplay()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QProcess velmora;
        startWithoutADisplay(velmora, arguments, display);
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 1);
        // Compares the whole stream, so one extra warning from Qt's platform plugins would fail
        // the test.
        QCOMPARE(QString::fromLocal8Bit(velmora.readAllStandardError()),
                 QStringLiteral("velmora: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n"));
        QCOMPARE(velmora.readAllStandardOutput(), QByteArray());
    }
};

// A main without a GUI application, so that the test itself can run where there is no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
