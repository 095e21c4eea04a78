// The profile at hand: the graph area's context menu, the Export menu, copying and saving the
// profile and both pictures, and the tooltip over the graph.
#include "WindowHarness.h"
#include "support/FileSystemLimits.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot open %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

QStringList Captions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// The user a superuser acts as to meet a folder it may not write to.
constexpr uid_t kOrdinaryUser = 65534;

// A superuser writes into any folder: while this lives, the process acts as an ordinary user
// (the saved user id brings the rights back when it goes). Does nothing for an ordinary user,
// nor where the superuser cannot change its id (a user namespace that maps no other id).
class WithoutSuperuserRights {
public:
    WithoutSuperuserRights()
        : dropped_(geteuid() == 0 && seteuid(kOrdinaryUser) == 0)
    {
    }
    ~WithoutSuperuserRights()
    {
        if (dropped_ && seteuid(0) != 0)
            qFatal("cannot regain the superuser's rights");
    }
    WithoutSuperuserRights(const WithoutSuperuserRights&) = delete;
    WithoutSuperuserRights& operator=(const WithoutSuperuserRights&) = delete;

private:
    bool dropped_;
};

// Whether this process, as it acts now, may write to `path`.
bool MayWrite(const QString& path)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

class MainFormProfileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;
    QString ramp;

    // Types both end points into the coordinate fields, as a user would.
    void typeLine(int x1, int y1, int x2, int y2)
    {
        w->type("edtX1", QString::number(x1));
        w->type("edtY1", QString::number(y1));
        w->type("edtX2", QString::number(x2));
        w->type("edtY2", QString::number(y2));
        QCOMPARE(w->ws().ptLineStart, (Point{x1, y1}));
        QCOMPARE(w->ws().ptLineEnd, (Point{x2, y2}));
    }

