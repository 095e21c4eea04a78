// The slope graph under the mouse: a left click moves the marker, and a line that starts off the
// map shows those points without a height in the tooltip and the copied CSV.
#include "WindowHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>
#include <QWindow>

#include <memory>

using namespace velmora;
using namespace velmora::test;

class SlopeGraphClickTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    TempFolder dir;

private slots:
    void init()
    {
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        w->open(WriteRaw(dir, "ramp.raw", Ramp));
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
    }
    void cleanup() { w.reset(); }

    // The start-up line (128, 256)-(128, 128) has 128 samples, sample i drawn at column
    // Round(i * 320 / 128): a click at column 160 is sample 64, at (128, 192).
    void leftClickMovesTheMarkerToTheSampleUnderIt()
    {
        const QPoint at = w->graphArea()->mapTo(&w->form, QPoint(160, 40));
        QTest::mouseClick(w->form.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(w->slider("trkMarker")->value(), 64);
        QCOMPARE(w->ws().Marker.P, 64);
        QCOMPARE(w->ws().ptMarker, (Point{128, 192}));
        Session replay;
        replay.Open(QFile::encodeName(dir.filePath("ramp.raw")).toStdString());
        replay.SetMarker(64);
        QVERIFY(w->session().view() == replay.view());
        QVERIFY(w->session().graph() == replay.graph());

        // Column 0 is the start; the right button leaves the marker alone.
        QTest::mouseClick(w->form.windowHandle(), Qt::LeftButton, {}, w->graphArea()->mapTo(&w->form, QPoint(0, 9)));
        QCOMPARE(w->slider("trkMarker")->value(), 0);
        QTest::mouseClick(w->form.windowHandle(), Qt::RightButton, {}, at);
        QCOMPARE(w->slider("trkMarker")->value(), 0);
    }

    // (-20, 10)-(30, 10), the start pasted (typing takes digits only): 50 samples, 20 off the map.
    void pointsOffTheMapHaveNoHeight()
    {
        w->field("edtX1")->setText("-20");
        w->field("edtY1")->setText("10");
        w->field("edtX2")->setText("30");
        w->field("edtY2")->setText("10");
        QCOMPARE(w->ws().ptLineStart, (Point{-20, 10}));
        QTRY_COMPARE(w->ws().SampleCount, 50);

        // Sample i is drawn at column Round(i * 320 / 50): sample 0 at 0, sample 20 (x = 0) at 128.
        Hover(w->graphArea(), QPoint(0, 100));
        QCOMPARE(QToolTip::text(), Regional("Sample 0\nPosition: -20, 10\noutside the map\nDistance: 0.00"));
        // The ramp's level at (0, 10) is 2: (2 - 127) / 8 = -15.625.
        Hover(w->graphArea(), QPoint(128, 100));
        QCOMPARE(QToolTip::text(), Regional("Sample 20\nPosition: 0, 10\nLevel: 2\nHeight: -15.63\nDistance: 20.00"));

        w->item("itmCopyProfile")->trigger();
        const QStringList rows = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(rows.size(), 52); // header, 50 rows, the empty text after the last newline
        QCOMPARE(rows[1], QStringLiteral("0,-20,10,255,"));
        QCOMPARE(rows[20], QStringLiteral("19,-1,10,255,"));
        QCOMPARE(rows[21], QStringLiteral("20,0,10,2,-15.63"));
    }
};

QTEST_MAIN(SlopeGraphClickTest)
#include "SlopeGraphClickTest.moc"
