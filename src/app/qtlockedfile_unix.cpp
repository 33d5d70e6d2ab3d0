#include "qtlockedfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Locks belong to the open file description, not to the process: classic
// fcntl locks would let two objects of one process share a write lock, and
// closing any descriptor of the file would drop them all.
#if defined(F_OFD_SETLK)
#define QTLOCKEDFILE_STEP "fcntl"
#else
#define QTLOCKEDFILE_STEP "flock"
#endif

namespace SharedTools {

namespace {

enum class LockRequest { Shared, Exclusive };

bool applyLock(int fd, LockRequest request, bool block)
{
    int result;
#if defined(F_OFD_SETLK)
    struct flock lock = {};
    lock.l_type = request == LockRequest::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET; // l_start and l_len 0: the whole file
    do {
        result = ::fcntl(fd, block ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result == -1 && errno == EINTR);
#else
    const int operation = (request == LockRequest::Shared ? LOCK_SH : LOCK_EX)
            | (block ? 0 : LOCK_NB);
    do {
        result = ::flock(fd, operation);
    } while (result == -1 && errno == EINTR);
#endif
    return result == 0;
}

bool isContention(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EACCES;
}

} // namespace

bool QtLockedFile::open(OpenMode mode)
{
    if (isOpen()) {
        qWarning("QtLockedFile::open(): file is already open");
        return false;
    }
    if (!fileName().isEmpty())
        m_path = fileName();

    int flags = O_CLOEXEC | O_NOFOLLOW;
    if ((mode & ReadWrite) == ReadWrite)
        flags |= O_RDWR;
    else if (mode & WriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if ((mode & WriteOnly) && !(mode & ExistingOnly))
        flags |= O_CREAT;
    if (mode & NewOnly)
        flags |= O_CREAT | O_EXCL;
    if (mode & Truncate)
        flags |= O_TRUNC;
    if (mode & Append)
        flags |= O_APPEND;

    int fd;
    do {
        fd = ::open(QFile::encodeName(m_path).constData(), flags, 0600);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    if (!QFile::open(fd, mode, AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// Whether the path still names the file this object has open: an unlocking
// holder removes the file, and whoever waited on the old one must not take
// the lock of a file that no longer counts.
bool QtLockedFile::holdsFileAtPath() const
{
    struct stat opened;
    struct stat atPath;
    if (::fstat(handle(), &opened) != 0
            || ::lstat(QFile::encodeName(m_path).constData(), &atPath) != 0) {
        return false;
    }
    return opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

bool QtLockedFile::takeLock(LockMode mode, bool block)
{
    const OpenMode openedAs = openMode();
    const LockRequest request = mode == ReadLock ? LockRequest::Shared : LockRequest::Exclusive;
    for (;;) {
        if (!applyLock(handle(), request, block)) {
            const int error = errno;
            if (!isContention(error))
                qWarning("QtLockedFile::lock(): " QTLOCKEDFILE_STEP ": %s",
                         qPrintable(qt_error_string(error)));
            return false;
        }
        if (holdsFileAtPath())
            return true;
        close();
        if (!open(openedAs)) {
            qWarning("QtLockedFile::lock(): cannot reopen the file: %s",
                     qPrintable(errorString()));
            return false;
        }
    }
}

bool QtLockedFile::releaseLock()
{
    // Only a sole holder removes the file. A reader finds out by trying for
    // the write lock without waiting, which fails while others read.
    const bool sole = m_lockMode == WriteLock
            || applyLock(handle(), LockRequest::Exclusive, false);
    if (sole && holdsFileAtPath())
        ::unlink(QFile::encodeName(m_path).constData());
    close(); // closing the only descriptor releases the lock
    return true;
}

QtLockedFile::~QtLockedFile()
{
    if (isOpen())
        unlock();
}

} // namespace SharedTools
