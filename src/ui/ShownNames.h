#pragma once

#include <QString>

class QFontMetrics;

namespace velmora {

// A file name or path as the window shows it: control characters escaped as velmora-render
// prints them ("\n", "\t", "\r", "\xHH"), so a name cannot break a caption or a menu item.
QString ShownName(const QString& name);

// The widest an item of Open Recent grows, in the menu's font.
int RecentItemWidth(const QFontMetrics& metrics);

// A path for a menu item: escaped, elided in the middle to `width` pixels (the start of the
// path and the file name stay), ampersands doubled so they show as typed.
QString MenuPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace velmora
