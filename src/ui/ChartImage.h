#pragma once

#include "ChartPainter.h"

#include <QFont>
#include <QSize>

#include <string>

namespace velmora {

// The chart as a picture file's bytes for `path`: SVG when its name ends in ".svg" (any case),
// PNG otherwise. Drawn as the window draws it at that size, without a pointer.
std::string EncodeChart(const ChartScene& scene, const ChartOverlay& overlay, const QSize& size, const QFont& font,
                        const std::string& path);

} // namespace velmora
