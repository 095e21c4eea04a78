// The window as it opens: layout, controls, menu, and the start-up pictures.
#include "WindowHarness.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <memory>

using namespace velmora;
using namespace velmora::test;

class MainFormStartTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;

private slots:
    void init()
    {
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
    }
    void cleanup() { w.reset(); }

    void windowIsFixedAt686By355BelowTheMenu()
    {
        TfrmMain& form = w->form;
        QCOMPARE(form.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(form.applicationTitle(), QStringLiteral("Velmora"));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);

        const int menuBottom = form.menuBar()->geometry().bottom() + 1;
        QCOMPARE(form.width(), 686);
        QCOMPARE(form.height() - menuBottom, 355);
        QCOMPARE(form.statusBar()->geometry(), QRect(0, menuBottom + 336, 686, 19));
    }

    void drawingAreasHaveTheirExactSizes()
    {
        QCOMPARE(w->map()->size(), QSize(257, 257));
        QCOMPARE(w->map()->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(w->graphArea()->size(), QSize(321, 257));
        // Both stay inside their panels, wholly visible.
        for (QWidget* area : {w->map(), w->graphArea()})
            QVERIFY(area->parentWidget()->rect().contains(area->geometry()));
    }

    void everyControlCarriesItsName_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"bvlMenu", "lblHeightmap", "lblHeightgraph", "pnlHeightmap", "pbxHeightmap", "lblX1",
                                 "lblY1", "lblX2", "lblY2", "edtX1", "edtY1", "edtX2", "edtY2", "pnlSlopeGraph",
                                 "pbxSlope", "trkMarker", "trkWater", "lblWater", "sbrMain", "mnuMain",
                                 "tmrWaterDelay", "itmFile", "itmOpen", "itmInfo", "itmBreak1", "itmExit",
                                 "itmOptions", "itmRelief", "itmWater", "itmScaledWater", "itmUnits", "itmMetre",
                                 "itmTerUnits"})
            QTest::newRow(name) << QString(name);
    }
    void everyControlCarriesItsName()
    {
        QFETCH(QString, name);
        QVERIFY(w->form.findChild<QObject*>(name));
    }

    void staticTextsAndWaterLabel()
    {
        QCOMPARE(w->find<QLabel>("lblHeightmap")->text(),
                 QStringLiteral("Height Map - left button sets line start, right button sets end."));
        QCOMPARE(w->find<QLabel>("lblHeightgraph")->text(),
                 QStringLiteral("Slope Graph - green line is marker position, blue line is water level.  "
                                "Use the sliders to adjust water and marker position."));
        QCOMPARE(w->waterLabel(), QStringLiteral("0.00"));
        QCOMPARE(w->find<QLabel>("lblWater")->toolTip(), QStringLiteral("Water level"));
        const QStringList captions{"x 1", "y 1", "x 2", "y 2"};
        const char* names[] = {"lblX1", "lblY1", "lblX2", "lblY2"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->find<QLabel>(names[i])->text(), captions[i]);
    }

    void coordinateFieldsStartOnTheStartUpLine()
    {
        QCOMPARE(w->fieldTexts(), (QStringList{"128", "256", "128", "128"}));
        const char* names[] = {"edtX1", "edtY1", "edtX2", "edtY2"};
        for (int i = 0; i < 4; ++i) {
            QLineEdit* f = w->field(names[i]);
            QCOMPARE(f->maxLength(), 3);
            if (i > 0)
                QCOMPARE(w->field(names[i - 1])->nextInFocusChain(), f);
        }
    }

    void typingAdmitsDigitsOnly()
    {
        w->type("edtX1", "a-b.");
        // The rejected keys did not even replace the selection.
        QCOMPARE(w->field("edtX1")->text(), QStringLiteral("128"));
        QCOMPARE(w->field("edtX1")->selectedText(), QStringLiteral("128"));
        QTest::keyClicks(w->field("edtX1"), "7x9");
        QCOMPARE(w->field("edtX1")->text(), QStringLiteral("79"));
        QVERIFY(w->errors.isEmpty());
    }

    void slidersStartAsTheWindowOpens()
    {
        ThinTrackBar* marker = w->slider("trkMarker");
        QCOMPARE(marker->orientation(), Qt::Horizontal);
        QCOMPARE(marker->minimum(), 0);
        QCOMPARE(marker->maximum(), 128);
        QCOMPARE(marker->value(), 0);
        QCOMPARE(marker->singleStep(), 1);
        QCOMPARE(marker->pageStep(), 2);
        QCOMPARE(marker->tickPosition(), QSlider::NoTicks);

        ThinTrackBar* water = w->slider("trkWater");
        QCOMPARE(water->orientation(), Qt::Vertical);
        QVERIFY(water->invertedAppearance()); // 0, the highest water, at the top
        QCOMPARE(water->minimum(), 0);
        QCOMPARE(water->maximum(), 256);
        QCOMPARE(water->value(), 256);
        QCOMPARE(water->singleStep(), 1);
        QCOMPARE(water->pageStep(), 16);
        QCOMPARE(water->tickPosition(), QSlider::NoTicks);
    }

    void statusBarHasFourPanels()
    {
        QCOMPARE(w->find<QLabel>("sbrMainPanel0")->width(), 50);
        QCOMPARE(w->find<QLabel>("sbrMainPanel1")->width(), 50);
        QCOMPARE(w->find<QLabel>("sbrMainPanel2")->width(), 60);
        QLabel* last = w->find<QLabel>("sbrMainPanel3");
        QVERIFY(last->width() >= 50);
        // The last panel runs to the right end of the bar.
        QVERIFY(last->geometry().right() >= w->form.statusBar()->width() - 12);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->panel(i), QString());
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("menu");
        const auto row = [](const char* name, const char* caption, QKeySequence key, bool checkable, bool checked,
                            bool enabled, const char* menu) {
            QTest::newRow(name) << QString(name) << QString(caption) << key << checkable << checked << enabled
                                << QString(menu);
        };
        row("itmOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), false, false, true, "itmFile");
        row("itmInfo", "Terrain &Info...", QKeySequence(Qt::CTRL | Qt::Key_I), false, false, false, "itmFile");
        row("itmExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4), false, false, true, "itmFile");
        row("itmRelief", "3D &Relief Effect", QKeySequence(Qt::CTRL | Qt::Key_R), true, true, true, "itmOptions");
        row("itmWater", "Real-time &Water", QKeySequence(Qt::CTRL | Qt::Key_W), true, true, true, "itmOptions");
        row("itmScaledWater", "&Scaled Water", QKeySequence(Qt::CTRL | Qt::Key_S), true, true, true, "itmOptions");
        row("itmMetre", "&Metres", QKeySequence(Qt::CTRL | Qt::Key_M), true, false, false, "itmUnits");
        row("itmTerUnits", "&Terrain Units", QKeySequence(Qt::CTRL | Qt::Key_T), true, true, false, "itmUnits");
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QAction* item = w->item(qPrintable(name));
        QTEST(item->text(), "caption");
        QTEST(item->shortcut(), "shortcut");
        QTEST(item->isCheckable(), "checkable");
        QTEST(item->isChecked(), "checked");
        QTEST(item->isEnabled(), "enabled");
        QFETCH(QString, menu);
        QVERIFY(w->find<QMenu>(qPrintable(menu))->actions().contains(item));
    }

    void menuBarOrder()
    {
        QMenuBar* bar = w->form.menuBar();
        QCOMPARE(bar->actions().size(), 2);
        QCOMPARE(bar->actions()[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar->actions()[1]->text(), QStringLiteral("&Options"));
        QStringList file;
        for (QAction* a : w->find<QMenu>("itmFile")->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(file, (QStringList{"&Open...", "Terrain &Info...", "-", "E&xit"}));
        QStringList options;
        for (QAction* a : w->find<QMenu>("itmOptions")->actions())
            options << a->text();
        QCOMPARE(options,
                 (QStringList{"3D &Relief Effect", "Real-time &Water", "&Scaled Water", "Measurement &Units"}));
    }

    // Black, with the overlay of the start-up line: the two crosses meet at (128, 256) and
    // cancel where they overlap, so the bottom row is inverted only at five pixels.
    void startUpMapIsBlackWithTheOverlay()
    {
        const Image& view = w->session().view();
        const QList<int> inverted{122, 123, 128, 132, 133};
        for (int x = 0; x < 257; ++x)
            QCOMPARE(Pixels(view, x, 256), inverted.contains(x) ? TColor(0xFFFFFF) : clBlack);
        // The line runs up the middle column to (128, 129); its target is left out.
        QCOMPARE(Pixels(view, 128, 129), TColor(0xFFFFFF));
        QCOMPARE(Pixels(view, 128, 128), clBlack);
        QCOMPARE(Pixels(view, 0, 0), clBlack);
        QVERIFY(view == ExpectedView(w->ws()));
        QCOMPARE(OnScreen(w->map()), ToQImage(view));
    }

    // Only the lime marker line at x = 0 and the water line along the bottom row.
    void startUpGraphShowsMarkerAndWaterLines()
    {
        const Image& graph = w->session().graph();
        for (int y = 0; y < 257; ++y)
            for (int x = 0; x < 321; ++x) {
                const TColor want = y == 256 ? clWaterLine : x == 0 ? clLime : clBlack;
                if (Pixels(graph, x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("graph pixel (%1, %2)").arg(x).arg(y)));
            }
        QCOMPARE(OnScreen(w->graphArea()), ToQImage(graph));
    }

    void waterDelayIsAPreciseSingleShotOf250ms()
    {
        QTimer* timer = w->waterDelay();
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 250);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(!timer->isActive());
    }

    void exitClosesTheWindow()
    {
        w->item("itmExit")->trigger();
        QVERIFY(!w->form.isVisible());
        QVERIFY(w->errors.isEmpty());
    }
};

QTEST_MAIN(MainFormStartTest)
#include "MainFormStartTest.moc"
