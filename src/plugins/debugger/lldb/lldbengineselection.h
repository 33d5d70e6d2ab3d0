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

// The folder that holds LLDB's Python module "lldb/__init__.py" for the
// executable: what "lldb -P" prints when the module is there (some builds
// print a folder that does not exist), else the dist-packages folder of the
// installation the executable belongs to. Empty when there is none.
QString lldbPythonPath(const QString &lldbExecutable);

// How the program ended, in the words of the gdb engine: `status` as LLDB
// reports it; `signal` names the signal it died of, or is empty.
QString lldbExitMessage(int status, const QString &signal);

// The host's number of a signal LLDB names ("SIGSEGV"); -1 when unknown.
int hostSignalNumber(const QByteArray &name);

// A stop by a signal, told as the gdb engine tells it: harmless signals in
// the log only, the others in a box (when the settings want one) and on the
// status line.
void reportSignalStop(DebuggerEngine *engine, const QString &name, const QString &meaning);

// One of the two LLDB engines, by FORCE_LLDBENGINE and the debugger's major version.
DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
