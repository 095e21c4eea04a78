#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The open dialog's entries: "All height maps (...)" with every extension a reader is chosen
// by, then each kind of file on its own, then "All Files (*)".
QStringList OpenFilters();

// The image formats the writer has, PNG first: "PNG images (*.png)", "BMP images (*.bmp)", ...
QStringList ImageFilters();

// The suffix a filter entry adds to a name that has none: "csv" for "CSV files (*.csv)", the
// first of several; empty for an entry of any name.
QString FilterSuffix(const QString& filter);

// Where a save dialog starts and what it suggests: `folder` (else the map's folder, else the
// working folder) and "<map name>-<what>", e.g. alps-profile.csv for alps.ter; plain <what>
// while no map is open.
QString SuggestedSavePath(const QString& folder, const QString& mapPath, const QString& what);

} // namespace velmora
