#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace TestLib {

// Sets the file's modification time a day back, in whole seconds, so that
// whether it was written again shows in its time; returns that time, or an
// invalid one when it cannot be set.
inline QDateTime backdateFile(const QString &path)
{
    const QDateTime aged
            = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 86400);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(aged, QFileDevice::FileModificationTime)) {
        return QDateTime();
    }
    return aged;
}

} // namespace TestLib
