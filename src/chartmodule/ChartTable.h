#pragma once

// What velmora-render and the chart module (velmora-chart.so) hand each other. The module draws
// the Profile chart with Qt, so a run that draws no chart never starts Qt; it is loaded for
// --chart only. Exceptions stay on their side of the module's edge: a call says how it ended.

#include "profile/TrueProfile.h"

#include <optional>
#include <string>

namespace velmora {

struct ChartRequest {
    TrueProfile profile;
    std::optional<double> water;  // the water line's height in the profile's units
    std::optional<double> marker; // the marker's distance along the line
    int width = 0;
    int height = 0;
    bool svg = false;             // SVG, else PNG
};

struct ChartTable {
    int version; // kChartTableVersion of the sources the module was built from
    // The chart as a file's bytes; false with the reason in `error` when it cannot be drawn.
    bool (*encode)(const ChartRequest& request, std::string& bytes, std::string& error);
};

// Raised with every change to this file; a module with another number is refused.
constexpr int kChartTableVersion = 1;

// The module's one exported function: extern "C" const ChartTable* velmora_chart_table().
constexpr const char* kChartTableEntry = "velmora_chart_table";

} // namespace velmora
