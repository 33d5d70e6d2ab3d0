#include "procinterrupt.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <type_traits>

#include <sys/types.h>
#include <unistd.h>

namespace Debugger::Internal {

QString msgCannotInterrupt(qint64 processId, const QString &reason)
{
    return QString::fromLatin1("Cannot interrupt process %1: %2").arg(processId).arg(reason);
}

bool isWow64Process(void *)
{
    return false;
}

// kill() treats 0 and negative values as process groups, and a value that does
// not fit pid_t would wrap into one; neither may reach it, nor our own pid.
static QString refusalReason(qint64 processId)
{
    static_assert(std::is_signed<pid_t>::value, "pid_t is signed");
    if (processId <= 0)
        return QString::fromLatin1("Invalid process id.");
    if (processId > qint64(std::numeric_limits<pid_t>::max()))
        return QString::fromLatin1("The process id is out of range.");
    if (pid_t(processId) == getpid())
        return QString::fromLatin1("The process is the IDE itself.");
    return QString();
}

bool interruptProcess(qint64 processId, DebuggerEngineType engineType, QString *errorMessage,
                      bool engineIs64Bit)
{
    Q_UNUSED(engineType)
    Q_UNUSED(engineIs64Bit)
    QString reason = refusalReason(processId);
    if (reason.isEmpty()) {
        if (kill(pid_t(processId), SIGINT) == 0)
            return true;
        reason = QString::fromLocal8Bit(strerror(errno));
    }
    if (errorMessage)
        *errorMessage = msgCannotInterrupt(processId, reason);
    return false;
}

} // namespace Debugger::Internal
