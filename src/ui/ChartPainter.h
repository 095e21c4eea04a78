#pragma once

#include "profile/TrueProfile.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>

class QPainter;
class QSize;

namespace velmora {

// What a profile chart shows: the profile, the water level as a height in the chart's units and
// the marker as a distance along the line.
struct ChartScene {
    TrueProfile profile;
    std::optional<double> water;
    std::optional<double> marker;
};

// What only the interactive chart adds: the point under the pointer, a selected stretch (two
// distances, either order) and the figures text written under the chart.
struct ChartOverlay {
    std::optional<std::size_t> pointer;
    std::optional<std::pair<double, double>> selection;
    QString figures;
};

// Draws the whole chart on a size x size area: background, light grid, axes with round tick
// labels and the units named, the water and marker lines, the profile (each pixel column from
// its lowest to its highest point, gaps left open), then the overlay.
void PaintChart(QPainter& painter, const QSize& size, const ChartScene& scene, const ChartOverlay& overlay = {});

// The readout under the pointer: distance, height and grade of point i.
QString PointReadout(const TrueProfile& profile, std::size_t i);

// The figures of a stretch on two lines, as written under the chart.
QString FiguresSummary(const TrueProfile& profile, double from, double to);

} // namespace velmora
