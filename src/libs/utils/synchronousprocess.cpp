#include "synchronousprocess.h"

#include <QProcess>

namespace Utils {

namespace {
const int stopWaitMs = 300;

bool waitForEnd(QProcess &process)
{
    // waitForFinished() is false for a process that had already ended.
    return process.waitForFinished(stopWaitMs) || process.state() == QProcess::NotRunning;
}
} // namespace

bool SynchronousProcess::stopProcess(QProcess &process)
{
    if (process.state() != QProcess::Running)
        return true;
    process.terminate();
    if (waitForEnd(process))
        return true;
    process.kill();
    return waitForEnd(process);
}

QString SynchronousProcess::unifyLineEnds(const QString &text)
{
    QString ret = text;
    ret.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return ret;
}

} // namespace Utils
