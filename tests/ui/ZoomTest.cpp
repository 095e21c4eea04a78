// The View menu: the map view and the slope graph at 2x to 4x as exact pixel blocks, every
// mouse position mapped back to the pixel under it, and the view remembered between runs.
#include "WindowHarness.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

QStringList MenuNames(const QMenuBar& bar)
{
    QStringList names;
    for (QAction* action : bar.actions())
        if (action->menu())
            names << action->menu()->objectName();
    return names;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;

    void zoomTo(int zoom)
    {
        w->item("itmActualSize")->trigger();
        for (int i = 1; i < zoom; ++i)
            w->item("itmZoomIn")->trigger();
        QCOMPARE(w->map()->size(), QSize(257, 257) * zoom);
    }

    // The first and the last device pixel of a map pixel's block, through the window.
    QList<QPoint> blockCorners(QPoint pixel, int zoom)
    {
        const qreal ratio = w->map()->devicePixelRatioF();
        const QPoint first(int(std::ceil(pixel.x() * zoom * ratio)), int(std::ceil(pixel.y() * zoom * ratio)));
        const QPoint last(int(std::ceil((pixel.x() + 1) * zoom * ratio)) - 1,
                          int(std::ceil((pixel.y() + 1) * zoom * ratio)) - 1);
        return {first, last};
    }

private slots:
    void init()
    {
        WindowSettings().clear();
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        w->open(WriteRaw(dir, "ramp.raw", Ramp));
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
    }
    void cleanup()
    {
        w.reset();
        WindowSettings().clear();
    }

    void viewMenuComesAfterOptions()
    {
        QCOMPARE(MenuNames(*w->form.menuBar()), (QStringList{"itmFile", "itmOptions", "itmView", "itmHelp"}));
        const struct {
            const char* name;
            const char* text;
            QKeySequence key;
        } items[] = {{"itmZoomIn", "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                     {"itmZoomOut", "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                     {"itmActualSize", "&Actual Size", QKeySequence(Qt::CTRL | Qt::Key_0)},
                     {"itmShowChart", "Show Profile &Chart", QKeySequence()}};
        for (const auto& item : items) {
            QCOMPARE(w->item(item.name)->text(), QString::fromLatin1(item.text));
            QCOMPARE(w->item(item.name)->shortcut(), item.key);
        }
        // 1x at first; the steps stop at 1x and 4x.
        QCOMPARE(w->map()->size(), QSize(257, 257));
        QVERIFY(!w->item("itmZoomOut")->isEnabled());
        zoomTo(4);
        QVERIFY(!w->item("itmZoomIn")->isEnabled());
        w->item("itmZoomOut")->trigger();
        QCOMPARE(w->map()->size(), QSize(771, 771));
        QCOMPARE(w->graphArea()->size(), QSize(963, 771));
    }

    void pressesAndDragsLandOnThePixelUnderThem_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }
    // Both corners of each corner pixel's block; the ramp's raw levels make the readout X the
    // pixel's x, Y its y. A drag ends where the pointer is, held inside the map.
    void pressesAndDragsLandOnThePixelUnderThem()
    {
        QFETCH(int, zoom);
        zoomTo(zoom);
        QWidget* map = w->map();
        for (const QPoint pixel : {QPoint(0, 0), QPoint(256, 0), QPoint(0, 256), QPoint(256, 256), QPoint(100, 37)}) {
            for (const QPoint device : blockCorners(pixel, zoom)) {
                SendAtDevicePixel(map, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
                SendAtDevicePixel(map, QEvent::MouseButtonRelease, device, Qt::LeftButton, Qt::NoButton);
                const QString where = QStringLiteral("pixel %1,%2 device %3,%4")
                                          .arg(pixel.x()).arg(pixel.y()).arg(device.x()).arg(device.y());
                QVERIFY2(w->ws().ptLineStart == (Point{pixel.x(), pixel.y()}), qPrintable(where));
                SendAtDevicePixel(map, QEvent::MouseMove, device, Qt::NoButton, Qt::NoButton);
                QCOMPARE(w->panel(0), QStringLiteral("X: %1").arg(pixel.x()));
                QCOMPARE(w->panel(1), QStringLiteral("Y: %1").arg(pixel.y()));
            }
        }
        // The right button drags the end from (10, 20) over (200, 150) to beyond the bottom right.
        const QPoint from = blockCorners({10, 20}, zoom).last();
        SendAtDevicePixel(map, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        QCOMPARE(w->ws().ptLineEnd, (Point{10, 20}));
        SendAtDevicePixel(map, QEvent::MouseMove, blockCorners({200, 150}, zoom).first(), Qt::NoButton, Qt::RightButton);
        QCOMPARE(w->ws().ptLineEnd, (Point{200, 150}));
        SendAtDevicePixel(map, QEvent::MouseMove, blockCorners({300, 280}, zoom).first(), Qt::NoButton, Qt::RightButton);
        QCOMPARE(w->ws().ptLineEnd, (Point{256, 256}));
        SendAtDevicePixel(map, QEvent::MouseButtonRelease, blockCorners({300, 280}, zoom).first(), Qt::RightButton,
                          Qt::NoButton);
        QVERIFY(!w->ws().Dragging);
    }

    // What the screen shows at 2x is the 1x picture with each pixel doubled, the overlay included.
    void pixelsBecomeExactBlocks()
    {
        if (w->map()->devicePixelRatioF() != 1.0)
            QSKIP("compares whole device pixels");
        zoomTo(2);
        const QImage view = ToQImage(w->session().view()).convertToFormat(QImage::Format_RGB32);
        const QImage graph = ToQImage(w->session().graph()).convertToFormat(QImage::Format_RGB32);
        QTRY_COMPARE(OnScreen(w->map()), view.scaled(514, 514, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QTRY_COMPARE(OnScreen(w->graphArea()), graph.scaled(642, 514, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    // The window is never smaller than the controls at the zoom; the chart takes the rest.
    void windowGrowsWithTheZoom()
    {
        const QSize at1 = w->form.minimumSize();
        zoomTo(2);
        QCOMPARE(w->form.minimumSize(), at1 + QSize(257 + 321, 257));
        QVERIFY(w->form.width() >= at1.width() + 578);
        QWidget* chart = w->find("pnlProfile");
        QVERIFY(chart->isVisible());
        const int chartHeight = chart->height();
        w->form.resize(w->form.width(), w->form.height() + 100);
        QTRY_VERIFY(chart->height() >= chartHeight + 100);
        w->item("itmActualSize")->trigger();
        QCOMPARE(w->form.minimumSize(), at1);
    }

    // Zoom, the chart's visibility and the geometry come back at the next start; the line,
    // water and options do not.
    void viewIsRememberedBetweenRuns()
    {
        zoomTo(3);
        w->item("itmShowChart")->trigger();
        QVERIFY(!w->find("pnlProfile")->isVisible());
        w->type("edtX1", "10");
        w->form.close();
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        QCOMPARE(w->map()->size(), QSize(771, 771));
        QVERIFY(!w->item("itmShowChart")->isChecked());
        QVERIFY(!w->find("pnlProfile")->isVisible());
        QCOMPARE(w->fieldTexts(), (QStringList{"128", "256", "128", "128"}));
        w->item("itmShowChart")->trigger();
        QVERIFY(w->find("pnlProfile")->isVisible());
    }
};

QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
