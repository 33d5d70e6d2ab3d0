#include "savefile.h"
#include "savefile_p.h"

#include "fileutils.h"
#include "hostosinfo.h"
#include "orbassert.h"

#include <QFileInfo>

#include <cerrno>

namespace Utils {

// Until the mask is read at start-up, Unix hosts keep new files from being
// writable by others.
QFile::Permissions SaveFile::m_umask = HostOsInfo::isWindowsHost()
        ? QFile::Permissions() : QFile::Permissions(QFile::WriteGroup | QFile::WriteOther);

SaveFile::SaveFile(const QString &filename, SymLinks links)
    : m_finalFileName(filename), m_links(links)
{
}

SaveFile::~SaveFile()
{
    ORB_CHECK(m_finalized);
    if (!m_finalized)
        rollback();
}

bool SaveFile::open(OpenMode flags)
{
    ORB_ASSERT(!m_finalFileName.isEmpty() && fileName().isEmpty(), return false);

    if (m_links == SymLinks::Refuse && QFileInfo(m_finalFileName).isSymLink()) {
        setErrorString(tr("It is a symbolic link, which is not written through."));
        return false;
    }

    // The temporary file goes beside the file that a link points to, so that
    // the final rename stays on one file system and the link stays in place.
    m_realTarget = m_links == SymLinks::Refuse
            ? m_finalFileName
            : FileUtils::resolveSymlinks(FileName::fromString(m_finalFileName)).toString();
    if (m_realTarget.isEmpty()) {
        setErrorString(qt_error_string(ELOOP));
        return false;
    }

    // The rename would put a file where a device, pipe or folder stood.
    const QFileInfo realInfo(m_realTarget);
    if (realInfo.exists() && !realInfo.isFile()) {
        setErrorString(tr("It is not a regular file, which is not replaced."));
        return false;
    }

    QFile target(m_realTarget);
    const bool targetExists = realInfo.exists();
    // Only proves that the target may be replaced; it is not changed.
    if (targetExists && !target.open(QIODevice::ReadWrite)) {
        setErrorString(target.errorString());
        return false;
    }
    target.close();

    setAutoRemove(false);
    setFileTemplate(m_realTarget);
    if (!QTemporaryFile::open(flags))
        return false;

    m_finalized = false;

    if (targetExists) {
        setPermissions(target.permissions());
    } else {
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        setPermissions(all & ~m_umask);
    }
    return true;
}

bool SaveFile::rollback()
{
    m_finalized = true;
    return remove();
}

bool SaveFile::commit()
{
    ORB_ASSERT(!m_finalized, return false);
    m_finalized = true;

    if (!flush()) {
        remove();
        return false;
    }
    Internal::flushToStorage(*this);
    close();
    if (error() != NoError) {
        remove();
        return false;
    }

    // One rename replaces the target: it is never missing, and no backup
    // name is used that could hold a file of the user's.
    if (!Internal::replaceFile(fileName(), m_realTarget)) {
        remove();
        return false;
    }
    return true;
}

void SaveFile::initializeUmask()
{
    m_umask = Internal::fileCreationMask();
}

} // namespace Utils
