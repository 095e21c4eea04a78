#include "ThinTrackBar.h"

namespace velmora {

ThinTrackBar::ThinTrackBar(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setTickPosition(QSlider::NoTicks);
    setTickInterval(1);
    setSingleStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, &ThinTrackBar::scrolled);
    // The end of a drag is a notification of its own: a delayed action keyed to the last
    // notification must count from the release, not from the last move.
    connect(this, &QSlider::sliderReleased, this, &ThinTrackBar::scrolled);
}

} // namespace velmora
