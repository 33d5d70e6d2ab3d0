/*
 * Serves the atomic save on Unix through umask, fsync and rename.
 */
#include "savefile_p.h"

#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Utils::Internal {

QFile::Permissions fileCreationMask()
{
    // umask() can only be read by setting it; this runs once at start-up.
    const mode_t mask = ::umask(0);
    ::umask(mask);

    static const struct {
        mode_t bit;
        QFile::Permissions permissions;
    } bits[] = {
        {S_IRUSR, QFile::ReadOwner | QFile::ReadUser},
        {S_IWUSR, QFile::WriteOwner | QFile::WriteUser},
        {S_IXUSR, QFile::ExeOwner | QFile::ExeUser},
        {S_IRGRP, QFile::ReadGroup},
        {S_IWGRP, QFile::WriteGroup},
        {S_IXGRP, QFile::ExeGroup},
        {S_IROTH, QFile::ReadOther},
        {S_IWOTH, QFile::WriteOther},
        {S_IXOTH, QFile::ExeOther},
    };
    QFile::Permissions result;
    // A bit set in the mask withholds a permission, so a mask of 022 gives WriteGroup and
    // WriteOther.
    for (const auto &b : bits) {
        if (mask & b.bit)
            result |= b.permissions;
    }
    return result;
}

void flushToStorage(QFile &file)
{
    ::fsync(file.handle());
}

bool replaceFile(const QString &source, const QString &target)
{
    // rename() replaces an existing target in one step but fails across file systems, so both
    // names must lie on the same one.
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

} // namespace Utils::Internal
