/*
 * Draws the profile chart and turns mouse and keyboard input into a selected stretch, a pointer
 * readout or a click. Two pieces of state carry everything: scene_ holds what the owner supplied
 * and overlay_ what the user is pointing at or has selected; changing either schedules a repaint,
 * and paintEvent hands both to PaintChart. A left press records where it began, moves past the
 * threshold turn it into a drag that selects, and the release ends it as a drag or a click. Pixels
 * become distances through a ChartFrame built anew on each call, so the mapping follows the
 * current size, font, profile and water level.
 */
#include "ProfileChart.h"

#include "ChartFrame.h"
#include "ChartImage.h"
#include "export/TrueProfileText.h"
#include "profile/StretchFigures.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace velmora {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double kDragThreshold = 3;

} // namespace

ProfileChart::ProfileChart(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the readout could not follow
    // a hovering pointer.
    setMouseTracking(true);
    // A click has to give the chart focus, or Escape would not reach keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background before painting, so PaintChart must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    menu_ = new QMenu(this);
    actCopyData_ = menu_->addAction(QStringLiteral("Copy Profile Data"));
    actCopyFigures_ = menu_->addAction(QStringLiteral("Copy Figures"));
    menu_->addSeparator();
    actSaveData_ = menu_->addAction(QStringLiteral("Save Profile Data..."));
    actSaveImage_ = menu_->addAction(QStringLiteral("Save Chart Image..."));
    connect(actCopyData_, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(TrueProfileCsv(scene_.profile)));
    });
    connect(actCopyFigures_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(figuresText()); });
}

void ProfileChart::setScene(const TrueProfile& profile, std::optional<double> water, std::optional<double> marker)
{
    // Must be worked out before scene_.profile is overwritten. An equal point count and an equal
    // length count as the same line.
    const bool sameLine =
        profile.points.size() == scene_.profile.points.size() && profile.length() == scene_.profile.length();
    scene_.profile = profile;
    scene_.water = water;
    scene_.marker = marker;
    // The index came from the previous profile: with 100 new points, 99 stays and 100 is dropped.
    if (overlay_.pointer && *overlay_.pointer >= scene_.profile.points.size())
        overlay_.pointer.reset();
    // A stretch belongs to its line; figures follow new heights under the same line.
    if (!sameLine)
        clearSelection();
    else if (overlay_.selection)
        Select(overlay_.selection->first, overlay_.selection->second);
    update();
}

void ProfileChart::setWater(std::optional<double> water)
{
    scene_.water = water;
    update();
}

void ProfileChart::setMarker(std::optional<double> distance)
{
    scene_.marker = distance;
    update();
}

std::optional<std::pair<double, double>> ProfileChart::selection() const
{
    if (!overlay_.selection)
        return std::nullopt;
    // The ends are stored in drag order, so a drag from 800 back to 300 is returned as 300, 800.
    const auto [a, b] = *overlay_.selection;
    return std::pair{std::min(a, b), std::max(a, b)};
}

void ProfileChart::clearSelection()
{
    overlay_.selection.reset();
    overlay_.figures.clear();
    update();
}

void ProfileChart::Select(double from, double to)
{
    overlay_.selection = std::pair{from, to};
    overlay_.figures = FiguresSummary(scene_.profile, from, to);
    update();
}

QString ProfileChart::figuresText() const
{
    const TrueProfile& profile = scene_.profile;
    StretchFigures figures = FiguresOf(profile);
    if (const auto s = selection()) {
        const std::optional<PointRange> range = PointsBetween(profile, s->first, s->second);
        // A stretch with no points in it yields default figures, not those of the whole line.
        figures = range ? FiguresOf(profile, range->first, range->last) : StretchFigures{};
    }
    return QString::fromStdString(FiguresText(profile, figures));
}

QImage ProfileChart::Render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // A painter on an image does not take over the widget's font, so it is set here.
    painter.setFont(font());
    PaintChart(painter, size, scene_, ChartOverlay{std::nullopt, overlay_.selection, overlay_.figures});
    return image;
}

std::string ProfileChart::EncodeImage(const std::string& path) const
{
    return EncodeChart(scene_, overlay_, size(), font(), path);
}

double ProfileChart::DistanceAt(double x) const
{
    return ChartFrame(scene_.profile, size(), fontMetrics(), scene_.water).DistanceAt(x);
}

bool ProfileChart::InPlot(QPointF at) const
{
    const QRect plot = ChartFrame(scene_.profile, size(), fontMetrics(), scene_.water).plot();
    // Widened by one pixel to the right and below, edges included: a plot at left 50 with width
    // 100 accepts x from 50 to 151.
    return QRectF(plot).adjusted(0, 0, 1, 1).contains(at);
}

void ProfileChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintChart(painter, size(), scene_, overlay_);
}

void ProfileChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
    // The anchor is kept as a distance, so it stays on the same spot of the line if the frame
    // changes during the drag.
    pressDistance_ = DistanceAt(event->position().x());
    dragging_ = false;
}

void ProfileChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (pressAt_ && (event->buttons() & Qt::LeftButton)) {
        // Only horizontal movement counts, and dragging_ stays set until the release: from a press
        // at 100, 102 is still a click, 103 starts a drag, and returning to 101 does not undo it.
        if (!dragging_ && std::abs(at.x() - pressAt_->x()) >= kDragThreshold)
            dragging_ = true;
        if (dragging_ && !scene_.profile.empty())
            Select(pressDistance_, DistanceAt(at.x()));
    }
    std::optional<std::size_t> pointer;
    if (InPlot(at) && !scene_.profile.empty())
        pointer = NearestPoint(scene_.profile, DistanceAt(at.x()));
    // Repaints only when the nearest point changes, not on each mouse move.
    if (pointer != overlay_.pointer) {
        overlay_.pointer = pointer;
        update();
    }
}

void ProfileChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressAt_)
        return QWidget::mouseReleaseEvent(event);
    pressAt_.reset();
    // The selection made by the drag stays, and no click is reported.
    if (dragging_) {
        dragging_ = false;
        return;
    }
    const double d = DistanceAt(event->position().x());
    // With 300 to 800 selected, a click at 500 keeps the stretch and one at 900 clears it. This
    // happens before clicked is emitted, so its receivers already see the new selection.
    if (const auto s = selection(); s && (d < s->first || d > s->second || !InPlot(event->position())))
        clearSelection();
    if (InPlot(event->position()) && !scene_.profile.empty())
        emit clicked(d);
}

void ProfileChart::leaveEvent(QEvent* event)
{
    overlay_.pointer.reset();
    update();
    QWidget::leaveEvent(event);
}

void ProfileChart::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up only when there is a selection to clear; otherwise it goes on to the base
    // class, which lets the parent have it.
    if (event->key() == Qt::Key_Escape && overlay_.selection) {
        clearSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfileChart::contextMenuEvent(QContextMenuEvent* event)
{
    const bool any = !scene_.profile.empty();
    actCopyData_->setEnabled(any);
    actCopyFigures_->setEnabled(any);
    actSaveData_->setEnabled(any);
    actSaveImage_->setEnabled(any);
    // popup returns at once, so the menu has to outlive this handler; it is a child of the chart.
    menu_->popup(event->globalPos());
}

} // namespace velmora
