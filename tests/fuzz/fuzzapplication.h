#pragma once

// The application object the Qt-side fuzz targets run under, made once per
// process, with Qt's messages silenced unless VORTANE_FUZZ_VERBOSE is set.

#include <QCoreApplication>

// Fontconfig's caches live until the process ends; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace FuzzSupport {

inline void silentHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("VORTANE_FUZZ_VERBOSE"))
        qInstallMessageHandler(silentHandler);
    new QCoreApplication(argc, argv);
}

} // namespace FuzzSupport
