#pragma once

// What the corpus tests share on top of corpusclient.h.

#include "corpusclient.h"

#include <testlib/requiretool.h>

#include <QCoreApplication>
#include <QStandardPaths>

// Skips the calling test, or fails it where tools are required, when the
// compiler or one of the two trees is missing.
#define CORPUS_REQUIRE_TREES() \
    do { \
        QStandardPaths::setTestModeEnabled(true); \
        VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty(), \
                             "g++"); \
        VORTANE_REQUIRE_TOOL( \
            QFileInfo(QLatin1String(CorpusSupport::qtRoot) + "/QtCore/qglobal.h").isFile(), \
            "qtbase5-dev"); \
        VORTANE_REQUIRE_TOOL( \
            QFileInfo(QLatin1String(CorpusSupport::stdRoot) + "/vector").isFile(), \
            "libstdc++-12-dev"); \
    } while (false)

namespace CorpusSupport {

// The driver is built beside the tests.
inline QString driverPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/cppfe-corpus");
}

} // namespace CorpusSupport
