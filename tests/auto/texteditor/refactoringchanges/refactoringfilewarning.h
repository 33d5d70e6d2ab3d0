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
    if (kind != HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(
            failed + TestLib::hostileFileRefusal(kind, fileName, limit)));
    }
}

} // namespace TestLib
