#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace TestLib {

// Attaches a writer to the FIFO unless released within a long while, so that
// a reader blocked in open() comes back and fails its test instead of
// hanging it. The writer is read-write: that open never waits itself.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &fifo)
        : m_fifo(QFile::encodeName(fifo))
        , m_thread([this] { watch(); })
    {}
    ~FifoWatchdog()
    {
        release();
        m_thread.join();
    }

    void release()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        if (m_changed.wait_for(locker, std::chrono::seconds(30), [this] { return m_released; }))
            return;
        const int fd = ::open(m_fifo.constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) {
            if (::write(fd, "x", 1) != 1)
                qWarning("Cannot write to the FIFO");
            ::close(fd);
        }
    }

    const QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace TestLib
