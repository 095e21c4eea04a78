/*
 * Divides a chart's area into the plot, the label margins and the figures strip, and scales both
 * axes to fit. The order matters: font height fixes the plot height, that decides how many height
 * ticks are asked for, their widest label sets the left margin, and only then is the plot width
 * known for the distance axis.
 */
#include "ChartFrame.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kGap = 6;                  // between labels and the plot
constexpr int kRightMargin = 24;         // room for half of the last distance label
constexpr int kPixelsPerDistanceTick = 90;
constexpr int kPixelsPerHeightTick = 40;

} // namespace

ChartFrame::ChartFrame(const TrueProfile& profile, QSize size, const QFontMetrics& metrics,
                       std::optional<double> water)
{
    const int line = metrics.height();
    const int top = line + kGap;                             // the height unit's title
    const int bottom = 2 * line + kGap + kFiguresLines * line + kGap; // labels, title, figures
    const int plotHeight = std::max(1, size.height() - top - bottom);

    bool any = false;
    double low = 0, high = 0;
    for (const ProfilePoint& p : profile.points) {
        if (p.gap)
            continue;
        low = any ? std::min(low, p.height) : p.height;
        high = any ? std::max(high, p.height) : p.height;
        any = true;
    }
    // Water widens the range only when some point has a height; otherwise the axis is built for 0
    // to 1.
    if (water && any) {
        low = std::min(low, *water);
        high = std::max(high, *water);
    }
    height_ = any ? MakeAxis(low, high, std::max(1, plotHeight / kPixelsPerHeightTick)) : MakeAxis(0, 1, 1);

    int labelWidth = 0;
    for (double t : height_.Ticks())
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdString(height_.Label(t))));
    const int left = labelWidth + 2 * kGap;
    const int plotWidth = std::max(1, size.width() - left - kRightMargin);
    plot_ = QRect(left, top, plotWidth, plotHeight);
    figures_ = QRect(kGap, size.height() - kFiguresLines * line - kGap / 2, std::max(1, size.width() - 2 * kGap),
                     kFiguresLines * line);

    const double length = profile.length();
    distance_ = MakeAxis(0, length > 0 ? length : 1, std::max(1, plotWidth / kPixelsPerDistanceTick));
    // The line fills the width; ticks stay on round distances within it.
    distance_.low = 0;
    // A line of zero length gets 1, so XOf never divides by zero.
    distance_.high = length > 0 ? length : 1;
}

double ChartFrame::DistanceAt(double x) const
{
    const double d = distance_.low + (x - plot_.left()) / plot_.width() * (distance_.high - distance_.low);
    // Positions in the margins give the nearest end: with the plot at 50, 500 wide, and a length
    // of 1000, x = 20 gives -60, returned as 0.
    return std::clamp(d, distance_.low, distance_.high);
}

} // namespace velmora
