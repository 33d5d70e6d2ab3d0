#pragma once

#include <QFile>
#include <QtGlobal>

#include <cstdio>

namespace TestLib {

// One line of a benchmark's figures against its limit.
inline void reportTime(const char *what, qint64 ms, qint64 limitMs)
{
    std::printf("%-60s %6lld ms  (limit %lld ms)%s\n", what, static_cast<long long>(ms),
                static_cast<long long>(limitMs), ms < limitMs ? "" : "  TOO SLOW");
}

// The peak resident memory of this process so far, or -1.
inline qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace TestLib
