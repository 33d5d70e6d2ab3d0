#pragma once

#include <QFile>

namespace SharedTools {

// A file with an inter-process lock: any number of read locks or one write
// lock, taken with or without waiting. Two objects of one process on the same
// path exclude each other just as two processes do.
class QtLockedFile : public QFile
{
public:
    enum LockMode { NoLock = 0, ReadLock, WriteLock };

    QtLockedFile();
    explicit QtLockedFile(const QString &name);
    ~QtLockedFile() override;

#ifndef Q_OS_WIN
    // Never follows a symbolic link at the path, so a planted link cannot
    // make the lock create or truncate another file.
    bool open(OpenMode mode) override;
#endif

    // True when this object holds a lock of the mode afterwards.
    bool lock(LockMode mode, bool block = true);
    // True when this object holds no lock afterwards. Releasing closes the
    // file and removes it from the disk when no one else holds it.
    bool unlock();
    bool isLocked() const;

private:
    bool releaseForModeChange();
    // The platform's part: take or give back the lock itself.
    bool takeLock(LockMode mode, bool block);
    bool releaseLock();

#ifdef Q_OS_WIN
    Qt::HANDLE m_semaphore = nullptr;
    Qt::HANDLE m_mutex = nullptr;
#else
    bool holdsFileAtPath() const;

    // QFile forgets the name of a file it opened from a descriptor.
    QString m_path;
#endif
    LockMode m_lockMode = NoLock;
};

} // namespace SharedTools
