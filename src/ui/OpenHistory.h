#pragma once

#include "model/Metres.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace velmora {

// What the open command remembers across runs, kept in the window's settings file: the folder
// of the last file opened or tried, the dialog filter chosen last, and the files opened last;
// likewise the folder the last export went to.
// A settings file that is not a regular file under 1 MiB is neither read nor written: the
// history then starts empty, lasts as long as the window, and one line on standard error says why.
class OpenHistory {
public:
    static constexpr int kRecentFiles = 8;

    OpenHistory();

    // Empty until something is remembered: the dialog then starts as it always did.
    QString folder() const;
    QString filter() const;
    // Absolute paths, most recent first, at most kRecentFiles.
    QStringList recentFiles() const;
    // The folder of the last file written by an export; empty until one is.
    QString exportFolder() const;
    // The window's view as the user left it: zoom 1 to 4 (1 at first), whether the profile chart
    // shows (at first it does), and the window's geometry (empty at first).
    int zoom() const;
    bool chartShown() const;
    QByteArray geometry() const;

    void Tried(const QString& path);
    void Opened(const QString& path);
    void ChoseFilter(const QString& filter);
    void ClearRecentFiles();
    void Exported(const QString& path);
    void SetZoom(int zoom);
    void SetChartShown(bool shown);
    void SetGeometry(const QByteArray& geometry);

    // The scale the user gave for a file without units, remembered by its absolute path, size
    // and modification time: a file changed since has none. None forgets it.
    std::optional<MetresScale> UserScale(const QString& path) const;
    void RememberUserScale(const QString& path, const std::optional<MetresScale>& scale);

private:
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);
    void Remove(const QString& key);

    QString file_;         // the settings file, empty when it is left alone
    QVariantMap inMemory_; // the history while the settings file is left alone
};

} // namespace velmora
