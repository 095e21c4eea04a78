// The window at the keyboard: Reload, the copy shortcut, tooltips and accessible names, and
// the order Tab visits the controls in.
#include "WindowHarness.h"
#include "export/ProfileCsv.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>

#include <memory>

using namespace velmora;
using namespace velmora::test;

class MainFormKeyboardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;

private slots:
    void init()
    {
        WindowSettings().clear();
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowActive(&w->form));
    }
    void cleanup() { w.reset(); }

    // F5 reads the file again as it is now, through the open command: the typed line and the
    // water level stay, the heights are the new ones, no dialog shows.
    void reloadReadsTheFileAgainAndKeepsTheLine()
    {
        QVERIFY(!w->item("itmReload")->isEnabled());
        const QString path = WriteRaw(dir, "changing.raw", Ramp);
        w->open(path);
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("changing.raw - Velmora"));
        QVERIFY(w->item("itmReload")->isEnabled());
        w->type("edtX1", "10");
        w->type("edtY2", "200");
        w->slider("trkWater")->setValue(100);
        const QStringList fields = w->fieldTexts();
        const Point start = w->ws().ptLineStart, end = w->ws().ptLineEnd;

        WriteRaw(dir, "changing.raw", [](int x, int y) { return 255 - Ramp(x, y); });
        QTest::keyClick(&w->form, Qt::Key_F5);
        Session replay;
        replay.SetWaterLevel(100);
        replay.Open(QFile::encodeName(path).toStdString());
        replay.SetLineEnds(start, end);
        replay.DrawGraph();
        QTRY_VERIFY(w->ws().bmpHeight == replay.workspace().bmpHeight);
        QCOMPARE(w->ws().ptLineStart, start);
        QCOMPARE(w->ws().ptLineEnd, end);
        QVERIFY(w->session().graph() == replay.graph());
        QCOMPARE(w->fieldTexts(), fields);
        QCOMPARE(w->slider("trkWater")->value(), 100);
        QCOMPARE(w->dialogShown, 1);
        QCOMPARE(w->errors, QStringList());
    }

    // A file gone since: the refusal is shown and the map stays as it was.
    void reloadOfAVanishedFileKeepsTheMap()
    {
        const QString path = WriteRaw(dir, "gone.raw", Ramp);
        w->open(path);
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("gone.raw - Velmora"));
        const Image view = w->session().view();
        QVERIFY(QFile::remove(path));
        w->item("itmReload")->trigger();
        QTRY_COMPARE(w->errors.size(), 1);
        QVERIFY(w->session().view() == view);
        QCOMPARE(w->form.windowTitle(), QStringLiteral("gone.raw - Velmora"));
    }

    void ctrlShiftCCopiesTheProfile()
    {
        w->open(WriteRaw(dir, "ramp.raw", Ramp));
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&w->form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(ProfileCsv(w->session().Profile())));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("index,x,y,level,height\n0,128,256,"));
    }

    void everyControlHasATooltipAndAnAccessibleName()
    {
        QList<QWidget*> controls{w->map(), w->graphArea(), w->find("lblWater")};
        for (const char* name : {"edtX1", "edtY1", "edtX2", "edtY2"})
            controls << w->field(name);
        for (const char* name : {"trkWater", "trkMarker"})
            controls << w->slider(name);
        for (int i = 0; i < 4; ++i)
            controls << w->find(qPrintable(QStringLiteral("sbrMainPanel%1").arg(i)));
        QStringList names;
        for (QWidget* control : controls) {
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            names << control->accessibleName();
        }
        // Every control that takes the keyboard has a name of its own.
        QCOMPARE(names.mid(3, 6), (QStringList{"Line start x", "Line start y", "Line end x", "Line end y",
                                               "Water level", "Marker position"}));
    }

    // Tab goes through the controls as they read, left to right, and around again.
    void tabVisitsTheControlsInReadingOrder()
    {
        w->field("edtX1")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->field("edtX1"));
        QStringList visited;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"edtY1", "edtX2", "edtY2", "trkWater", "trkMarker", "edtX1"}));
    }
};

QTEST_MAIN(MainFormKeyboardTest)
#include "MainFormKeyboardTest.moc"
