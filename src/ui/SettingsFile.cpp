/*
 * Locates the settings file and decides from its metadata alone whether it may be read, returning
 * the reason as text when it may not.
 */
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

QString KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

QString WhySettingsAreNotRead(const QString& path)
{
    struct stat st {};
    // A missing file is no obstacle, but other failures, such as a folder that may not be
    // searched, are reported in the system's words.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return "it is " + KindOf(st.st_mode);
    // The limit itself is refused: 1048575 bytes pass, 1048576 do not.
    if (st.st_size >= kMostSettingsBytes)
        return QStringLiteral("it holds %1 bytes, 1 MiB or more").arg(qint64(st.st_size));
    return {};
}

} // namespace velmora
