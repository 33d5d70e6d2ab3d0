/*
 * Kills or interrupts local processes, given by pid or by executable path, and reports the outcome
 * as one text. The public methods clear m_errorMessage, run the silent worker for each matching
 * process and then emit finished() with whatever the workers appended; an empty text means that no
 * failure was recorded. The workers exist twice, built on process handles on Windows and on
 * signals elsewhere, and both check the pid before the system call. All calls share
 * m_errorMessage, so clearing it first keeps one call's failures out of the next.
 */
#include "desktopprocesssignaloperation.h"

#include "deviceprocesslist.h"

#include <projectexplorer/projectexplorerconstants.h>
#include <utils/processidcheck.h>

#ifdef Q_OS_WIN
#include <utils/winutils.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace ProjectExplorer {

DesktopProcessSignalOperation::DesktopProcessSignalOperation() = default;

// Several processes can run the same executable, so the whole list is walked and one failure does
// not stop the rest. If no path matches, finished() carries an empty text, just as after success.
void DesktopProcessSignalOperation::killProcess(const QString &filePath)
{
    m_errorMessage.clear();
    for (const DeviceProcessItem &process : DeviceProcessList::localProcesses()) {
        if (process.exe == filePath)
            killProcessSilently(process.pid);
    }
    emit finished(m_errorMessage);
}

void DesktopProcessSignalOperation::killProcess(qint64 pid)
{
    m_errorMessage.clear();
    killProcessSilently(pid);
    emit finished(m_errorMessage);
}

void DesktopProcessSignalOperation::interruptProcess(const QString &filePath)
{
    m_errorMessage.clear();
    for (const DeviceProcessItem &process : DeviceProcessList::localProcesses()) {
        if (process.exe == filePath)
            interruptProcessSilently(process.pid);
    }
    emit finished(m_errorMessage);
}

void DesktopProcessSignalOperation::interruptProcess(qint64 pid)
{
    m_errorMessage.clear();
    interruptProcessSilently(pid);
    emit finished(m_errorMessage);
}

void DesktopProcessSignalOperation::appendMsgCannotKill(qint64 pid, const QString &why)
{
    // Puts the newline between messages and not before the first: failures for pids 12 and 15 give
    // two lines, each ending in a space.
    if (!m_errorMessage.isEmpty())
        m_errorMessage += QChar::fromLatin1('\n');
    m_errorMessage += tr("Cannot kill process with pid %1: %2").arg(pid).arg(why);
    m_errorMessage += QLatin1Char(' ');
}

void DesktopProcessSignalOperation::appendMsgCannotInterrupt(qint64 pid, const QString &why)
{
    if (!m_errorMessage.isEmpty())
        m_errorMessage += QChar::fromLatin1('\n');
    m_errorMessage += tr("Cannot interrupt process with pid %1: %2").arg(pid).arg(why);
    m_errorMessage += QLatin1Char(' ');
}

#ifdef Q_OS_WIN

// One mask serves both workers: TerminateProcess needs PROCESS_TERMINATE, while DebugBreakProcess
// starts a thread in the target and so needs PROCESS_CREATE_THREAD. OpenProcess fails if any one
// of these rights is refused.
static const DWORD rights = PROCESS_QUERY_INFORMATION | PROCESS_SET_INFORMATION
        | PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ
        | PROCESS_DUP_HANDLE | PROCESS_TERMINATE | PROCESS_CREATE_THREAD | PROCESS_SUSPEND_RESUME;

// A wider id would be cut down to another process's, and a path may name
// the IDE's own program.
void DesktopProcessSignalOperation::killProcessSilently(qint64 pid)
{
    if (!Utils::isSignallableProcessId(pid)) {
        appendMsgCannotKill(pid, tr("Cannot open process."));
        return;
    }
    const HANDLE handle = OpenProcess(rights, FALSE, DWORD(pid));
    if (handle == NULL) {
        appendMsgCannotKill(pid, tr("Cannot open process."));
        return;
    }
    if (!TerminateProcess(handle, UINT(-1)))
        appendMsgCannotKill(pid, Utils::winErrorMessage(GetLastError()));
    // Reached on success and failure alike, and only after GetLastError() has been read, since a
    // later API call may overwrite that value.
    CloseHandle(handle);
}

