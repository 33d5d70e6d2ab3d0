#pragma once

#include "utils_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QProcess;
QT_END_NAMESPACE

namespace Utils {

class ORBELIN_UTILS_EXPORT SynchronousProcess
{
public:
    // Terminates a running process, kills it when it has not ended within
    // 300 ms and waits another 300 ms; true when it is not running afterwards.
    static bool stopProcess(QProcess &process);
    static QString unifyLineEnds(const QString &text);
};

} // namespace Utils
