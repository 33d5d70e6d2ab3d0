/*
 * Supplies the Unix side of two platform hooks: path spelling, which is returned unchanged, and
 * the search for a folder closed to other users. The search tries the environment first, then a
 * per-user folder in the temporary directory, and its result is kept for the life of the process.
 */
#include "fileutils.h"
#include "fileutils_p.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Utils::Internal {

// The file systems of Unix hosts store names as they were given.
QString normalizedPathName(const QString &name)
{
    return name;
}

} // namespace Utils::Internal

namespace Utils {

// Uses lstat() so that a symbolic link fails the directory test instead of being followed. Any
// group or other bit disqualifies the folder: 0700 passes, while 0750 leaves 050 under the mask.
static bool isPrivateFolder(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
            && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

static QString findPrivateRuntimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.startsWith('/') && isPrivateFolder(xdg))
        return QDir::cleanPath(QFile::decodeName(xdg));

    // The user id in the name keeps users who share one temporary directory apart.
    const QString fallback = QDir::tempPath() + QLatin1String("/qtsingleapplication-")
            + QString::number(::geteuid());
    const QByteArray path = QFile::encodeName(fallback);
    // A folder left by an earlier run is expected, so EEXIST is no failure here; its type, owner
    // and mode are checked next.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("QtSingleApplication: cannot create %s: %s", path.constData(),
                 qPrintable(qt_error_string(errno)));
        return QString();
    }
    if (isPrivateFolder(path))
        return fallback;
    // Our own folder is tightened; anyone else's is refused.
    struct stat status;
    if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
            && status.st_uid == ::geteuid() && ::chmod(path.constData(), 0700) == 0) {
        return fallback;
    }
    qWarning("QtSingleApplication: %s is not a folder of this user only", path.constData());
    return QString();
}

QString FileUtils::privateRuntimeFolder()
{
    // The static runs the search, with its warnings, on the first call only; later changes to the
    // environment have no effect.
    static const QString folder = findPrivateRuntimeFolder();
    return folder;
}

} // namespace Utils