void DesktopProcessSignalOperation::interruptProcessSilently(qint64 pid)
{
    enum SpecialInterrupt { NoSpecialInterrupt, Win32Interrupt, Win64Interrupt };

    if (!Utils::isSignallableProcessId(pid)) {
        appendMsgCannotInterrupt(pid, tr("Cannot open process."));
        return;
    }

    bool is64BitSystem = Utils::winIs64BitSystem();
    SpecialInterrupt si = NoSpecialInterrupt;
    // A helper program is chosen only on 64-bit Windows when the debugger and the IDE differ in
    // bitness. With a 64-bit IDE and a 32-bit debugger, si becomes Win32Interrupt; with both
    // 64-bit it stays NoSpecialInterrupt and the break is made directly.
    if (is64BitSystem) {
        const bool debuggerIs64Bit = !m_debuggerCommand.isEmpty()
                && Utils::winIs64BitBinary(m_debuggerCommand);
        const bool selfIs64Bit = Utils::winIs64BitBinary(qApp->applicationFilePath());
        if (debuggerIs64Bit != selfIs64Bit)
            si = debuggerIs64Bit ? Win64Interrupt : Win32Interrupt;
    }

    // Opened even when a helper will do the work, so a process that cannot be opened is reported
    // before any helper is started.
    const HANDLE handle = OpenProcess(rights, FALSE, DWORD(pid));
    if (handle == NULL) {
        appendMsgCannotInterrupt(pid, tr("Cannot open process: %1")
                                 .arg(Utils::winErrorMessage(GetLastError())));
        return;
    }
    if (si == NoSpecialInterrupt) {
        if (!DebugBreakProcess(handle)) {
            appendMsgCannotInterrupt(pid, tr("DebugBreakProcess failed:") + QLatin1Char(' ')
                                     + Utils::winErrorMessage(GetLastError()));
        }
    } else {
        const QString executable = QDir::toNativeSeparators(
                    QCoreApplication::applicationDirPath()
                    + (si == Win32Interrupt ? QLatin1String("/win32interrupt.exe")
                                            : QLatin1String("/win64interrupt.exe")));
        if (!QFileInfo::exists(executable)) {
            appendMsgCannotInterrupt(pid, tr("%1 does not exist. If you built Vortane "
                                             "yourself, check out %2.")
                                     .arg(executable, QLatin1String(
                                              Constants::WIN_INTERRUPT_PROGRAMS_URL)));
        }
        // QProcess::execute() blocks until the helper ends. It returns -2 if the helper could not
        // be started and -1 if it crashed, so a crash lands in the default branch together with
        // the nonzero exit codes.
        switch (QProcess::execute(executable, QStringList(QString::number(pid)))) {
        case -2:
            appendMsgCannotInterrupt(pid, tr("Cannot start %1. Check src\\tools\\win64interrupt\\"
                                             "win64interrupt for more information.")
                                     .arg(executable));
            break;
        case 0:
            break;
        default:
            appendMsgCannotInterrupt(pid, executable + QLatin1Char(' ')
                                     + tr("could not break the process."));
            break;
        }
    }
    CloseHandle(handle);
}

#else

// kill(0) would reach the IDE's own process group, kill(-1) every process of
// the user, and 4294967295 wraps to -1; a path may name the IDE's own program.
void DesktopProcessSignalOperation::killProcessSilently(qint64 pid)
{
    if (!Utils::isSignallableProcessId(pid)) {
        appendMsgCannotKill(pid, tr("Cannot open process."));
        return;
    }
    if (::kill(pid_t(pid), SIGKILL) == 0)
        return;
    // Copied at once, because the calls that build the message may change errno.
    const int err = errno;
    if (err == ESRCH || err == EPERM)
        appendMsgCannotKill(pid, tr("Cannot open process."));
    else
        appendMsgCannotKill(pid, qt_error_string(err));
}

void DesktopProcessSignalOperation::interruptProcessSilently(qint64 pid)
{
    if (!Utils::isSignallableProcessId(pid)) {
        appendMsgCannotInterrupt(pid, tr("Cannot open process."));
        return;
    }
    // A result of 0 only says that the signal was sent; the target may handle or ignore SIGINT and
    // go on running.
    if (::kill(pid_t(pid), SIGINT) != 0)
        appendMsgCannotInterrupt(pid, tr("Cannot open process: %1").arg(qt_error_string(errno)));
}

#endif

} // namespace ProjectExplorer
