/*
 * Turns file names into text fit for captions and menus.
 */
#include "ShownNames.h"

#include "model/ShownText.h"

#include <QFile>
#include <QFontMetrics>

namespace velmora {

QString ShownName(const QString& name)
{
    return QFile::decodeName(QByteArray::fromStdString(EscapeControls(QFile::encodeName(name).toStdString())));
}

int RecentItemWidth(const QFontMetrics& metrics)
{
    return 80 * metrics.averageCharWidth();
}

QString MenuPath(const QString& path, const QFontMetrics& metrics, int width)
{
    // Ampersands are doubled after eliding, so the cut cannot split a pair and leave a single one
    // marking a shortcut.
    return metrics.elidedText(ShownName(path), Qt::ElideMiddle, width).replace(u'&', QStringLiteral("&&"));
}

} // namespace velmora
