// The system's debug-output channel: the named shared memory "DBWIN_BUFFER"
// and the named events "DBWIN_BUFFER_READY" and "DBWIN_DATA_READY".

#include "windebuginterface.h"

#include <windows.h>

namespace ProjectExplorer {
namespace Internal {

const int BATCH_MS = 60;
const int TEXT_SIZE = 4092;

bool WinDebugInterface::runLoop()
{
    HANDLE terminate = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    {
        std::lock_guard<std::mutex> locker(m_wakeLock);
        m_waitHandles[1] = terminate;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    if (m_destroying) // too late for stop() to wake us
        return true;
    m_waitHandles[0] = CreateEvent(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    if (!m_waitHandles[1] || !m_waitHandles[0] || GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    m_bufferReadyEvent = CreateEvent(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    if (!m_bufferReadyEvent || GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    m_sharedFile = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                     L"DBWIN_BUFFER");
    if (!m_sharedFile || GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    m_sharedMem = MapViewOfFile(m_sharedFile, FILE_MAP_READ, 0, 0, 0);
    if (!m_sharedMem)
        return false;

    const auto processId = static_cast<const DWORD *>(m_sharedMem);
    const char *message = reinterpret_cast<const char *>(processId + 1);

    SetEvent(m_bufferReadyEvent);
    m_sinceHandOver.start();
    m_pending.clear();
    while (true) {
        const DWORD timeout = m_pending.isEmpty()
                                  ? INFINITE
                                  : DWORD(qMax(1, BATCH_MS - int(m_sinceHandOver.elapsed())));
        const DWORD ret = WaitForMultipleObjects(2, m_waitHandles, FALSE, timeout);
        if (ret == WAIT_FAILED || ret == WAIT_OBJECT_0 + 1)
            break;
        if (ret == WAIT_TIMEOUT) {
            handOver();
            SetEvent(m_bufferReadyEvent);
            continue;
        }
        if (ret != WAIT_OBJECT_0)
            continue;
        addMessage(qint64(*processId),
                   QString::fromLocal8Bit(message, int(strnlen(message, TEXT_SIZE))));
        if (m_sinceHandOver.elapsed() >= BATCH_MS)
            handOver();
        SetEvent(m_bufferReadyEvent);
    }
    handOver();
    return true;
}

void WinDebugInterface::setUpGuiWake()
{
}

void WinDebugInterface::tearDownGuiWake()
{
}

void WinDebugInterface::wakeGuiThread()
{
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void WinDebugInterface::wakeForTerminate()
{
    SetEvent(m_waitHandles[1]);
}

void WinDebugInterface::closeChannel()
{
    if (m_sharedMem) {
        UnmapViewOfFile(m_sharedMem);
        m_sharedMem = nullptr;
    }
    for (void **handle : {&m_sharedFile, &m_waitHandles[1], &m_waitHandles[0],
                          &m_bufferReadyEvent}) {
        if (*handle) {
            CloseHandle(*handle);
            *handle = nullptr;
        }
    }
}

bool writeDebugOutput(const QByteArray &message, quint32, int)
{
    // The system's own writer attributes the message to this process.
    OutputDebugStringA(message.constData());
    return true;
}

} // namespace Internal
} // namespace ProjectExplorer
