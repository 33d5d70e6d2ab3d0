#include "processinterruptsystem.h"

#include <utils/processidcheck.h>
#include <utils/winutils.h>

#include <QCoreApplication>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>

#include <sys/types.h>
#endif

namespace Debugger::Internal {

ProcessInterruptSystem::~ProcessInterruptSystem() = default;

namespace {

class HostProcessInterruptSystem final : public ProcessInterruptSystem
{
public:
    void *openProcess(qint64 processId) override;
    QString lastErrorMessage() const override { return m_lastError; }
    bool debugBreakProcess(void *processHandle) override;
    bool isWow64Process(void *processHandle) override;
    void closeProcess(void *processHandle) override;

    QString applicationDirPath() const override
    {
        return QCoreApplication::applicationDirPath();
    }

    int runHelper(const QString &program, const QStringList &arguments) override
    {
        // Forwards the helper's channels to ours and waits without limit.
        return QProcess::execute(program, arguments);
    }

private:
    QString m_lastError;
};

#ifdef Q_OS_WIN

void *HostProcessInterruptSystem::openProcess(qint64 processId)
{
    const DWORD rights = PROCESS_TERMINATE | PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION
            | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_DUP_HANDLE | PROCESS_SET_INFORMATION
            | PROCESS_QUERY_INFORMATION | PROCESS_SUSPEND_RESUME;
    static_assert(rights == 0xE7B, "rights to break into a process");
    // A wider value would be cut down to some other process's id, and the
    // IDE must not break into itself.
    if (!Utils::isSignallableProcessId(processId)) {
        m_lastError = Utils::winErrorMessage(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HANDLE handle = OpenProcess(rights, FALSE, DWORD(processId));
    if (!handle)
        m_lastError = Utils::winErrorMessage(GetLastError());
    return handle;
}

bool HostProcessInterruptSystem::debugBreakProcess(void *processHandle)
{
    if (DebugBreakProcess(processHandle))
        return true;
    m_lastError = Utils::winErrorMessage(GetLastError());
    return false;
}

bool HostProcessInterruptSystem::isWow64Process(void *processHandle)
{
    using IsWow64ProcessFunction = BOOL(WINAPI *)(HANDLE, PBOOL);
    // Looked up at run time: older systems lack it.
    static IsWow64ProcessFunction isWow64 = nullptr;
    if (!isWow64) {
        if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll"))
            isWow64 = reinterpret_cast<IsWow64ProcessFunction>(
                    GetProcAddress(kernel, "IsWow64Process"));
        if (!isWow64) {
            qWarning("Cannot retrieve symbol 'IsWow64Process'.");
            return false;
        }
    }
    BOOL wow64 = FALSE;
    if (!isWow64(processHandle, &wow64)) {
        qWarning("IsWow64Process() failed for %p: %s", processHandle,
                 Utils::winErrorMessage(GetLastError()).toLocal8Bit().constData());
        return false;
    }
    return wow64 != FALSE;
}

void HostProcessInterruptSystem::closeProcess(void *processHandle)
{
    CloseHandle(processHandle);
}

#else

struct UnixProcessHandle
{
    pid_t pid;
};

static QString refusalReason(qint64 processId)
{
    switch (Utils::processIdRefusal(processId)) {
    case Utils::ProcessIdRefusal::None:
        break;
    case Utils::ProcessIdRefusal::NotPositive:
        return QString::fromLatin1("Invalid process id.");
    case Utils::ProcessIdRefusal::OutOfRange:
        return QString::fromLatin1("The process id is out of range.");
    case Utils::ProcessIdRefusal::OwnProcess:
        return QString::fromLatin1("The process is the IDE itself.");
    }
    return QString();
}

void *HostProcessInterruptSystem::openProcess(qint64 processId)
{
    m_lastError = refusalReason(processId);
    if (!m_lastError.isEmpty())
        return nullptr;
    // Signal 0 only asks whether the process exists and may be signalled.
    if (kill(pid_t(processId), 0) != 0) {
        m_lastError = Utils::winErrorMessage(unsigned(errno));
        return nullptr;
    }
    return new UnixProcessHandle{pid_t(processId)};
}

bool HostProcessInterruptSystem::debugBreakProcess(void *processHandle)
{
    if (kill(static_cast<UnixProcessHandle *>(processHandle)->pid, SIGINT) == 0)
        return true;
    m_lastError = Utils::winErrorMessage(unsigned(errno));
    return false;
}

bool HostProcessInterruptSystem::isWow64Process(void *)
{
    return false;
}

void HostProcessInterruptSystem::closeProcess(void *processHandle)
{
    delete static_cast<UnixProcessHandle *>(processHandle);
}

#endif

} // namespace

ProcessInterruptSystem &ProcessInterruptSystem::host()
{
    // Per thread, so that an engine's thread never reads another's last error.
    static thread_local HostProcessInterruptSystem system;
    return system;
}

} // namespace Debugger::Internal
