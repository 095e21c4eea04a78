// The "Profile" chart on hand-made profiles: round axes covering the data, no peak or pit lost
// on a narrow chart, clicks, drags with their figures, Esc, the pointer readout and the menu.
#include "ChartFrame.h"
#include "ProfileChart.h"
#include "export/TrueProfileText.h"
#include "profile/StretchFigures.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace velmora;

namespace {

// A profile in metres over `count` points 1.5 m apart: a gentle wave with one sharp peak and
// one sharp pit, and a gap.
TrueProfile Wave(int count = 801, int peak = 300, int pit = 650, int gap = 100)
{
    // Points are 1.5 m apart, so by default the line is 800 × 1.5 = 1200 m long, with the peak at
    // 300 × 1.5 = 450 m, the pit at 975 m and the gap at 150 m. The wave swings 20 m about 412.37,
    // so the 80 m peak and the 60 m pit are the extremes. An index of -1 matches no point and
    // leaves that feature out.
    TrueProfile profile;
    profile.metres = profile.heightMetres = true;
    for (int i = 0; i < count; ++i) {
        ProfilePoint p;
        p.distance = 1.5 * i;
        p.u = i;
        p.height = 412.37 + 20 * std::sin(i / 40.0) + (i == peak ? 80 : 0) - (i == pit ? 60 : 0);
        // A gap point still carries a height, so whoever reads the heights must look at this flag
        // first.
        p.gap = i == gap;
        profile.points.push_back(p);
    }
    return profile;
}

std::pair<double, double> HeightRange(const TrueProfile& profile)
{
    // Starting from the infinities lets the first point that is no gap set both ends. A profile
    // without such a point gives back (inf, -inf).
    double lo = INFINITY, hi = -INFINITY;
    for (const ProfilePoint& p : profile.points)
        if (!p.gap) {
            lo = std::min(lo, p.height);
            hi = std::max(hi, p.height);
        }
    return {lo, hi};
}

bool IsRoundStep(double step)
{
    // Scales the step into 1 to 10 by its power of ten: 20 gives 20 / 10 = 2, and 0.5 gives 0.5 /
    // 0.1 = 5. The step must be above zero for the logarithm.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
}

// For a press, buttons includes the button going down; for a release it no longer does; a move has
// no button of its own but carries the ones held. sendEvent returns after the widget has handled
// the event, so checks can follow directly.
void Send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void Drag(QWidget& w, double fromX, double toX, double y)
{
    Send(w, QEvent::MouseButtonPress, {fromX, y}, Qt::LeftButton, Qt::LeftButton);
    // The stop halfway gives the chart a move before the final one, as a real drag would.
    Send(w, QEvent::MouseMove, {(fromX + toX) / 2, y}, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, {toX, y}, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, {toX, y}, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget& w, double x, double y)
{
    Send(w, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton);
}

} // namespace

class ProfileChartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProfileChart> chart_;
    // Built afresh from the chart's present scene, size and font, to turn distances and heights
    // into pixels. A frame obtained before a resize or setScene no longer matches the chart, so
    // fetch it after them.
    ChartFrame Frame() const
    {
        return ChartFrame(chart_->scene().profile, chart_->size(), chart_->fontMetrics(), chart_->scene().water);
    }

private slots:
    void init()
    {
        // A new chart for each test, so no selection or pointer position carries over from the one
        // before.
        chart_ = std::make_unique<ProfileChart>();
        chart_->resize(640, 300);
        chart_->setScene({Wave(), 400.0, 150.0});
    }
    void cleanup() { chart_.reset(); }

    void axesHaveRoundTicksCoveringTheData()
    {
        const TrueProfile profile = Wave();
        const auto [lo, hi] = HeightRange(profile);
        for (const QSize size : {QSize(640, 300), QSize(260, 170), QSize(1500, 700)}) {
            chart_->resize(size);
            const ChartFrame frame = Frame();
            const Axis& h = frame.heightAxis();
            const Axis& d = frame.distanceAxis();
            QVERIFY(IsRoundStep(h.step));
            QVERIFY(IsRoundStep(d.step));
            QVERIFY(h.low <= lo && h.high >= hi);
            QCOMPARE(d.low, 0.0);
            // The distance axis ends exactly at the profile's length, 1200 m here, while the
            // height axis only has to enclose the data.
            QCOMPARE(d.high, profile.length());
            QVERIFY(h.Ticks().size() >= 2);
            QVERIFY(d.Ticks().size() >= 2);
            for (const Axis* axis : {&h, &d})
                for (double t : axis->Ticks()) {
                    // Reads the printed label back as a number: it must be a whole multiple of the
                    // step, so a label rounded too coarsely fails. With a step of 20, "420" gives
                    // 21 and passes.
                    const double label = std::stod(axis->Label(t));
                    QVERIFY2(std::abs(label / axis->step - std::round(label / axis->step)) < 1e-9,
                             axis->Label(t).c_str());
                    QVERIFY(label >= axis->low - 1e-9 && label <= axis->high + 1e-9);
                }
        }
    }

