/*
 * Paints a profile chart and words its figures. PaintChart lays out a ChartFrame with the
 * painter's own font, then paints in layers, later ones covering earlier ones: background,
 * selection, axes, the lines clipped to the plot, then the readout and the figures. PointReadout
 * supplies the text of the box near the pointer, while FiguresSummary only returns its text, which
 * is painted when it arrives in the overlay's figures.
 */
#include "ChartPainter.h"

#include "ChartFrame.h"
#include "RegionalFormat.h"
#include "export/TrueProfileText.h"
#include "model/NumberFormat.h"
#include "profile/ProfileColumns.h"
#include "profile/StretchFigures.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kGrid(225, 225, 225);
const QColor kAxis(90, 90, 90);
const QColor kText(30, 30, 30);
const QColor kProfile(170, 30, 30);
const QColor kWater(99, 134, 214); // the slope graph's water colour
const QColor kMarker(0, 160, 0);
const QColor kSelection(255, 214, 102, 90);
const QColor kCrossHair(110, 110, 110);

QString Fixed2(double v)
{
    return WithRegionalDecimalPoint(FormatFixed2(v));
}

QString Unit(const std::string& unit)
{
    return QString::fromStdString(unit);
}

void PaintAxes(QPainter& p, const ChartFrame& f, const TrueProfile& profile)
{
    const QRect plot = f.plot();
    const QFontMetrics metrics = p.fontMetrics();
    const Axis& dx = f.distanceAxis();
    const Axis& hy = f.heightAxis();
    for (double t : hy.Ticks()) {
        const double y = f.YOf(t);
        p.setPen(kGrid);
        // QRect::right() is left + width - 1, so the + 1 reaches the true edge: a plot at 50, 500
        // wide, has right() 549, while XOf puts the axis's end at 550.
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right() + 1, y));
        p.setPen(kText);
        const QString label = WithRegionalDecimalPoint(hy.Label(t));
        p.drawText(QRectF(0, y - metrics.height() / 2.0, plot.left() - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (double t : dx.Ticks()) {
        const double x = f.XOf(t);
        p.setPen(kGrid);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
        p.setPen(kText);
        p.drawText(QRectF(x - 60, plot.bottom() + 4, 120, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   WithRegionalDecimalPoint(dx.Label(t)));
    }
    p.setPen(kAxis);
    p.drawRect(plot.adjusted(0, 0, 0, 0));
    p.setPen(kText);
    p.drawText(QRect(0, 0, plot.right(), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Height (%1)").arg(Unit(HeightUnit(profile))));
    p.drawText(QRect(plot.left(), plot.bottom() + 4 + metrics.height(), plot.width(), metrics.height()),
               Qt::AlignRight | Qt::AlignTop, QStringLiteral("Distance (%1)").arg(Unit(DistanceUnit(profile))));
}

// One path for the whole profile: each column's lowest to highest point, joined to the next
// column's first point unless a gap lies between.
void PaintProfile(QPainter& p, const ChartFrame& f, const TrueProfile& profile)
{
    const QRect plot = f.plot();
    const std::vector<ColumnSpan> spans =
        ColumnSpans(profile, f.distanceAxis().low, f.distanceAxis().high, plot.width());
    QPainterPath path;
    // A drag step's path grows without copies. Not for no spans: a reserved path holds a move
    // to (0, 0), which an SVG file would show.
    if (!spans.empty())
        path.reserve(4 * int(spans.size()) + 1);
    // A column adds at most four path elements: the step to its first height, a move to its
    // lowest, a line to its highest and a move to its last. That final move matters, because the
    // next joined column draws its line from there. With first 10, low 8, high 15 and last 12, the
    // stroke covers 8 to 15 and the next line leaves from 12.
    for (const ColumnSpan& s : spans) {
        const double x = plot.left() + s.column + 0.5;
        if (s.joined)
            path.lineTo(x, f.YOf(s.first));
        else
            path.moveTo(x, f.YOf(s.first));
        path.moveTo(x, f.YOf(s.low));
        path.lineTo(x, f.YOf(s.high));
        path.moveTo(x, f.YOf(s.last));
    }
    // A lone point would draw nothing as a zero-length line: mark it.
    p.setPen(QPen(kProfile, 1.5));
    p.drawPath(path);
    // A flat column that starts a longer run passes this test too; its dot then falls on the start
    // of the line already drawn.
    for (const ColumnSpan& s : spans)
        if (s.low == s.high && !s.joined)
            p.drawPoint(QPointF(plot.left() + s.column + 0.5, f.YOf(s.low)));
}

} // namespace

QString PointReadout(const TrueProfile& profile, std::size_t i)
{
    // An index past the end yields an empty text. A gap still reports its distance, and the grade
    // line is left out when GradeAt has no value.
    if (i >= profile.points.size())
        return {};
    const ProfilePoint& pt = profile.points[i];
    QString text = QStringLiteral("Distance: %1 %2").arg(Fixed2(pt.distance), Unit(DistanceUnit(profile)));
    text += pt.gap ? QStringLiteral("\nHeight: none")
                   : QStringLiteral("\nHeight: %1 %2").arg(Fixed2(pt.height), Unit(HeightUnit(profile)));
    if (const std::optional<double> grade = GradeAt(profile, i))
        text += QStringLiteral("\nGrade: %1 %").arg(Fixed2(*grade));
    return text;
}

QString FiguresSummary(const TrueProfile& profile, double from, double to)
{
    const std::optional<PointRange> range = PointsBetween(profile, from, to);
    // A stretch without points goes on as default figures, so the empty() test below handles it
    // together with a stretch that has no heights.
    const StretchFigures f = range ? FiguresOf(profile, range->first, range->last) : StretchFigures{};
    if (f.empty())
        return QStringLiteral("No heights in the selected stretch");
    const QString d = Unit(DistanceUnit(profile)), h = Unit(HeightUnit(profile));
    auto grade = [](const std::optional<double>& g) { return g ? Fixed2(*g) + QStringLiteral(" %") : QStringLiteral("none"); };
    // The first arg() call fills %1 to %9 in order, with the height unit repeated at each %4. The
    // second fills the lowest numbers left, so %10 becomes the steepest climb and %11 the steepest
    // descent, each "none" when absent.
    return QStringLiteral("Length %1 %2   Difference %3 %4   Ascent %5 %4   Descent %6 %4\n"
                          "Lowest %7 %4   Highest %8 %4   Mean %9 %4   Steepest %10 / %11")
        .arg(Fixed2(f.length), d, Fixed2(f.difference), h, Fixed2(f.ascent), Fixed2(f.descent),
             Fixed2(f.lowest.height), Fixed2(f.highest.height), Fixed2(f.mean))
        .arg(grade(f.steepestUp), grade(f.steepestDown));
}

void PaintChart(QPainter& p, const QSize& size, const ChartScene& scene, const ChartOverlay& overlay)
{
    // The frame measures with the painter's current font, so a caller must set the font before
    // calling; changing it in between would put labels out of step with their margins.
    const ChartFrame f(scene.profile, size, p.fontMetrics(), scene.water);
    const QRect plot = f.plot();
    p.fillRect(QRect(QPoint(0, 0), size), kBackground);

    // Filled before the axes so that grid lines stay visible on top. Ends at x = 450 and 150 give
    // a rectangle from 150, 300 wide.
    if (overlay.selection) {
        const double a = f.XOf(overlay.selection->first), b = f.XOf(overlay.selection->second);
        p.fillRect(QRectF(std::min(a, b), plot.top(), std::abs(b - a), plot.height()), kSelection);
    }
    PaintAxes(p, f, scene.profile);

    p.save();
    // One pixel wider and taller than the plot, so that a marker at the line's full length, which
    // lands on right() + 1, is kept. A marker or water line beyond the axes is cut off rather than
    // crossing the labels.
    p.setClipRect(plot.adjusted(0, 0, 1, 1));
    if (scene.water && !scene.profile.empty()) {
        p.setPen(QPen(kWater, 1));
        const double y = f.YOf(*scene.water);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right() + 1, y));
    }
    if (scene.marker && !scene.profile.empty()) {
        p.setPen(QPen(kMarker, 1));
        const double x = f.XOf(*scene.marker);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
    }
    PaintProfile(p, f, scene.profile);
    // The index is checked against this profile, so one left from a longer profile draws nothing.
    // Over a gap only the vertical line appears, as there is no height to place the other.
    if (overlay.pointer && *overlay.pointer < scene.profile.points.size()) {
        const ProfilePoint& pt = scene.profile.points[*overlay.pointer];
        const double x = f.XOf(pt.distance);
        p.setPen(QPen(kCrossHair, 1, Qt::DashLine));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
        if (!pt.gap)
            p.drawLine(QPointF(plot.left(), f.YOf(pt.height)), QPointF(plot.right() + 1, f.YOf(pt.height)));
    }
    // Ends the clip before the texts: the figures strip lies below the plot and would otherwise be
    // cut away.
    p.restore();

    if (overlay.pointer && *overlay.pointer < scene.profile.points.size()) {
        // The readout sits in the plot's upper corner away from the pointer.
        const QString text = PointReadout(scene.profile, *overlay.pointer);
        // The padding of 4 and 3 added here is taken off again when the text is drawn, leaving it
        // exactly the measured room.
        const QRect box = p.fontMetrics().boundingRect(QRect(0, 0, 400, 200), Qt::AlignLeft, text).adjusted(-4, -3, 4, 3);
        // With the plot at 50, 500 wide, the centre is 299: a pointer at 120 sends a box 140 wide
        // to x = 405.
        const bool pointerLeft = f.XOf(scene.profile.points[*overlay.pointer].distance) < plot.center().x();
        const QPoint at = pointerLeft ? QPoint(plot.right() - box.width() - 4, plot.top() + 4)
                                      : QPoint(plot.left() + 4, plot.top() + 4);
        // The padded box starts at a negative corner, so its own corner is subtracted to land it
        // exactly on the chosen point.
        const QRect placed = box.translated(at - box.topLeft());
        p.fillRect(placed, QColor(255, 255, 255, 225));
        p.setPen(kAxis);
        p.drawRect(placed);
        p.setPen(kText);
        p.drawText(placed.adjusted(4, 3, -4, -3), Qt::AlignLeft | Qt::AlignTop, text);
    }
    if (!overlay.figures.isEmpty()) {
        p.setPen(kText);
        p.drawText(f.figuresArea(), Qt::AlignLeft | Qt::AlignTop, overlay.figures);
    }
}

} // namespace velmora
