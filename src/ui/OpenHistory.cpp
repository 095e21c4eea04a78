/*
 * Keeps what the user last chose (folders, filter, recent files, view settings, a scale per map
 * file) as key and value pairs that outlive a run when a settings file is in use. The constructor
 * decides once where they live: in the INI file, or in memory for this run if that file is not to
 * be read. Getters and setters go through Value, SetValue and Remove, which make that choice by
 * whether file_ is empty. Values read back are checked or capped where a bad one would matter,
 * since the file may hold anything.
 */
#include "OpenHistory.h"

#include "SettingsFile.h"

#include <QCryptographicHash>
#include <QDateTime>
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

// One key per file: a path may hold any character, a settings key not.
QString ScaleKey(const QString& absolute)
{
    // The digest only names the entry; hashing another way would orphan every scale already
    // stored.
    return QStringLiteral("scales/")
           + QString::fromLatin1(QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What identifies the file as it is now: its path, size and modification time.
QStringList FileStamp(const QFileInfo& file)
{
    // Kept as text so that it compares equal to the string list read back from the settings.
    return {file.absoluteFilePath(), QString::number(file.size()),
            QString::number(file.lastModified().toMSecsSinceEpoch())};
}

QString Exact(long double v)
{
    // 17 significant digits bring any double back unchanged; what a long double holds beyond a
    // double is dropped.
    return QString::number(double(v), 'g', 17);
}

} // namespace

std::optional<MetresScale> OpenHistory::UserScale(const QString& path) const
{
    const QFileInfo file(path);
    const QStringList stored = Value(ScaleKey(file.absoluteFilePath())).toStringList();
    const QStringList stamp = FileStamp(file);
    // The size test comes first: a missing key gives an empty list, and the indexes up to 5 below
    // need all six entries. A file saved again with a new size or time no longer matches, so its
    // old scale is not applied.
    if (stored.size() != 6 || stored.mid(0, 3) != stamp)
        return std::nullopt;
    return UserMetres(stored[3].toDouble(), stored[4].toDouble(), stored[5].toDouble());
}

void OpenHistory::RememberUserScale(const QString& path, const std::optional<MetresScale>& scale)
{
    const QFileInfo file(path);
    if (!scale) {
        Remove(ScaleKey(file.absoluteFilePath()));
        return;
    }
    // Three stamp entries, then spacing, per unit and offset: UserScale reads them back by
    // position, so both must change together.
    SetValue(ScaleKey(file.absoluteFilePath()),
             FileStamp(file) + QStringList{Exact(scale->spacingX), Exact(scale->perUnit), Exact(scale->offset)});
}

OpenHistory::OpenHistory()
{
    const QString file = SettingsFilePath();
    const QString why = WhySettingsAreNotRead(file);
    if (why.isEmpty()) {
        file_ = file;
        return;
    }
    // file_ stays empty from here on, so nothing this class stores reaches the unread file.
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
    // The temporary QSettings writes its change out when it is destroyed at the end of the
    // statement.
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
    // A missing or unreadable value converts to 0 and so gives 1, as does a 7.
    return zoom >= 1 && zoom <= 4 ? zoom : 1;
}

bool OpenHistory::chartShown() const
{
    // Compared as text, so a missing key means shown.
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
    // Removed before it is put in front: with A, B, C listed, opening C gives C, A, B.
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