    // Each pixel column draws its lowest to highest point: the lone peak and pit still reach
    // their heights on a chart a fraction as wide as the points are many.
    void narrowChartKeepsThePeakAndThePit()
    {
        // 20001 points on 260 pixels put more than 76 points into a column, so drawing only one
        // sample per column could miss the single-point peak or pit. The -1 leaves out the gap.
        const TrueProfile profile = Wave(20001, 7777, 15000, -1);
        chart_->setScene({profile, std::nullopt, std::nullopt});
        const QSize size(260, 200);
        chart_->resize(size);
        const QImage image = chart_->Render(size);
        // Start values outside the picture: if no pixel has the line's exact colour, top and
        // bottom stay there and the comparisons below fail.
        int top = size.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(170, 30, 30)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const auto [lo, hi] = HeightRange(profile);
        const ChartFrame frame = Frame();
        QVERIFY2(std::abs(top - frame.YOf(hi)) <= 1.5, qPrintable(QString::number(top)));
        QVERIFY2(std::abs(bottom - frame.YOf(lo)) <= 1.5, qPrintable(QString::number(bottom)));
    }

    void clickGivesTheDistanceUnderIt()
    {
        QSignalSpy spy(chart_.get(), &ProfileChart::clicked);
        const ChartFrame frame = Frame();
        Click(*chart_, frame.XOf(600), frame.plot().center().y());
        QCOMPARE(spy.count(), 1);
        // The distance one pixel spans, over 1.8 m here, is the tolerance, since a position on the
        // chart can be no finer than that.
        const double pixel = profileLengthPerPixel(frame);
        QVERIFY(std::abs(spy.at(0).at(0).toDouble() - 600) <= pixel);
        // Outside the plot a click places nothing.
        Click(*chart_, 2, 2);
        QCOMPARE(spy.count(), 1);
    }

    void dragSelectsAStretchWithTheProfileLayersFigures()
    {
        const ChartFrame frame = Frame();
        const double y = frame.plot().center().y();
        QSignalSpy spy(chart_.get(), &ProfileChart::clicked);
        Drag(*chart_, frame.XOf(900), frame.XOf(120), y); // right to left, across the gap
        // A press and release with movement between them counts as a drag and must not report a
        // click as well.
        QCOMPARE(spy.count(), 0);
        const auto selection = chart_->selection();
        QVERIFY(selection);
        const double pixel = profileLengthPerPixel(frame);
        // The drag ran from 900 down to 120, yet the selection must come back in ascending order.
        QVERIFY(std::abs(selection->first - 120) <= pixel);
        QVERIFY(std::abs(selection->second - 900) <= pixel);

        const TrueProfile& profile = chart_->scene().profile;
        // Turns the selected distances into point indices, so the expected figures cover the same
        // points as the chart's. The result is empty when no range can be given, hence the check
        // before it is used.
        const auto range = PointsBetween(profile, selection->first, selection->second);
        QVERIFY(range);
        const StretchFigures expected = FiguresOf(profile, range->first, range->last);
        QCOMPARE(chart_->figuresText(), QString::fromStdString(FiguresText(profile, expected)));
        QVERIFY2(chart_->figures().contains(QStringLiteral("Ascent %1 m").arg(expected.ascent, 0, 'f', 2)),
                 qPrintable(chart_->figures()));
        // The stretch's highest point is the peak at 450 m.
        QCOMPARE(expected.highest.distance, 450.0);
    }

