// The water slider, the delayed recomposition with real-time water off, and the display options.
#include "WindowHarness.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>

#include <memory>

using namespace velmora;
using namespace velmora::test;

class MainFormWaterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;
    QString ramp;

    // The session the window should hold: the ramp opened, then the given steps.
    Session Replay() const
    {
        Session replay;
        replay.Open(QFile::encodeName(ramp).toStdString());
        return replay;
    }

    void verifyWaterLineAt(int W)
    {
        for (int x = 0; x <= 320; ++x)
            QCOMPARE(Pixels(w->session().graph(), x, W), clWaterLine);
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
    }
    void cleanup() { w.reset(); }

    void realTimeWaterRecomposesAtOnce_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<QString>("label");
        QTest::newRow("top floods") << 0 << "16.00";
        QTest::newRow("100") << 100 << "3.50";
        QTest::newRow("127") << 127 << "0.13";
        QTest::newRow("bottom") << 256 << "-16.00";
    }
    void realTimeWaterRecomposesAtOnce()
    {
        QFETCH(int, W);
        QFETCH(QString, label);
        w->slider("trkWater")->setValue(W == 256 ? 0 : W); // a real change even for the start value
        w->slider("trkWater")->setValue(W);
        Session replay = Replay();
        replay.SetWaterLevel(W);
        replay.Recompose();
        QVERIFY(w->session().view() == replay.view());
        QVERIFY(w->session().graph() == replay.graph());
        verifyWaterLineAt(W);
        QCOMPARE(w->waterLabel(), Regional(label));
        QVERIFY(!w->waterDelay()->isActive());
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(replay.view()));
    }

    // The thumb moves the way the key points: up towards 0, the highest water at the top.
    void keysMoveTheWaterThumbTheWayTheyPoint()
    {
        ThinTrackBar* water = w->slider("trkWater");
        water->setFocus();
        QTest::keyClick(water, Qt::Key_Up);
        QCOMPARE(water->value(), 255);
        verifyWaterLineAt(255);
        QTest::keyClick(water, Qt::Key_PageUp);
        QCOMPARE(water->value(), 239);
        verifyWaterLineAt(239);
        QTest::keyClick(water, Qt::Key_Down);
        QCOMPARE(water->value(), 240);
        QCOMPARE(w->waterLabel(), Regional("-14.00"));
    }

    // With real-time water off the graph line and the label follow at once, the map only once
    // the slider has rested for the delay.
    void delayedWaterRecomposesAfterARest()
    {
        w->item("itmWater")->trigger();
        QVERIFY(!w->item("itmWater")->isChecked());
        const Image before = w->session().view();
        w->slider("trkWater")->setValue(100);
        QVERIFY(w->session().view() == before);
        verifyWaterLineAt(100);
        QCOMPARE(w->waterLabel(), Regional("3.50"));
        QVERIFY(w->waterDelay()->isActive());
        QTRY_COMPARE(OnScreen(w->graphArea()), ToQImage(w->session().graph()));

        Session replay = Replay();
        replay.SetWaterLevel(100);
        replay.Recompose();
        QTRY_VERIFY(w->session().view() == replay.view());
        QVERIFY(!w->waterDelay()->isActive());
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(replay.view()));
    }

    // Releasing the thumb is a notification of its own, even without a new position: it starts
    // the delay again, so the map is recomposed a full delay after the release.
    void releasingTheThumbRestartsTheDelay()
    {
        w->item("itmWater")->trigger();
        ThinTrackBar* water = w->slider("trkWater");
        water->setSliderDown(true);
        water->setValue(90);
        QVERIFY(w->waterDelay()->isActive());
        w->waterDelay()->stop();
        water->setSliderDown(false);
        QVERIFY(w->waterDelay()->isActive());
        QCOMPARE(water->value(), 90);
    }

    void turningRealTimeOnLetsARunningDelayFinish()
    {
        w->item("itmWater")->trigger();
        w->slider("trkWater")->setValue(60);
        const Image before = w->session().view();
        w->item("itmWater")->trigger();
        QVERIFY(w->item("itmWater")->isChecked());
        QVERIFY(w->waterDelay()->isActive());
        QVERIFY(w->session().view() == before);
        QTRY_VERIFY(w->session().view() != before);
        QVERIFY(w->session().view() == ExpectedView(w->ws()));
    }

    void displayOption_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("relief");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("relief") << "itmRelief" << false << true;
        QTest::newRow("scaled water") << "itmScaledWater" << true << false;
    }
    // Each toggle recomposes from the images already there; the relief image is not rebuilt,
    // and toggling back gives the same picture again.
    void displayOption()
    {
        QFETCH(QString, item);
        QFETCH(bool, relief);
        QFETCH(bool, scaled);
        w->slider("trkWater")->setValue(140);
        const Image before = w->session().view();
        const Image reliefImage = w->ws().bmpRelief;

        w->item(qPrintable(item))->trigger();
        QVERIFY(!w->item(qPrintable(item))->isChecked());
        Session replay = Replay();
        replay.SetWaterLevel(140);
        replay.SetOption(&Options::Relief, relief);
        replay.SetOption(&Options::ScaledWater, scaled);
        QVERIFY(w->session().view() == replay.view());
        QVERIFY(w->session().view() != before);
        QVERIFY(w->ws().bmpRelief == reliefImage);
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(replay.view()));

        w->item(qPrintable(item))->trigger();
        QVERIFY(w->session().view() == before);
        QVERIFY(w->ws().bmpRelief == reliefImage);
    }

    // A height scale of 65535 makes the label at the bottom water level read -32767.50, the
    // widest height there is: the label shows all of it, no slider covers it, and there is room
    // as well for the widest height in metres, "-12345.67 m".
    void waterLabelShowsItsWholeText()
    {
        w->open(WriteTerrain(dir, "steep.ter", 3, 3, 65535, 0, [](int, int) { return 0; }));
        QCOMPARE(w->waterLabel(), Regional("-32767.50"));
        QLabel* label = w->find<QLabel>("lblWater");
        QWidget* panel = label->parentWidget();
        const QFontMetrics metrics(label->font());
        QVERIFY(label->contentsRect().width() >= metrics.horizontalAdvance(label->text()));
        QVERIFY(label->contentsRect().height() >= metrics.height());
        QVERIFY(panel->contentsRect().contains(label->geometry()));
        for (const char* name : {"trkMarker", "trkWater"})
            QVERIFY2(!label->geometry().intersects(w->slider(name)->geometry()), name);
        QCOMPARE(panel->childAt(label->geometry().center()), label);
        QVERIFY(panel->contentsRect().right() - label->x() >= metrics.horizontalAdvance(Regional("-12345.67 m")));

        // The marker's thumb, over the label's row before, still takes the drag.
        ThinTrackBar* marker = w->slider("trkMarker");
        QStyleOptionSlider option;
        option.initFrom(marker);
        option.orientation = marker->orientation();
        option.state |= QStyle::State_Horizontal;
        option.minimum = marker->minimum();
        option.maximum = marker->maximum();
        option.sliderPosition = option.sliderValue = marker->value();
        option.singleStep = marker->singleStep();
        option.pageStep = marker->pageStep();
        const QRect thumb = marker->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, marker);
        const QPoint grip = marker->mapTo(panel, thumb.center());
        QWindow* window = w->form.windowHandle();
        const QPoint at = panel->mapTo(&w->form, grip);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(120, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(120, 0));
        QVERIFY(marker->value() > 0);
        QCOMPARE(w->ws().Marker.P, marker->value());
    }

    void realTimeWaterToggleAloneChangesNothingShown()
    {
        const Image view = w->session().view(), graph = w->session().graph();
        w->item("itmWater")->trigger();
        QVERIFY(w->session().view() == view);
        QVERIFY(w->session().graph() == graph);
        QVERIFY(!w->waterDelay()->isActive());
    }
};

QTEST_MAIN(MainFormWaterTest)
#include "MainFormWaterTest.moc"
