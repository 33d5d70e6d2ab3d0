#pragma once

#include "utils_global.h"

#include <QtGlobal>

namespace Utils {

// Why a process id read from text or handed over by a peer must not be
// signalled. kill() takes 0 and negative ids as process groups (-1: every
// process of the user), and a value wider than pid_t wraps into one.
enum class ProcessIdRefusal {
    None,
    NotPositive,
    OutOfRange,
    OwnProcess
};

ORBELIN_UTILS_EXPORT ProcessIdRefusal processIdRefusal(qint64 processId);
// True when a signal sent to the id reaches that one process, and not the IDE.
ORBELIN_UTILS_EXPORT bool isSignallableProcessId(qint64 processId);

} // namespace Utils
