/*
 * Builds the settings path and checks what lies there with stat() alone, which opens nothing, so a
 * FIFO cannot block the check.
 */
#include "settingsfile.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace SettingsFile {

QString pathOf(const QString &organization, const QString &application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + organization + QLatin1Char('/') + application +
           QStringLiteral(".conf");
}

bool isUsable(const QString &organization, const QString &application)
{
    struct stat status;
    // A dangling link also gives ENOENT and passes; an error other than the two below, such as
    // EACCES, makes the file unusable.
    if (::stat(QFile::encodeName(pathOf(organization, application)).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(status.st_mode);
}

} // namespace SettingsFile
