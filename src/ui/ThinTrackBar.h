#pragma once

#include <QSlider>

namespace velmora {

// A slider drawn as a thin channel without ticks or a selection range. It reports every
// scroll notification through scrolled(): each change of position (by the user or by code)
// and the release of the thumb even when the position did not change.
class ThinTrackBar : public QSlider {
    Q_OBJECT
public:
    ThinTrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void scrolled();
};

} // namespace velmora
