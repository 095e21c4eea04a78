// A settings file that is not a regular file under 1 MiB is left alone: the window starts all the
// same, with the defaults, says so once on standard error, and writes nothing over it.
#include "WindowHarness.h"

#include <QDir>
#include <QMenu>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// What the process writes to standard error while it lives.
class CapturedStandardError {
public:
    explicit CapturedStandardError(const QString& file)
        : file_(file), saved_(::dup(STDERR_FILENO))
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStandardError() { restore(); }
    QString text()
    {
        restore();
        QFile file(file_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    void restore()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    QString file_;
    int saved_;
};

// A wait that should never end stops the whole test program rather than stalling the suite.
class Watchdog {
public:
    Watchdog() { ::alarm(120); }
    ~Watchdog() { ::alarm(0); }
};

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
    TempFolder dir;

private slots:
    void leftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // in the line on standard error
        QTest::newRow("named pipe") << "fifo" << "it is a named pipe";
        QTest::newRow("2 GiB sparse file") << "sparse" << "it holds 2147483648 bytes, 1 MiB or more";
    }
    void leftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString settings = SettingsFilePath();
        const QByteArray name = QFile::encodeName(settings);
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile::remove(settings);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::ftruncate(fd, off_t(2) << 30), 0);
            ::close(fd);
        }
        struct stat before {};
        QCOMPARE(::stat(name.constData(), &before), 0);

        auto captured = std::make_unique<CapturedStandardError>(dir.filePath("stderr.txt"));
        std::unique_ptr<Window> w;
        {
            const Watchdog watchdog;
            w = std::make_unique<Window>();
            QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        }
        QVERIFY(w->form.isVisible());
        QVERIFY(w->item("itmOpen")->isEnabled());
        QVERIFY(!w->find<QMenu>("itmRecent")->menuAction()->isEnabled()); // the defaults: nothing recent

        // Opening a file remembers it for this run, and writes nothing to the settings file.
        const QString ramp = WriteRaw(dir, "ramp.raw", Ramp);
        w->open(ramp);
        QCOMPARE(w->form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
        QVERIFY(w->find<QMenu>("itmRecent")->menuAction()->isEnabled());
        w.reset();
        const QString err = captured->text();
        captured.reset();
        QCOMPARE(err, "velmora: settings file " + settings + " not read (" + reason +
                          "); starting with the defaults and leaving it as it is\n");

        struct stat after {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_blocks, before.st_blocks);
        QCOMPARE(QDir(QFileInfo(settings).path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(settings).fileName()});
        QFile::remove(settings);
    }

    // Under 1 MiB a regular file is the window's memory, as always.
    void regularFileIsRead()
    {
        const QString ramp = WriteRaw(dir, "ramp.raw", Ramp);
        QFile::remove(SettingsFilePath());
        WindowSettings().setValue("open/recentFiles", QStringList{ramp});
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QVERIFY(w.find<QMenu>("itmRecent")->menuAction()->isEnabled());
    }
};

QTEST_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
