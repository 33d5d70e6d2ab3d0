/*
 * Decides whether a process id may be signalled, testing sign, range and own id in that order and
 * returning the first reason against it. Whether such a process exists is not looked up.
 */
#include "processidcheck.h"

#include <limits>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <type_traits>

#include <sys/types.h>
#include <unistd.h>
#endif

namespace Utils {

ProcessIdRefusal processIdRefusal(qint64 processId)
{
    if (processId <= 0)
        return ProcessIdRefusal::NotPositive;
#ifdef Q_OS_WIN
    // A wider value would be cut down to some other process's id.
    if (processId > qint64(std::numeric_limits<DWORD>::max()))
        return ProcessIdRefusal::OutOfRange;
    if (DWORD(processId) == GetCurrentProcessId())
        return ProcessIdRefusal::OwnProcess;
#else
    static_assert(std::is_signed<pid_t>::value, "pid_t is signed");
    if (processId > qint64(std::numeric_limits<pid_t>::max()))
        return ProcessIdRefusal::OutOfRange;
    // The range check has to come first: it makes this cast keep the value.
    if (pid_t(processId) == ::getpid())
        return ProcessIdRefusal::OwnProcess;
#endif
    return ProcessIdRefusal::None;
}

bool isSignallableProcessId(qint64 processId)
{
    return processIdRefusal(processId) == ProcessIdRefusal::None;
}

} // namespace Utils
