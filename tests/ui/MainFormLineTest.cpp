// Moving the profile line: mouse drags on the map view, the coordinate fields, the marker
// slider, and the readout in the status bar.
#include "WindowHarness.h"

#include "model/NumberFormat.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

#include <memory>

using namespace velmora;
using namespace velmora::test;

class MainFormLineTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;
    QString ramp;

    // The view holds the display image with exactly one overlay for the current line.
    void verifyOneOverlay()
    {
        QVERIFY(w->session().view() == ExpectedView(w->ws()));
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
        QCoreApplication::processEvents(); // pending repaints done before each test acts
    }
    void cleanup() { w.reset(); }

    void dragMovesOneEnd_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("movesStart");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }
    // Press and every drag step move the end the button chose, redraw overlay and graph and
    // write the fields; the release ends the drag.
    void dragMovesOneEnd()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, movesStart);
        const Point start = w->ws().ptLineStart, end = w->ws().ptLineEnd;
        const auto expectLine = [&](Point p) {
            QCOMPARE(w->ws().ptLineStart, movesStart ? p : start);
            QCOMPARE(w->ws().ptLineEnd, movesStart ? end : p);
        };
        Session replay;
        replay.Open(QFile::encodeName(ramp).toStdString());

        QTest::mousePress(w->map(), button, {}, QPoint(10, 20));
        expectLine({10, 20});
        QVERIFY(w->ws().Dragging);
        replay.PressOnMap(button == Qt::LeftButton ? MouseButton::Left : MouseButton::Right, {10, 20});
        QVERIFY(w->session().graph() == replay.graph());
        QCOMPARE(w->fieldTexts(), movesStart ? (QStringList{"10", "20", "128", "128"})
                                             : (QStringList{"128", "256", "10", "20"}));
        QCOMPARE(w->slider("trkMarker")->maximum(), w->ws().Marker.M);
        verifyOneOverlay();

        QTest::mouseMove(w->map(), QPoint(30, 200));
        expectLine({30, 200});
        replay.DragOnMap({30, 200});
        QVERIFY(w->session().graph() == replay.graph());
        QCOMPARE(w->panel(0), QStringLiteral("X: 30"));
        verifyOneOverlay();

        QTest::mouseRelease(w->map(), button, {}, QPoint(30, 200));
        QVERIFY(!w->ws().Dragging);
        Hover(w->map(), QPoint(60, 70));
        expectLine({30, 200});
        QCOMPARE(w->panel(0), QStringLiteral("X: 60")); // the readout goes on without a drag
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(w->session().view()));
        QTRY_COMPARE(OnScreen(w->graphArea()), ToQImage(w->session().graph()));
    }

    void secondButtonIsIgnoredDuringADrag()
    {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, QPoint(10, 20));
        const Image view = w->session().view();
        QTest::mousePress(w->map(), Qt::RightButton, {}, QPoint(200, 210));
        QCOMPARE(w->ws().ptLineStart, (Point{10, 20}));
        QCOMPARE(w->ws().ptLineEnd, (Point{128, 128}));
        QVERIFY(w->session().view() == view);
        // The drag still moves the start; releasing either button ends it.
        QTest::mouseMove(w->map(), QPoint(40, 50));
        QCOMPARE(w->ws().ptLineStart, (Point{40, 50}));
        QTest::mouseRelease(w->map(), Qt::RightButton, {}, QPoint(40, 50));
        QVERIFY(!w->ws().Dragging);
        Hover(w->map(), QPoint(70, 80));
        QCOMPARE(w->ws().ptLineStart, (Point{40, 50}));
        QTest::mouseRelease(w->map(), Qt::LeftButton, {}, QPoint(70, 80));
    }

    // Outside the view the drag is held to its edges (0..256), as the pointer is.
    void dragIsHeldToTheView()
    {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(QWidget::mouseGrabber(), w->map());
        QTest::mouseMove(w->map(), QPoint(-40, 400));
        QCOMPARE(w->ws().ptLineStart, (Point{0, 256}));
        QCOMPARE(w->panel(1), QStringLiteral("Y: 256"));
        QTest::mouseMove(w->map(), QPoint(300, -3));
        QCOMPARE(w->ws().ptLineStart, (Point{256, 0}));
        verifyOneOverlay();
        QTest::mouseRelease(w->map(), Qt::LeftButton, {}, QPoint(300, -3));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // Another application becoming active ends the drag even with the button still down;
    // the pointer is free again, and a position outside the map reads as level 255.
    void deactivationEndsTheDrag()
    {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, QPoint(10, 20));
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!w->ws().Dragging);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTest::mouseMove(w->map(), QPoint(300, 30));
        QCOMPARE(w->ws().ptLineStart, (Point{10, 20}));
        QCOMPARE(w->panel(2), Regional("Z: 16.00"));
        QTest::mouseRelease(w->map(), Qt::LeftButton, {}, QPoint(300, 30));
        verifyOneOverlay();
    }

    // The window goes in a fixed order: the application's notifications are cut first, then the
    // views go while the session whose images they show still exists.
    void closingDuringADragTakesTheViewsBeforeTheSession()
    {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, QPoint(10, 20));
        const Image view = w->session().view();
        const Session& session = w->session();
        bool viewGone = false, stillDragging = false, sameView = false;
        connect(w->map(), &QObject::destroyed, this, [&] {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            viewGone = true;
            stillDragging = session.workspace().Dragging;
            sameView = session.view() == view;
        });
        w.reset();
        QVERIFY(viewGone);
        QVERIFY(stillDragging); // the deactivation no longer reached the window
        QVERIFY(sameView);
    }

    // The overlay follows every keystroke. The handler leaves the graph alone but invalidates
    // it, and the paint draws the new profile; the paint rewrites only fields whose text differs
    // from the line, so the caret of the field being typed in stays where it was.
    void typingRedrawsTheGraphAtItsNextRepaint()
    {
        const Image graph = w->session().graph();
        QLineEdit* x1 = w->field("edtX1");
        w->type("edtX1", "15");
        x1->setCursorPosition(1);
        QTest::keyClick(x1, Qt::Key_0);
        QCOMPARE(x1->text(), QStringLiteral("105"));
        QCOMPARE(w->ws().ptLineStart, (Point{105, 256}));
        verifyOneOverlay();
        QCOMPARE(w->slider("trkMarker")->maximum(), w->ws().Marker.M);
        QVERIFY(w->session().graph() == graph); // not drawn by the handler itself

        Session replay;
        replay.Open(QFile::encodeName(ramp).toStdString());
        replay.SetLineEnds({105, 256}, {128, 128});
        replay.DrawGraph();
        QTRY_VERIFY(w->session().graph() == replay.graph());
        QTRY_COMPARE(OnScreen(w->graphArea()), ToQImage(replay.graph()));
        QCOMPARE(w->fieldTexts(), (QStringList{"105", "256", "128", "128"}));
        QCOMPARE(x1->cursorPosition(), 2);
        QVERIFY(x1->hasFocus());

        // A pasted number in another form is shown as the line has it once the graph is drawn.
        QLineEdit* y2 = w->field("edtY2");
        y2->setFocus();
        y2->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("$1F"));
        QTest::keyClick(y2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->ws().ptLineEnd, (Point{128, 31}));
        QTRY_COMPARE(y2->text(), QStringLiteral("31"));
        replay.SetLineEnds({105, 256}, {128, 31});
        replay.DrawGraph();
        QVERIFY(w->session().graph() == replay.graph());
    }

    void eachFieldMovesItsEnd_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Point>("start");
        QTest::addColumn<Point>("end");
        QTest::newRow("edtX1") << "edtX1" << Point{9, 256} << Point{128, 128};
        QTest::newRow("edtY1") << "edtY1" << Point{128, 9} << Point{128, 128};
        QTest::newRow("edtX2") << "edtX2" << Point{128, 256} << Point{9, 128};
        QTest::newRow("edtY2") << "edtY2" << Point{128, 256} << Point{128, 9};
    }
    void eachFieldMovesItsEnd()
    {
        QFETCH(QString, field);
        w->type(qPrintable(field), "9");
        QTEST(w->ws().ptLineStart, "start");
        QTEST(w->ws().ptLineEnd, "end");
        verifyOneOverlay();
        QVERIFY(w->errors.isEmpty());
    }

    void valueAbove256Becomes256()
    {
        w->type("edtY2", "300");
        QCOMPARE(w->field("edtY2")->text(), QStringLiteral("256"));
        QCOMPARE(w->ws().ptLineEnd, (Point{128, 256}));
        QVERIFY(w->errors.isEmpty());
        verifyOneOverlay();
    }

    void pastedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<Point>("start"); // after the paste
        QTest::newRow("letters") << "abc" << "'abc' is not a valid integer value." << Point{128, 256};
        QTest::newRow("empty") << "" << "'' is not a valid integer value." << Point{128, 256};
        QTest::newRow("negative") << "-5" << "" << Point{-5, 256};
        QTest::newRow("hexadecimal") << "$1F" << "" << Point{31, 256};
    }
    // Pasted text is not filtered: a number of any form moves the line, anything else is
    // reported and leaves the line and exactly one overlay, so the next change draws cleanly.
    void pastedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QLineEdit* x1 = w->field("edtX1");
        x1->setFocus();
        x1->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(x1, Qt::Key_Backspace);
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(x1, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(x1->text(), text);
        QCOMPARE(w->errors, error.isEmpty() ? QStringList() : QStringList{error});
        QTEST(w->ws().ptLineStart, "start");
        verifyOneOverlay();

        w->type("edtX2", "20");
        QCOMPARE(w->ws().ptLineEnd, (Point{20, 128}));
        verifyOneOverlay();
    }

    // The marker walks the samples of the line (128,256)-(128,128), one row up per step.
    void markerSliderMovesTheLimeLineAndTheCross()
    {
        ThinTrackBar* marker = w->slider("trkMarker");
        marker->setValue(64);
        QCOMPARE(w->ws().Marker.P, 64);
        QCOMPARE(w->ws().ptMarker, (Point{128, 192}));
        const Image& graph = w->session().graph();
        QCOMPARE(Pixels(graph, 160, 10), clLime); // 64 x 320 / 128
        QVERIFY(Pixels(graph, 0, 10) != clLime);
        verifyOneOverlay();

        marker->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(w->ws().ptMarker, (Point{128, 128})); // the end point itself
        QCOMPARE(Pixels(graph, 320, 10), clLime);
        // The marker's cross now sits on the end point: its left arm inverts the display there.
        QCOMPARE(Pixels(w->session().view(), 124, 128), Pixels(w->ws().bmpDisplay, 124, 128) ^ 0xFFFFFF);
        verifyOneOverlay();
        QTRY_COMPARE(OnScreen(w->graphArea()), ToQImage(graph));
        // Only the rows around the two crosses changed; the screen shows all of them.
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(w->session().view()));
        marker->setValue(10);
        QTRY_COMPARE(OnScreen(w->map()), ToQImage(w->session().view()));
    }

    // A shorter line pulls the marker back to its end; the slider follows without a notification.
    void shorterLineClampsTheMarker()
    {
        w->slider("trkMarker")->setValue(100);
        w->type("edtY2", "200");
        QCOMPARE(w->ws().Marker.M, 56);
        QCOMPARE(w->slider("trkMarker")->maximum(), 56);
        QCOMPARE(w->slider("trkMarker")->value(), 56);
        QCOMPARE(w->ws().ptMarker, (Point{128, 200}));
        verifyOneOverlay();
    }

    // Device pixels on both sides of a pixel boundary of the map, and the last one inside the
    // pixel after it. Run also at device pixel ratios 2 and 1.5 (QT_SCALE_FACTOR), where a
    // position lies between whole pixels and must count for the pixel that contains it.
    void mouseCountsForThePixelUnderIt_data()
    {
        QTest::addColumn<QPoint>("pixel");   // a map pixel
        QTest::addColumn<QPoint>("corner");  // which corner of it the device pixel is at (0 or 1 per axis)
        const struct {
            const char* name;
            QPoint pixel, corner;
        } rows[] = {
            {"last device pixel before (100, 200)", {99, 199}, {1, 1}},
            {"first device pixel of (100, 200)", {100, 200}, {0, 0}},
            {"last device pixel of (100, 200)", {100, 200}, {1, 1}},
            {"first column, last row of (116, 7)", {116, 7}, {0, 1}},
            {"top left pixel, far corner", {0, 0}, {1, 1}},
            {"bottom right pixel, far corner", {256, 256}, {1, 1}},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.pixel << row.corner;
    }
    void mouseCountsForThePixelUnderIt()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, corner);
        QWidget* map = w->map();
        const qreal ratio = map->devicePixelRatioF();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        // Map pixel p covers the device pixels ceil(p * ratio) .. ceil((p + 1) * ratio) - 1.
        const auto device = [&](int p, int far) { return int(std::ceil((p + far) * ratio)) - far; };
        const QPoint at(device(pixel.x(), corner.x()), device(pixel.y(), corner.y()));
        const Point expected{pixel.x(), pixel.y()};

        SendAtDevicePixel(map, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->panel(0), QStringLiteral("X: %1").arg(pixel.x()));
        QCOMPARE(w->panel(1), QStringLiteral("Y: %1").arg(pixel.y()));
        Session replay;
        replay.Open(QFile::encodeName(ramp).toStdString());
        QCOMPARE(w->panel(2), QStringLiteral("Z: ") + Regional(QString::fromStdString(FormatFixed2(
                                                          replay.ReadoutAt(expected).z))));

        SendAtDevicePixel(map, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        QCOMPARE(w->ws().ptLineEnd, expected);
        SendAtDevicePixel(map, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);

        SendAtDevicePixel(map, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
        SendAtDevicePixel(map, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->ws().ptLineStart, expected);
        SendAtDevicePixel(map, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!w->ws().Dragging);
        verifyOneOverlay();
    }

    void readout_data()
    {
        QTest::addColumn<QString>("file"); // empty: the ramp opened by init()
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QStringList>("panels");
        const QString t257 = Fixture("terragen/assimp-RealisticTerrain.ter");
        const QString t513 = Fixture("terragen/assimp-RealisticTerrain_Large.ter");
        QTest::newRow("513 terragen") << t513 << QPoint(100, 10) << QStringList{"X: 200", "Y: 20", ""};
        QTest::newRow("257 terragen") << t257 << QPoint(10, 20) << QStringList{"X: 10", "Y: 20", "Z: 1.53"};
        QTest::newRow("raw level 127") << "" << QPoint(127, 0) << QStringList{"X: 127", "Y: 0", "Z: 0.00"};
        QTest::newRow("raw level 128") << "" << QPoint(128, 0) << QStringList{"X: 128", "Y: 0", "Z: 0.13"};
        QTest::newRow("raw level 132") << "" << QPoint(132, 1) << QStringList{"X: 132", "Y: 1", "Z: 0.63"};
        QTest::newRow("raw level 126") << "" << QPoint(126, 2) << QStringList{"X: 126", "Y: 2", "Z: -0.13"};
        QTest::newRow("raw level 255") << "" << QPoint(251, 16) << QStringList{"X: 251", "Y: 16", "Z: 16.00"};
    }
    void readout()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, at);
        QFETCH(QStringList, panels);
        VELMORA_QT_NEED_FIXTURE(file);
        if (!file.isEmpty())
            w->open(file);
        Hover(w->map(), at);
        for (int i = 0; i < 3; ++i)
            if (!panels[i].isEmpty())
                QCOMPARE(w->panel(i), Regional(panels[i]));
        QCOMPARE(w->panel(3), QString());
    }

    // A terrain 65535 samples wide gives five-digit columns and its height scale 65535 five-digit
    // heights: each panel grows to show its whole text and is never narrower than its width.
    void readoutPanelsShowTheirWholeText()
    {
        w->open(WriteTerrain(dir, "wide.ter", 65535, 2, 65535, 0, [](int, int) { return 7 * 256 - 32768; }));
        const int widths[] = {50, 50, 60};
        const auto verifyPanels = [&](const QStringList& texts) {
            for (int i = 0; i < 3; ++i) {
                QLabel* panel = w->find<QLabel>(qPrintable(QStringLiteral("sbrMainPanel%1").arg(i)));
                QCOMPARE(panel->text(), texts[i]);
                QTRY_VERIFY(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text()));
                QVERIFY(panel->width() >= widths[i]);
            }
        };
        Hover(w->map(), QPoint(256, 256));
        verifyPanels({"X: 65534", "Y: 1", Regional("Z: -30719.53")});
        Hover(w->map(), QPoint(0, 1));
        verifyPanels({"X: 0", "Y: 0", Regional("Z: -30719.53")});
        QTRY_COMPARE(w->find<QLabel>("sbrMainPanel0")->width(), 50);
    }

    // Before any terrain file positions read one to one; the pointer over the map gives the header
    // its 257 x 257 points, as it always has.
    void readoutWithoutAFile()
    {
        Window fresh;
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.form));
        Hover(fresh.map(), QPoint(100, 7));
        QCOMPARE(fresh.panel(0), QStringLiteral("X: 100"));
        QCOMPARE(fresh.panel(1), QStringLiteral("Y: 7"));
        QCOMPARE(fresh.panel(2), Regional("Z: 0.00"));
        QCOMPARE(fresh.ws().Header.XPts, 257);
        QCOMPARE(fresh.ws().Header.YPts, 257);
    }
};

QTEST_MAIN(MainFormLineTest)
#include "MainFormLineTest.moc"