    void escapeOrAClickOutsideClearsTheStretch()
    {
        const ChartFrame frame = Frame();
        const double y = frame.plot().center().y();
        Drag(*chart_, frame.XOf(300), frame.XOf(600), y);
        QVERIFY(chart_->selection());
        QTest::keyClick(chart_.get(), Qt::Key_Escape);
        QVERIFY(!chart_->selection());
        QVERIFY(chart_->figures().isEmpty());
        // Whole-line figures once nothing is selected.
        QCOMPARE(chart_->figuresText(),
                 QString::fromStdString(FiguresText(chart_->scene().profile, FiguresOf(chart_->scene().profile))));

        // Selects again, as Escape has just cleared the stretch. The clicks that follow lie inside
        // 300 to 600 m and then beyond it.
        Drag(*chart_, frame.XOf(300), frame.XOf(600), y);
        Click(*chart_, frame.XOf(450), y); // inside: kept
        QVERIFY(chart_->selection());
        Click(*chart_, frame.XOf(1000), y); // outside: cleared
        QVERIFY(!chart_->selection());
    }

    void pointerShowsDistanceHeightAndGrade()
    {
        const ChartFrame frame = Frame();
        // No button is held, so this is hovering, not a drag. Sent straight to the widget, the
        // move arrives whether or not mouse tracking is on.
        Send(*chart_, QEvent::MouseMove, QPointF(frame.XOf(750), frame.plot().center().y()), Qt::NoButton, Qt::NoButton);
        QVERIFY(chart_->pointer());
        const std::size_t i = *chart_->pointer();
        const TrueProfile& profile = chart_->scene().profile;
        QCOMPARE(i, NearestPoint(profile, frame.DistanceAt(frame.XOf(750))));
        // Slope between the two neighbours, which lie 2 × 1.5 = 3 m apart, in percent. Near 750 m
        // the index is about 500: the heights at 499 and 501 differ by about 1.00 m, which gives
        // roughly 33 %. The point is far from both ends, so i - 1 and i + 1 exist.
        const double grade = (profile.points[i + 1].height - profile.points[i - 1].height) / 3.0 * 100;
        const QString readout = PointReadout(profile, i);
        QVERIFY2(readout.contains(QStringLiteral("Grade: %1 %").arg(grade, 0, 'f', 2)), qPrintable(readout));
        QVERIFY(readout.contains(QStringLiteral(" m\nHeight: ")));
        // Beside the gap there is no grade.
        QVERIFY(!PointReadout(profile, 101).contains(QStringLiteral("Grade")));
        // Leaving the plot has to clear the pointer, not keep the last point.
        Send(*chart_, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
        QVERIFY(!chart_->pointer());
    }

    void menuOffersDataFiguresAndPictures()
    {
        // Captions are compared in menu order; separators are passed over, so moving one does not
        // break the test.
        QStringList captions;
        for (const QAction* a : chart_->menu()->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"Copy Profile Data", "Copy Figures", "Save Profile Data...",
                                        "Save Chart Image..."}));
        chart_->copyDataAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(TrueProfileCsv(chart_->scene().profile)));
        // Nothing is selected on this new chart, so the text copied is that of the whole line.
        chart_->copyFiguresAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), chart_->figuresText());
    }

    // The saved pictures: PNG pixel for pixel as the chart draws itself, SVG by the name's
    // suffix in any case, with its labels as text.
    void savedPicturesShowTheChart()
    {
        chart_->resize(500, 260);
        // EncodeImage returns the bytes, and they are decoded from memory below, so the folder in
        // the name need not exist.
        const std::string png = chart_->EncodeImage("/somewhere/chart.PNG");
        QImage decoded;
        QVERIFY(decoded.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"));
        // QImage's comparison also takes the pixel format into account, so the decoded picture is
        // converted first. Render gets the size the chart was resized to above; another size would
        // never compare equal.
        QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), chart_->Render(QSize(500, 260)));

        const QString svg = QString::fromStdString(chart_->EncodeImage("chart.Svg"));
        // Finding the axis titles as plain strings shows that the labels are written as text and
        // not as outlines.
        QVERIFY(svg.contains(QStringLiteral("<svg")));
        QVERIFY(svg.contains(QStringLiteral("Distance (m)")));
        QVERIFY(svg.contains(QStringLiteral("Height (m)")));
        QVERIFY(svg.contains(QStringLiteral(">1000<"))); // a distance tick
    }

private:
    // Distance covered by one pixel column of the plot, in the profile's own unit; the tests use
    // it as their tolerance for positions.
    static double profileLengthPerPixel(const ChartFrame& frame)
    {
        return (frame.distanceAxis().high - frame.distanceAxis().low) / frame.plot().width();
    }
};

// The class is declared with Q_OBJECT in a .cpp, so the .moc include has to stay below it, where
// the class is already known.
QTEST_MAIN(ProfileChartTest)
#include "ProfileChartTest.moc"
