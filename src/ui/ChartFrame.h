#pragma once

#include "profile/Axis.h"
#include "profile/TrueProfile.h"

#include <QFontMetrics>
#include <QRect>
#include <QSize>

namespace velmora {

// Where a profile chart of a given size puts things: the plot rectangle inside the margins that
// hold the tick labels, unit titles and the figures strip, and the two axes. The distance axis
// runs over exactly 0 .. the line's length; the height axis runs between round values covering
// every height (and the water line, when asked for).
class ChartFrame {
public:
    static constexpr int kFiguresLines = 2;

    ChartFrame(const TrueProfile& profile, QSize size, const QFontMetrics& metrics,
               std::optional<double> water = std::nullopt);

    const QRect& plot() const { return plot_; }
    const Axis& distanceAxis() const { return distance_; }
    const Axis& heightAxis() const { return height_; }
    // Where the figures of a selected stretch are written, under the axis titles.
    const QRect& figuresArea() const { return figures_; }

    // Inline: the profile's path asks for four heights a pixel column.
    double XOf(double distance) const
    {
        return plot_.left() + (distance - distance_.low) / (distance_.high - distance_.low) * plot_.width();
    }
    double YOf(double height) const
    {
        return plot_.top() + (height_.high - height) / (height_.high - height_.low) * plot_.height();
    }
    double DistanceAt(double x) const;

private:
    QRect plot_;
    QRect figures_;
    Axis distance_;
    Axis height_;
};

} // namespace velmora
