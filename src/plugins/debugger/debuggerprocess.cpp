#include "debuggerprocess.h"

#include <utils/hostosinfo.h>

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Debugger::Internal {

// A traced process names its tracer in "TracerPid:"; 0 means none.
static bool isTracedOnLinux(qint64 pid)
{
    QFile status(QString::fromLatin1("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("TracerPid:"))
            return line.mid(int(qstrlen("TracerPid:"))).trimmed().toLongLong() != 0;
    }
    return false;
}

bool isProcessUnderDebugger(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (Utils::HostOsInfo::isWindowsHost()) {
#ifdef Q_OS_WIN
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(pid));
        if (!process)
            return false;
        BOOL present = FALSE;
        const bool ok = CheckRemoteDebuggerPresent(process, &present);
        CloseHandle(process);
        return ok && present;
#else
        return false;
#endif
    }
    return isTracedOnLinux(pid);
}

} // namespace Debugger::Internal