private slots:
    void initTestCase()
    {
        ramp = WriteRaw(dir, "ramp.raw", Ramp);
    }
    void init()
    {
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        w->open(ramp);
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        w.reset();
        QToolTip::hideText();
    }

    // The right button on the graph area, through the window as the pointer would press it.
    void rightButtonOnTheGraphOpensItsMenu()
    {
        auto* menu = w->find<QMenu>("mnuGraph");
        QVERIFY(!menu->isVisible());
        const QPoint at = w->graphArea()->mapTo(&w->form, QPoint(100, 100));
        QTest::mouseClick(w->form.windowHandle(), Qt::RightButton, {}, at);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(Captions(menu), (QStringList{"Copy Profile as CSV", "Save Profile as CSV...", "Save Graph Image...",
                                              "Save Map Image..."}));
        menu->close();

        auto* exportMenu = w->find<QMenu>("itmExport");
        QCOMPARE(exportMenu->title(), QStringLiteral("&Export"));
        QVERIFY(w->find<QMenu>("itmFile")->actions().contains(exportMenu->menuAction()));
        QCOMPARE(Captions(exportMenu), (QStringList{"Copy Profile as CSV", "Save Profile as CSV...",
                                                    "Save Graph Image...", "Save Map Image..."}));
        // The map keeps its right button for the line's end.
        QVERIFY(w->errors.isEmpty());
    }

    // Line (3, 8)-(6, 12) over the ramp (level x + y / 4): four samples at (3, 8), (4, 9),
    // (5, 10) and (5, 11), levels 5, 6, 7, 7, heights (level - 127) / 8 in terrain units.
    void copyAndSaveTheProfileAsCsv()
    {
        typeLine(3, 8, 6, 12);
        const QString csv = QStringLiteral("index,x,y,level,height\n"
                                           "0,3,8,5,-15.25\n"
                                           "1,4,9,6,-15.13\n"
                                           "2,5,10,7,-15.00\n"
                                           "3,5,11,7,-15.00\n");
        QGuiApplication::clipboard()->clear();
        w->item("itmCopyProfile")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), csv);

        const QString path = dir.filePath("profile.csv");
        w->saveAnswers << path;
        w->item("itmSaveProfile")->trigger();
        QCOMPARE(w->saveTitles, QStringList{"Save Profile as CSV"});
        QCOMPARE(ReadAll(path), csv);
        QVERIFY(w->errors.isEmpty());
    }

    void savedPicturesAreThePixelsShown_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("graph") << "itmSaveGraph" << "Save Graph Image" << QSize(321, 257);
        QTest::newRow("map") << "itmSaveMap" << "Save Map Image" << QSize(257, 257);
    }
    void savedPicturesAreThePixelsShown()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        typeLine(10, 20, 200, 150);
        w->slider("trkMarker")->setValue(40);
        w->slider("trkWater")->setValue(150);
        const QString path = dir.filePath(item + ".png");
        w->saveAnswers << path;
        w->item(qPrintable(item))->trigger();
        QCOMPARE(w->saveTitles, QStringList{title});
        QVERIFY(w->errors.isEmpty());

        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), size);
        const Image& shown = item == "itmSaveGraph" ? w->session().graph() : w->session().view();
        QCOMPARE(saved, ToQImage(shown));
        QTRY_COMPARE(OnScreen(item == "itmSaveGraph" ? w->graphArea() : w->map()), saved);
    }

    // Cancelling the dialog writes nothing.
    void nothingIsWrittenWithoutAChosenPath()
    {
        TempFolder empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        for (const char* item : {"itmSaveProfile", "itmSaveGraph", "itmSaveMap"})
            w->item(item)->trigger();
        QCOMPARE(w->saveTitles.size(), 3);
        QVERIFY(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QVERIFY(w->errors.isEmpty());
        QVERIFY(QDir::setCurrent(dir.path()));
    }

    // A save that fails is reported in the error box, and the file that was there stays as it
    // was, with nothing left beside it: in a folder the user may not write to, and when the write
    // stops part way (the file size limit, as a full disk would).
    void failedSaveKeepsTheExistingFile_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fullDisk");
        for (bool fullDisk : {false, true}) {
            const char* cause = fullDisk ? "full disk" : "unwritable folder";
            QTest::addRow("graph, %s", cause) << "itmSaveGraph" << "kept.png" << fullDisk;
            QTest::addRow("map, %s", cause) << "itmSaveMap" << "kept.png" << fullDisk;
            QTest::addRow("profile, %s", cause) << "itmSaveProfile" << "kept.csv" << fullDisk;
        }
    }
    void failedSaveKeepsTheExistingFile()
    {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(bool, fullDisk);
        typeLine(0, 0, 256, 256); // a long profile: its CSV is far above the size limit too
        TempFolder folder;
        const QString path = WriteFile(folder, file, QByteArray("what was there before\n"));
        w->saveAnswers << path;
        if (fullDisk) {
            const FileSizeLimit limit(64);
            w->item(qPrintable(item))->trigger();
        } else {
            const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                  | QFile::ReadOther | QFile::ExeOther;
            // The file is the user's own, only the folder is closed to them (checked below).
            if (geteuid() == 0 && chown(QFile::encodeName(path).constData(), kOrdinaryUser, gid_t(-1)) != 0)
                qWarning("cannot give %s to an ordinary user", qPrintable(path));
            QVERIFY(QFile::setPermissions(folder.path(), readOnly));
            bool folderClosed = false;
            {
                const WithoutSuperuserRights user;
                folderClosed = !MayWrite(folder.path()) && MayWrite(path);
                if (folderClosed)
                    w->item(qPrintable(item))->trigger();
            }
            QVERIFY(QFile::setPermissions(folder.path(), readOnly | QFile::WriteOwner));
            if (!folderClosed)
                QSKIP("this process writes into any folder and cannot act as an ordinary user here");
        }
        QCOMPARE(w->errors.size(), 1);
        QVERIFY2(w->errors[0].startsWith(QStringLiteral("Cannot write file ") + path), qPrintable(w->errors[0]));
        QCOMPARE(w->errorCaptions, QStringList{w->form.applicationTitle()});
        QCOMPARE(ReadAll(path), QStringLiteral("what was there before\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }

    void tooltip_data()
    {
        QTest::addColumn<int>("x"); // graph column hovered
        QTest::addColumn<QString>("text");
        // Line (10, 20)-(40, 60): 40 samples, sample k at (10 + Round(0.75 k), 20 + k) drawn at
        // x = 8 k; level x + y / 4, height (level - 127) / 8, distance from (10, 20).
        QTest::newRow("start") << 0 << "Sample 0\nPosition: 10, 20\nLevel: 15\nHeight: -14.00\nDistance: 0.00";
        QTest::newRow("sample 1") << 9 << "Sample 1\nPosition: 11, 21\nLevel: 16\nHeight: -13.88\nDistance: 1.41";
        QTest::newRow("middle") << 104 << "Sample 13\nPosition: 20, 33\nLevel: 28\nHeight: -12.38\nDistance: 16.40";
        QTest::newRow("end") << 320 << "Sample 39\nPosition: 39, 59\nLevel: 53\nHeight: -9.25\nDistance: 48.60";
    }
    void tooltip()
    {
        QFETCH(int, x);
        QFETCH(QString, text);
        typeLine(10, 20, 40, 60);
        Hover(w->graphArea(), QPoint(x, 100));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), Regional(text));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w->graphArea(), &leave);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // Within one sample the text stays and the tip moves with the pointer.
    void tooltipFollowsThePointer()
    {
        typeLine(10, 20, 40, 60);
        Hover(w->graphArea(), QPoint(1, 100));
        QTRY_VERIFY(QToolTip::isVisible());
        QWidget* tip = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                tip = top;
        QVERIFY(tip);
        const QPoint before = tip->pos();
        Hover(w->graphArea(), QPoint(2, 130));
        QCOMPARE(QToolTip::text(), Regional("Sample 0\nPosition: 10, 20\nLevel: 15\nHeight: -14.00\nDistance: 0.00"));
        QTRY_COMPARE(tip->pos(), before + QPoint(1, 30));
    }

    // Before any line is sampled there is no sample to show.
    void noTooltipBeforeALineIsSampled()
    {
        Window fresh;
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.form));
        QCOMPARE(fresh.ws().SampleCount, 0);
        Hover(fresh.graphArea(), QPoint(50, 50));
        QCoreApplication::processEvents();
        QVERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(MainFormProfileTest)
#include "MainFormProfileTest.moc"
