#include "windebuginterface.h"

#include <QCoreApplication>

namespace ProjectExplorer {
namespace Internal {

static WinDebugInterface *m_instance = nullptr;

WinDebugInterface::WinDebugInterface(QObject *parent)
    : QThread(parent), m_ownPid(QCoreApplication::applicationPid())
{
    m_instance = this;
    setObjectName(QLatin1String("WinDebugInterfaceThread"));
    setUpGuiWake();
}

WinDebugInterface::~WinDebugInterface()
{
    // Never destroyed while the thread runs: wake it from its wait and from a
    // hand-over the GUI thread can no longer take, then wait for it.
    m_destroying = true;
    {
        std::lock_guard<std::mutex> locker(m_handOverLock);
    }
    m_handOverDone.notify_all();
    stop();
    wait();
    {
        // The thread's last step holds this lock: its writes are ours now.
        std::lock_guard<std::mutex> locker(m_wakeLock);
    }
    tearDownGuiWake();
    if (m_instance == this)
        m_instance = nullptr;
}

WinDebugInterface *WinDebugInterface::instance()
{
    return m_instance;
}

bool WinDebugInterface::stop()
{
    std::lock_guard<std::mutex> locker(m_wakeLock);
#ifdef Q_OS_WIN
    if (!m_waitHandles[1])
        return false;
#else
    if (!m_dataReady)
        return false;
#endif
    // One wake-up only: a second one would be taken for a writer's message.
    if (!m_terminate.exchange(true))
        wakeForTerminate();
    return true;
}

void WinDebugInterface::run()
{
    if (!runLoop())
        emit cannotRetrieveDebugOutput();
    std::lock_guard<std::mutex> locker(m_wakeLock);
    closeChannel();
    m_terminate = false;
}

void WinDebugInterface::addMessage(qint64 pid, const QString &text)
{
    if (pid == m_ownPid)
        return;
    m_pending[pid].append(text);
}

void WinDebugInterface::handOver()
{
    for (auto it = m_pending.cbegin(); it != m_pending.cend() && !m_destroying; ++it) {
        std::unique_lock<std::mutex> locker(m_handOverLock);
        m_handOverPid = it.key();
        m_handOverText = it.value();
        m_handOverWaiting = true;
        wakeGuiThread();
        m_handOverDone.wait(locker, [this] { return !m_handOverWaiting || m_destroying; });
    }
    m_pending.clear();
    m_sinceHandOver.restart();
}

void WinDebugInterface::deliver()
{
    qint64 pid;
    QString text;
    {
        std::lock_guard<std::mutex> locker(m_handOverLock);
        if (!m_handOverWaiting)
            return;
        pid = m_handOverPid;
        text = m_handOverText;
        m_handOverText.clear();
    }
    emit debugOutput(pid, text);
    {
        std::lock_guard<std::mutex> locker(m_handOverLock);
        m_handOverWaiting = false;
    }
    m_handOverDone.notify_all();
}

} // namespace Internal
} // namespace ProjectExplorer
