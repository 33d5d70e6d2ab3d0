#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

// Reads the system's debug-output channel while programs run and hands each
// sender's text to the GUI thread. One instance; the channel has one reader.
class WinDebugInterface : public QThread
{
    Q_OBJECT

public:
    explicit WinDebugInterface(QObject *parent = nullptr);
    ~WinDebugInterface() override;

    static WinDebugInterface *instance();

    // Asks the loop to end; false when it does not run.
    bool stop();

signals:
    // Emitted on the GUI thread; the capture thread waits until it was delivered.
    void debugOutput(qint64 pid, const QString &message);
    void cannotRetrieveDebugOutput();

private:
    void run() override;
    bool runLoop();
    void closeChannel();
    void wakeForTerminate();
    void addMessage(qint64 pid, const QString &text);
    void handOver();
    // The GUI thread's side of a hand-over.
    void setUpGuiWake();
    void tearDownGuiWake();
    void wakeGuiThread();
    void deliver();

    qint64 m_ownPid;
    QMap<qint64, QString> m_pending;
    QElapsedTimer m_sinceHandOver;
    std::atomic_bool m_terminate{false};
    std::atomic_bool m_destroying{false};
    // Standard locks rather than Qt's, so that the thread sanitizer sees them.
    std::mutex m_handOverLock;
    std::condition_variable m_handOverDone;
    bool m_handOverWaiting = false;
    qint64 m_handOverPid = 0;
    QString m_handOverText;
    // Guards the wake-up object against the capture thread closing it.
    std::mutex m_wakeLock;
#ifdef Q_OS_WIN
    void *m_waitHandles[2] = {nullptr, nullptr};
    void *m_bufferReadyEvent = nullptr;
    void *m_sharedFile = nullptr;
    void *m_sharedMem = nullptr;
#else
    void *m_dataReady = nullptr;
    void *m_bufferReady = nullptr;
    int m_sharedFd = -1;
    void *m_sharedMem = nullptr;
    int m_lockFd = -1;
    int m_guiWakePipe[2] = {-1, -1};
    QSocketNotifier *m_guiWakeNotifier = nullptr;
#endif
};

#ifndef Q_OS_WIN
// The per-user name of one channel object: "buffer", "buffer-ready" or "data-ready".
QByteArray debugChannelName(const char *role);
#endif

// Writes one message to the channel as a program would; false when no reader
// serves it or it stays busy for `timeoutMs`.
bool writeDebugOutput(const QByteArray &message, quint32 pid, int timeoutMs = 5000);

} // namespace Internal
} // namespace ProjectExplorer
