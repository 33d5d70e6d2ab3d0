#include "qtlockedfile.h"

#include <QFileInfo>

#include <qt_windows.h>

// The lock lives in two named kernel objects derived from the file's path:
// a read lock holds one count of the semaphore, a write lock all of them, and
// the mutex keeps two writers from each collecting part of the counts.

namespace SharedTools {

namespace {

const int semaphoreCount = 100;

QByteArray errorText(DWORD code)
{
    char *buffer = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                           | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    QString text = QString::fromLocal8Bit(buffer);
    LocalFree(buffer);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.toLatin1();
}

QString kernelObjectName(const QFile &file, const char *kind)
{
    return QLatin1String("QtLockedFile ") + QLatin1String(kind) + QLatin1Char(' ')
            + QFileInfo(file).absoluteFilePath().toLower();
}

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

void giveBack(Qt::HANDLE semaphore, int count)
{
    if (count > 0 && !ReleaseSemaphore(semaphore, count, nullptr))
        qWarning("QtLockedFile::unlock(): ReleaseSemaphore: %s",
                 errorText(GetLastError()).constData());
}

} // namespace

bool QtLockedFile::takeLock(LockMode mode, bool block)
{
    if (!m_semaphore) {
        const QString name = kernelObjectName(*this, "semaphore");
        m_semaphore = CreateSemaphoreW(nullptr, semaphoreCount, semaphoreCount, wide(name));
        if (!m_semaphore) {
            qWarning("QtLockedFile::lock(): CreateSemaphore: %s",
                     errorText(GetLastError()).constData());
            return false;
        }
    }

    const DWORD waitTime = block ? INFINITE : 0;
    int counts = 1;
    bool mutexHeld = false;
    if (mode == WriteLock) {
        counts = semaphoreCount;
        if (!m_mutex) {
            const QString name = kernelObjectName(*this, "mutex");
            m_mutex = CreateMutexW(nullptr, FALSE, wide(name));
            if (!m_mutex) {
                qWarning("QtLockedFile::lock(): CreateMutex: %s",
                         errorText(GetLastError()).constData());
                return false;
            }
        }
        const DWORD result = WaitForSingleObject(m_mutex, waitTime);
        if (result == WAIT_TIMEOUT)
            return false;
        if (result == WAIT_FAILED) {
            qWarning("QtLockedFile::lock(): WaitForSingleObject (mutex): %s",
                     errorText(GetLastError()).constData());
            return false;
        }
        // Also when abandoned by a process that ended: the mutex is ours now.
        mutexHeld = true;
    }

    bool taken = true;
    for (int count = 0; count < counts; ++count) {
        const DWORD result = WaitForSingleObject(m_semaphore, waitTime);
        if (result == WAIT_OBJECT_0)
            continue;
        const DWORD error = GetLastError();
        giveBack(m_semaphore, count);
        if (result != WAIT_TIMEOUT)
            qWarning("QtLockedFile::lock(): WaitForSingleObject (semaphore): %s",
                     errorText(error).constData());
        taken = false;
        break;
    }
    if (mutexHeld)
        ReleaseMutex(m_mutex);
    return taken;
}

bool QtLockedFile::releaseLock()
{
    const LONG counts = m_lockMode == ReadLock ? 1 : semaphoreCount;
    if (!ReleaseSemaphore(m_semaphore, counts, nullptr)) {
        qWarning("QtLockedFile::unlock(): ReleaseSemaphore: %s",
                 errorText(GetLastError()).constData());
        return false;
    }
    // Every release removes the file; the next user creates it again.
    close();
    remove();
    return true;
}

QtLockedFile::~QtLockedFile()
{
    if (isOpen())
        unlock();
    if (m_mutex) {
        if (!CloseHandle(m_mutex))
            qWarning("QtLockedFile::~QtLockedFile(): CloseHandle (mutex): %s",
                     errorText(GetLastError()).constData());
        m_mutex = nullptr;
    }
    if (m_semaphore) {
        if (!CloseHandle(m_semaphore))
            qWarning("QtLockedFile::~QtLockedFile(): CloseHandle (semaphore): %s",
                     errorText(GetLastError()).constData());
        m_semaphore = nullptr;
    }
}

} // namespace SharedTools
