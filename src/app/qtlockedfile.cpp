#include "qtlockedfile.h"

namespace SharedTools {

QtLockedFile::QtLockedFile() = default;

QtLockedFile::QtLockedFile(const QString &name)
    : QFile(name)
#ifndef Q_OS_WIN
    , m_path(name)
#endif
{
}

bool QtLockedFile::lock(LockMode mode, bool block)
{
    if (!isOpen()) {
        qWarning("QtLockedFile::lock(): file is not opened");
        return false;
    }
    if (mode == NoLock)
        return unlock();
    if (mode == m_lockMode)
        return true;
    if (m_lockMode != NoLock && !releaseForModeChange())
        return false;
    if (!takeLock(mode, block))
        return false;
    m_lockMode = mode;
    return true;
}

bool QtLockedFile::unlock()
{
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (!isLocked())
        return true;
    if (!releaseLock())
        return false;
    m_lockMode = NoLock;
    return true;
}

bool QtLockedFile::isLocked() const
{
    return m_lockMode != NoLock;
}

// Releasing closes the file, so a lock of the other mode needs it open again;
// locking a closed file could never be released.
bool QtLockedFile::releaseForModeChange()
{
    const OpenMode mode = openMode();
    if (!unlock())
        return false;
    if (isOpen() || open(mode))
        return true;
    qWarning("QtLockedFile::lock(): cannot reopen the file: %s", qPrintable(errorString()));
    return false;
}

} // namespace SharedTools
