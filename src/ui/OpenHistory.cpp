#include "OpenHistory.h"

#include "SettingsFile.h"

#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace velmora {

namespace {

const QString kFolderKey = QStringLiteral("open/folder");
const QString kFilterKey = QStringLiteral("open/filter");
const QString kRecentKey = QStringLiteral("open/recentFiles");
const QString kExportFolderKey = QStringLiteral("export/folder");
const QString kZoomKey = QStringLiteral("view/zoom");
const QString kChartKey = QStringLiteral("view/chart");
const QString kGeometryKey = QStringLiteral("view/geometry");

// One spelling per file, so reopening it moves it up instead of listing it twice.
QString Absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

OpenHistory::OpenHistory()
{
    const QString file = SettingsFilePath();
    const QString why = WhySettingsAreNotRead(file);
    if (why.isEmpty()) {
        file_ = file;
        return;
    }
    const QString line = QStringLiteral("velmora: settings file %1 not read (%2); starting with the defaults and "
                                        "leaving it as it is\n")
                             .arg(file, why);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

QVariant OpenHistory::Value(const QString& key) const
{
    if (file_.isEmpty())
        return inMemory_.value(key);
    return QSettings(file_, QSettings::IniFormat).value(key);
}

void OpenHistory::SetValue(const QString& key, const QVariant& value)
{
    if (file_.isEmpty())
        inMemory_.insert(key, value);
    else
        QSettings(file_, QSettings::IniFormat).setValue(key, value);
}

void OpenHistory::Remove(const QString& key)
{
    if (file_.isEmpty())
        inMemory_.remove(key);
    else
        QSettings(file_, QSettings::IniFormat).remove(key);
}

QString OpenHistory::folder() const
{
    return Value(kFolderKey).toString();
}

QString OpenHistory::filter() const
{
    return Value(kFilterKey).toString();
}

QStringList OpenHistory::recentFiles() const
{
    return Value(kRecentKey).toStringList().mid(0, kRecentFiles);
}

QString OpenHistory::exportFolder() const
{
    return Value(kExportFolderKey).toString();
}

int OpenHistory::zoom() const
{
    const int zoom = Value(kZoomKey).toInt();
    return zoom >= 1 && zoom <= 4 ? zoom : 1;
}

bool OpenHistory::chartShown() const
{
    return Value(kChartKey).toString() != QStringLiteral("false");
}

QByteArray OpenHistory::geometry() const
{
    return Value(kGeometryKey).toByteArray();
}

void OpenHistory::SetZoom(int zoom)
{
    SetValue(kZoomKey, zoom);
}

void OpenHistory::SetChartShown(bool shown)
{
    SetValue(kChartKey, shown ? QStringLiteral("true") : QStringLiteral("false"));
}

void OpenHistory::SetGeometry(const QByteArray& geometry)
{
    SetValue(kGeometryKey, geometry);
}

void OpenHistory::Exported(const QString& path)
{
    SetValue(kExportFolderKey, QFileInfo(Absolute(path)).path());
}

void OpenHistory::Tried(const QString& path)
{
    SetValue(kFolderKey, QFileInfo(Absolute(path)).path());
}

void OpenHistory::Opened(const QString& path)
{
    QStringList files = recentFiles();
    const QString file = Absolute(path);
    files.removeAll(file);
    files.prepend(file);
    SetValue(kRecentKey, files.mid(0, kRecentFiles));
}

void OpenHistory::ChoseFilter(const QString& filter)
{
    SetValue(kFilterKey, filter);
}

void OpenHistory::ClearRecentFiles()
{
    Remove(kRecentKey);
}

} // namespace velmora
