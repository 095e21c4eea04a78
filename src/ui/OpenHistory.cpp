#include "OpenHistory.h"

#include <QFileInfo>
#include <QSettings>

namespace velmora {

namespace {

constexpr char kFolderKey[] = "open/folder";
constexpr char kFilterKey[] = "open/filter";
constexpr char kRecentKey[] = "open/recentFiles";

// One spelling per file, so reopening it moves it up instead of listing it twice.
QString Absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString OpenHistory::folder() const
{
    return QSettings().value(kFolderKey).toString();
}

QString OpenHistory::filter() const
{
    return QSettings().value(kFilterKey).toString();
}

QStringList OpenHistory::recentFiles() const
{
    return QSettings().value(kRecentKey).toStringList().mid(0, kRecentFiles);
}

void OpenHistory::Tried(const QString& path)
{
    QSettings().setValue(kFolderKey, QFileInfo(Absolute(path)).path());
}

void OpenHistory::Opened(const QString& path)
{
    QStringList files = recentFiles();
    const QString file = Absolute(path);
    files.removeAll(file);
    files.prepend(file);
    QSettings().setValue(kRecentKey, files.mid(0, kRecentFiles));
}

void OpenHistory::ChoseFilter(const QString& filter)
{
    QSettings().setValue(kFilterKey, filter);
}

void OpenHistory::ClearRecentFiles()
{
    QSettings().remove(kRecentKey);
}

} // namespace velmora
