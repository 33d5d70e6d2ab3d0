#pragma once

#include <testlib/hostilefiles.h>

#include <QString>
#include <QTest>

namespace TestLib {

// Expects the warning a refactoring file gives when it refuses to read one of
// the hostile files; one that grows may be read up to the limit, and says
// nothing then.
inline void expectRefusedRead(HostileFile kind, const QString &fileName, qint64 limit)
{
    const QString failed = QString("Could not read %1. Error: ").arg(fileName);
    if (kind == HostileFile::Sparse) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(
            failed + QString("Cannot read %1: it is larger than %2 bytes").arg(fileName).arg(limit)));
    } else if (kind != HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(
            failed + QString("Cannot open %1 for reading: it is not a regular file").arg(fileName)));
    }
}

} // namespace TestLib
