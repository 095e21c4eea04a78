/*
 * Builds the filter entries and suggested names for the file dialogs and runs the dialogs
 * themselves. The entries are plain text that is read back later: FilterSuffix finds a suffix in
 * the same "(*.ext" form that OpenFilters and ImageFilters write, so the two must change together.
 * Both dialog functions return an empty string when the user cancels.
 */
#include "SaveDialogs.h"

#include "MainForm.h"
#include "export/FileOutput.h"
#include "session/MapFileKinds.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

namespace {

// The extensions tif and tiff become "*.tif *.tiff", the space-separated form Qt expects between
// the parentheses.
QString Patterns(const std::vector<std::string>& extensions)
{
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return patterns.join(u' ');
}

} // namespace

QStringList OpenFilters()
{
    const std::vector<MapFileKind> kinds = MapFileKinds();
    std::vector<std::string> every;
    // The empty first entry holds the place of "All height maps", whose patterns are complete only
    // after the loop.
    QStringList filters{QString()};
    for (const MapFileKind& kind : kinds) {
        every.insert(every.end(), kind.extensions.begin(), kind.extensions.end());
        filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(kind.name), Patterns(kind.extensions));
    }
    filters.front() = QStringLiteral("All height maps (%1)").arg(Patterns(every));
    // "All Files" matches every name, with or without a dot, as "*.*" does on Windows.
    filters << QStringLiteral("All Files (*)");
    return filters;
}

QStringList ImageFilters()
{
    QStringList filters;
    for (const std::string& format : ImageWriterFormats()) {
        const QString suffix = QString::fromStdString(format);
        filters << QStringLiteral("%1 images (*.%2)").arg(suffix.toUpper(), suffix);
    }
    return filters;
}

QString FilterSuffix(const QString& filter)
{
    // The capture stops at a space, a closing parenthesis or a star: "(*.tif *.tiff)" gives "tif",
    // while "(*)" does not match and gives an empty string.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([^ )*]+)"));
    return firstPattern.match(filter).captured(1);
}

QString SuggestedSavePath(const QString& folder, const QString& mapPath, const QString& what)
{
    const QFileInfo map(mapPath);
    const QString start = !folder.isEmpty() ? folder : !mapPath.isEmpty() ? map.absolutePath() : QDir::currentPath();
    // completeBaseName drops only the last suffix, so alps.v2.ter suggests alps.v2-profile.csv.
    const QString name = mapPath.isEmpty() ? what : map.completeBaseName() + u'-' + what;
    return QDir(start).filePath(name);
}

QString ShowOpenDialog(QWidget* parent, const QString& folder, QString& filter)
{
    // filter goes in as the entry to preselect and comes back as the one the user chose.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Elevation Map"), folder,
                                        OpenFilters().join(QStringLiteral(";;")), &filter);
}

// Qt's dialog adds the default suffix before it asks about an existing file, so the file it
// asks about is the one written.
QString ShowSaveDialog(QWidget* parent, const QString& title, const QString& filter, const QString& name)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    const QStringList filters = dialog.nameFilters();
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    dialog.setDefaultSuffix(FilterSuffix(filters.value(0)));
    // Keeps the added suffix in step when the user switches to another entry.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterSuffix(chosen)); });
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace velmora
