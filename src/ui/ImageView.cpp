#include "ImageView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace velmora {

QImage ToQImage(const Image& image)
{
    QImage out(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Our pixels are blue, green, red, spare in memory: Qt's RGB32 on a little-endian
        // machine, once the spare byte is forced opaque.
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        std::memcpy(row, image.scanLine(y), std::size_t(image.width()) * Image::kBytesPerPixel);
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

ImageView::ImageView(const Image& image, QWidget* parent)
    : QWidget(parent), image_(image)
{
    setFixedSize(image.width(), image.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button belongs to the drag: no context menu takes it away.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ImageView::paintEvent(QPaintEvent* event)
{
    emit painting();
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), ToQImage(image_), event->rect());
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button(), event->position().toPoint());
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(event->position().toPoint());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(event->button());
}

} // namespace velmora
