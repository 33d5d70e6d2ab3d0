#pragma once

#include <QString>
#include <QtTest>

namespace TestLib {

// scripts/run-tests.sh sets VORTANE_REQUIRE_TOOLS: there a missing tool that
// the set-up installs is a broken set-up, not a reason to skip.
inline bool toolsRequired()
{
    return !qEnvironmentVariableIsEmpty("VORTANE_REQUIRE_TOOLS");
}

inline QByteArray missingToolMessage(const char *tool)
{
    QString message = QString::fromLatin1("%1 is not installed").arg(QLatin1String(tool));
    if (toolsRequired())
        message += QLatin1String(" (VORTANE_REQUIRE_TOOLS is set)");
    return message.toUtf8();
}

} // namespace TestLib

// Skips the test when `available` is false, or fails it when tools are
// required; `tool` names what is missing.
#define VORTANE_REQUIRE_TOOL(available, tool) \
    do { \
        if (!(available)) { \
            if (TestLib::toolsRequired()) \
                QFAIL(TestLib::missingToolMessage(tool).constData()); \
            QSKIP(TestLib::missingToolMessage(tool).constData()); \
        } \
    } while (false)
