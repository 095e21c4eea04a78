#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What the open command remembers across runs, kept in the application's settings: the folder
// of the last file opened or tried, the dialog filter chosen last, and the files opened last.
class OpenHistory {
public:
    static constexpr int kRecentFiles = 8;

    // Empty until something is remembered: the dialog then starts as it always did.
    QString folder() const;
    QString filter() const;
    // Absolute paths, most recent first, at most kRecentFiles.
    QStringList recentFiles() const;

    void Tried(const QString& path);
    void Opened(const QString& path);
    void ChoseFilter(const QString& filter);
    void ClearRecentFiles();
};

} // namespace velmora
