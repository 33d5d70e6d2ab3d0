#include "debuggerpluginprivate.h"

#include "debuggerservices.h"

namespace Debugger::Internal {

DebuggerEngine *DebuggerPluginPrivate::dummyEngine() { return nullptr; }
void DebuggerPluginPrivate::switchToEngine(DebuggerEngine *) {}
void DebuggerPluginPrivate::showEngine(DebuggerEngine *, bool) {}
void DebuggerPluginPrivate::onSessionStarted(DebuggerEngine *) {}
void DebuggerPluginPrivate::onSessionFinished(DebuggerEngine *) {}
void DebuggerPluginPrivate::returnToPreviousMode() {}
void DebuggerPluginPrivate::closeDebuggerDocuments() {}
void DebuggerPluginPrivate::setWaitCursor(bool) {}
void DebuggerPluginPrivate::showStatus(const QString &, int) {}
void DebuggerPluginPrivate::showMessage(QString, int, int) {}

QString startParametersText(const DebuggerRunParameters &) { return QString(); }
void showEngine(DebuggerEngine *, bool) {}

} // namespace Debugger::Internal
