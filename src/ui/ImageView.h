#pragma once

#include "QtImage.h"
#include "model/Image.h"

#include <QImage>
#include <QWidget>

namespace velmora {

// A drawing area that copies a finished image onto the screen, each pixel a block of zoom x zoom
// (1:1 at zoom 1, never smoothed), and forwards the mouse in the image's pixels; its paint does
// nothing else.
// The image belongs to the owner and must outlive the view. The view keeps the image converted
// for Qt and converts it again only after the owner says it changed: a repaint of an unchanged
// image only copies.
class ImageView : public QWidget {
    Q_OBJECT
public:
    ImageView(const Image& image, QWidget* parent = nullptr);

    // The image changed: convert it at the next paint, and schedule one.
    void imageChanged();

    // Shows each pixel as a block of zoom x zoom (1 to 4); the view takes the size that needs.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    // The view's point at the centre of an image pixel's block.
    QPoint pixelCentre(QPoint pixel) const;

signals:
    void pressed(Qt::MouseButton button, QPoint at);
    void moved(QPoint at);
    void released(Qt::MouseButton button);
    void left(); // the pointer left the view

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF ExactPosition(const QMouseEvent& event) const;
    void mouseEvent(const QMouseEvent& event, QPoint at);

    void ConvertChangedRows();

    const Image& image_;
    QImage shown_;      // image_ as Qt shows it, as of the last conversion
    bool stale_ = true; // image_ may have changed since
    int zoom_ = 1;
};

// The pixel of a drawing area that contains a mouse position (rounded down, never to nearest),
// the area showing each pixel as a block of zoom x zoom.
QPoint PixelAt(QPointF position, int zoom = 1);

} // namespace velmora
