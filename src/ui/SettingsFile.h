#pragma once

#include <QString>

namespace velmora {

// The window's settings file: <configuration folder>/<organisation>/<application>.conf, the
// configuration folder being $XDG_CONFIG_HOME or ~/.config.
QString SettingsFilePath();

// The largest settings file that is read; anything larger is not ours to spend time on.
constexpr qint64 kMostSettingsBytes = 1024 * 1024;

// Why the settings file at `path` is not to be read, or empty when it may be: when it is a regular
// file under 1 MiB, or not there yet. Looks without opening it, so a named pipe cannot block.
QString WhySettingsAreNotRead(const QString& path);

} // namespace velmora
