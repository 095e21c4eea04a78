#include "ImageView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace velmora {

ImageView::ImageView(const Image& image, QWidget* parent)
    : QWidget(parent), image_(image)
{
    setFixedSize(image.width(), image.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button belongs to the drag: no context menu takes it away.
    setContextMenuPolicy(Qt::PreventContextMenu);
    if (parent) {
        parent->installEventFilter(this);
        // Moves without a button reach the filter only when the parent tracks them too.
        parent->setMouseTracking(true);
    }
}

// Most changes touch a band of rows (an overlay moved, a marker stepped): only the rows that
// differ from the image as shown are converted again.
void ImageView::ConvertChangedRows()
{
    if (shown_.isNull() || shown_.size() != QSize(image_.width(), image_.height()))
        shown_ = ToQImage(image_);
    else
        UpdateQImage(image_, shown_);
}

void ImageView::imageChanged()
{
    stale_ = true;
    update();
}

void ImageView::setZoom(int zoom)
{
    zoom_ = zoom;
    setFixedSize(image_.width() * zoom, image_.height() * zoom);
    update();
}

QPoint ImageView::pixelCentre(QPoint pixel) const
{
    return pixel * zoom_ + QPoint(zoom_ / 2, zoom_ / 2);
}

void ImageView::paintEvent(QPaintEvent* event)
{
    if (stale_) {
        ConvertChangedRows();
        stale_ = false;
    }
    QPainter painter(this);
    if (zoom_ == 1) {
        painter.drawImage(event->rect().topLeft(), shown_, event->rect());
        return;
    }
    // Scaled without smoothing: every pixel becomes a block of one colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), shown_.size() * zoom_), shown_);
}

// The pixel that contains a position. Above a device pixel ratio of 1 positions fall between
// whole pixels, and rounding to nearest would report the pixel to the right half the time.
QPoint PixelAt(QPointF position, int zoom)
{
    return QPoint(int(std::floor(position.x() / zoom)), int(std::floor(position.y() / zoom)));
}

// Qt rounds the local position of a mouse event to whole pixels on its way to the widget (and
// picks the widget under the rounded position); the position in the window keeps the fraction.
// An event sent straight to the widget carries its local position there instead, already whole.
QPointF ImageView::ExactPosition(const QMouseEvent& event) const
{
    const QPointF inWindow = mapFrom(window(), event.scenePosition());
    const QPointF rounded = event.position();
    if (std::abs(inWindow.x() - rounded.x()) <= 0.5 && std::abs(inWindow.y() - rounded.y()) <= 0.5)
        return inWindow;
    return rounded;
}

void ImageView::mouseEvent(const QMouseEvent& event, QPoint at)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        emit pressed(event.button(), at);
        break;
    case QEvent::MouseMove:
        emit moved(at);
        break;
    case QEvent::MouseButtonRelease:
        emit released(event.button());
        break;
    default:
        break;
    }
}

// The right or bottom half of the last device pixel column or row rounds past the view, and
// Qt hands such an event to the parent: it still belongs to the view's last pixel.
bool ImageView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const QPointF position = mapFrom(window(), mouse.scenePosition());
        if (rect().contains(PixelAt(position))) {
            mouseEvent(mouse, PixelAt(position, zoom_));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    mouseEvent(*event, PixelAt(ExactPosition(*event), zoom_));
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    mouseEvent(*event, PixelAt(ExactPosition(*event), zoom_));
}

void ImageView::leaveEvent(QEvent*)
{
    emit left();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    mouseEvent(*event, PixelAt(ExactPosition(*event), zoom_));
}

} // namespace velmora
