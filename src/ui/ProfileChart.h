#pragma once

#include "ChartPainter.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

class QAction;
class QMenu;

namespace velmora {

// The "Profile" panel: the full-resolution profile with axes, the water and marker lines, a
// cross-hair readout under the pointer, a stretch selected by a drag with its figures, and a
// right-button menu. It only shows what it is given; the window feeds it and acts on its signals.
class ProfileChart : public QWidget {
    Q_OBJECT
public:
    explicit ProfileChart(QWidget* parent = nullptr);

    void setScene(const ChartScene& scene) { setScene(scene.profile, scene.water, scene.marker); }
    // The same, copied into the chart's own profile: a drag step reuses its memory.
    void setScene(const TrueProfile& profile, std::optional<double> water, std::optional<double> marker);
    const ChartScene& scene() const { return scene_; }
    void setWater(std::optional<double> water);
    void setMarker(std::optional<double> distance);

    // The selected stretch as two distances (from <= to), none while nothing is selected.
    std::optional<std::pair<double, double>> selection() const;
    void clearSelection();
    // The figures written under the chart ("" while nothing is selected), and as "key: value"
    // lines for the clipboard (those of the whole line while nothing is selected).
    QString figures() const { return overlay_.figures; }
    QString figuresText() const;
    std::optional<std::size_t> pointer() const { return overlay_.pointer; }

    // The chart as it looks now at `size` without a pointer.
    QImage Render(QSize size) const;
    // The chart as it looks now, without a pointer, as the bytes of an SVG file when `path`
    // ends in ".svg", else of a PNG file.
    std::string EncodeImage(const std::string& path) const;

    // The copy items put the CSV and figuresText() on the clipboard; the save items are the
    // owner's to connect, as it owns the save dialog.
    QMenu* menu() const { return menu_; }
    QAction* copyDataAction() const { return actCopyData_; }
    QAction* copyFiguresAction() const { return actCopyFigures_; }
    QAction* saveDataAction() const { return actSaveData_; }
    QAction* saveImageAction() const { return actSaveImage_; }

    QSize sizeHint() const override { return {686, 260}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

signals:
    // A click on the plot at this distance along the line.
    void clicked(double distance);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Select(double from, double to);
    double DistanceAt(double x) const;
    bool InPlot(QPointF at) const;

    ChartScene scene_;
    ChartOverlay overlay_;
    std::optional<QPointF> pressAt_;
    double pressDistance_ = 0;
    bool dragging_ = false;

    QMenu* menu_ = nullptr;
    QAction* actCopyData_ = nullptr;
    QAction* actCopyFigures_ = nullptr;
    QAction* actSaveData_ = nullptr;
    QAction* actSaveImage_ = nullptr;
};

} // namespace velmora
