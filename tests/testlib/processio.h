#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace TestLib {

// The bytes this process has read so far, through any file; -1 where the
// system does not tell.
inline qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

} // namespace TestLib
