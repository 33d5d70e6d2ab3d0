// The debug-output channel of this system: POSIX shared memory and two named
// semaphores per user, with the same roles and layout as the Windows channel.
// Ownership is an flock in the user's runtime folder, so objects left behind
// by a crashed reader (nobody holds the lock) are recreated.

#include "windebuginterface.h"

#include <utils/fileutils.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProjectExplorer {
namespace Internal {

using Utils::FileUtils;

const int BUFFER_SIZE = 4096;
const int TEXT_SIZE = BUFFER_SIZE - 4;
const int BATCH_MS = 60;

QByteArray debugChannelName(const char *role)
{
    // The runtime folder's hash keeps users with a folder of their own apart.
    const QByteArray folder = FileUtils::privateRuntimeFolder().toUtf8();
    const QByteArray folderHash =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(8);
    return "/vortane-dbwin-" + QByteArray::number(uint(getuid())) + '-' + folderHash + '-'
           + role;
}

static sem_t *createSemaphore(const char *role)
{
    sem_t *sem = sem_open(debugChannelName(role).constData(), O_CREAT | O_EXCL, 0600, 0);
    return sem == SEM_FAILED ? nullptr : sem;
}

static bool waitSemaphore(sem_t *sem, int timeoutMs)
{
    if (timeoutMs < 0) {
        while (sem_wait(sem) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(sem, &deadline) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool WinDebugInterface::runLoop()
{
    // A lock in a folder that others may enter could be claimed by them first.
    const QString folder = FileUtils::privateRuntimeFolder();
    if (folder.isEmpty())
        return false;
    const QByteArray lockPath = QFile::encodeName(folder + "/vortane-dbwin.lock");
    m_lockFd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0 || flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return false;

    // We own the channel: whatever exists is a crashed reader's.
    for (const char *role : {"data-ready", "buffer-ready"})
        sem_unlink(debugChannelName(role).constData());
    shm_unlink(debugChannelName("buffer").constData());

    sem_t *dataReady = createSemaphore("data-ready");
    {
        std::lock_guard<std::mutex> locker(m_wakeLock);
        m_dataReady = dataReady;
    }
    if (!m_dataReady)
        return false;
    if (m_destroying) // too late for stop() to wake us
        return true;
    sem_t *bufferReady = createSemaphore("buffer-ready");
    m_bufferReady = bufferReady;
    if (!bufferReady)
        return false;
    m_sharedFd = shm_open(debugChannelName("buffer").constData(), O_RDWR | O_CREAT | O_EXCL,
                          0600);
    if (m_sharedFd < 0 || ftruncate(m_sharedFd, BUFFER_SIZE) != 0)
        return false;
    void *mem = mmap(nullptr, BUFFER_SIZE, PROT_READ, MAP_SHARED, m_sharedFd, 0);
    if (mem == MAP_FAILED)
        return false;
    m_sharedMem = mem;
    const auto buffer = static_cast<const char *>(mem);

    sem_post(bufferReady);
    m_sinceHandOver.start();
    m_pending.clear();
    while (true) {
        const int timeout = m_pending.isEmpty()
                                ? -1
                                : qMax(1, BATCH_MS - int(m_sinceHandOver.elapsed()));
        bool gotData = waitSemaphore(dataReady, timeout);
        if (m_terminate) {
            // The wake-up shares the semaphore: a second post is a writer's message.
            if (sem_trywait(dataReady) != 0)
                break;
            gotData = true;
        }
        if (!gotData) {
            if (errno != ETIMEDOUT)
                break;
            handOver();
            sem_post(bufferReady);
            continue;
        }
        const qint64 pid = qFromLittleEndian<quint32>(buffer);
        const char *text = buffer + 4;
        addMessage(pid, QString::fromLocal8Bit(text, int(strnlen(text, TEXT_SIZE))));
        if (m_terminate)
            break;
        if (m_sinceHandOver.elapsed() >= BATCH_MS)
            handOver();
        sem_post(bufferReady);
    }
    handOver();
    return true;
}

void WinDebugInterface::setUpGuiWake()
{
    if (pipe2(m_guiWakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_guiWakeNotifier = new QSocketNotifier(m_guiWakePipe[0], QSocketNotifier::Read, this);
    connect(m_guiWakeNotifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        while (read(m_guiWakePipe[0], buffer, sizeof buffer) > 0) {
        }
        deliver();
    });
}

void WinDebugInterface::tearDownGuiWake()
{
    delete m_guiWakeNotifier;
    m_guiWakeNotifier = nullptr;
    for (int &fd : m_guiWakePipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void WinDebugInterface::wakeGuiThread()
{
    const char byte = 1;
    if (write(m_guiWakePipe[1], &byte, 1) < 0) {
        // Full means a wake-up is pending anyway.
    }
}

void WinDebugInterface::wakeForTerminate()
{
    sem_post(static_cast<sem_t *>(m_dataReady));
}

void WinDebugInterface::closeChannel()
{
    if (m_sharedMem) {
        munmap(m_sharedMem, BUFFER_SIZE);
        m_sharedMem = nullptr;
    }
    if (m_sharedFd >= 0) {
        close(m_sharedFd);
        shm_unlink(debugChannelName("buffer").constData());
        m_sharedFd = -1;
    }
    if (m_dataReady) {
        sem_close(static_cast<sem_t *>(m_dataReady));
        sem_unlink(debugChannelName("data-ready").constData());
        m_dataReady = nullptr;
    }
    if (m_bufferReady) {
        sem_close(static_cast<sem_t *>(m_bufferReady));
        sem_unlink(debugChannelName("buffer-ready").constData());
        m_bufferReady = nullptr;
    }
    if (m_lockFd >= 0) {
        close(m_lockFd); // Releases the flock last, after the objects are gone.
        m_lockFd = -1;
    }
}

bool writeDebugOutput(const QByteArray &message, quint32 pid, int timeoutMs)
{
    sem_t *bufferReady = sem_open(debugChannelName("buffer-ready").constData(), 0);
    if (bufferReady == SEM_FAILED)
        return false;
    sem_t *dataReady = sem_open(debugChannelName("data-ready").constData(), 0);
    if (dataReady == SEM_FAILED) {
        sem_close(bufferReady);
        return false;
    }
    bool ok = false;
    const int fd = shm_open(debugChannelName("buffer").constData(), O_RDWR, 0);
    // A shorter object under the name (not the reader's) would fault on the write.
    struct stat info;
    const bool fits = fd >= 0 && fstat(fd, &info) == 0 && info.st_size >= BUFFER_SIZE;
    void *mem = !fits ? MAP_FAILED
                      : mmap(nullptr, BUFFER_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem != MAP_FAILED) {
        if (waitSemaphore(bufferReady, timeoutMs)) {
            auto buffer = static_cast<char *>(mem);
            qToLittleEndian<quint32>(pid, buffer);
            const int size = qMin(message.size(), TEXT_SIZE - 1);
            memcpy(buffer + 4, message.constData(), size_t(size));
            buffer[4 + size] = 0;
            sem_post(dataReady);
            ok = true;
        }
        munmap(mem, BUFFER_SIZE);
    }
    if (fd >= 0)
        close(fd);
    sem_close(dataReady);
    sem_close(bufferReady);
    return ok;
}

} // namespace Internal
} // namespace ProjectExplorer
