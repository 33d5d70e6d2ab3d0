#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {
class DebuggerEngine;

// The first number of the debugger's version text, 0 when it is not one.
int lldbMajorVersion(const QString &versionText);
// True for the bridge engine; forced is FORCE_LLDBENGINE's value.
bool useLldbBridgeEngine(const QString &versionText, const QByteArray &forced);

// One of the two LLDB engines, by FORCE_LLDBENGINE and the debugger's major version.
DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
