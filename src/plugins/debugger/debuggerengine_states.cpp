#include "debuggerengine.h"

#include "debuggerengineprivate.h"

namespace Debugger::Internal {

const char *stateName(int state) { Q_UNUSED(state) return "<unknown>"; }

bool isAllowedTransition(DebuggerState from, DebuggerState to) { Q_UNUSED(from) Q_UNUSED(to) return false; }

void DebuggerEngine::notifyInferiorIll() {}
void DebuggerEngine::notifyEngineSetupOk() {}
void DebuggerEngine::notifyEngineSetupFailed() {}
void DebuggerEngine::notifyEngineRunFailed() {}
void DebuggerEngine::notifyEngineRequestRemoteSetup() {}
void DebuggerEngine::notifyInferiorSetupOk() {}
void DebuggerEngine::notifyInferiorSetupFailed() {}
void DebuggerEngine::notifyEngineRunAndInferiorRunOk() {}
void DebuggerEngine::notifyEngineRunAndInferiorStopOk() {}
void DebuggerEngine::notifyEngineRunOkAndInferiorUnrunnable() {}
void DebuggerEngine::notifyInferiorRunRequested() {}
void DebuggerEngine::notifyInferiorRunOk() {}
void DebuggerEngine::notifyInferiorRunFailed() {}
void DebuggerEngine::notifyInferiorStopOk() {}
void DebuggerEngine::notifyInferiorSpontaneousStop() {}
void DebuggerEngine::notifyInferiorStopFailed() {}
void DebuggerEngine::notifyInferiorExited() {}
void DebuggerEngine::notifyInferiorShutdownOk() {}
void DebuggerEngine::notifyInferiorShutdownFailed() {}
void DebuggerEngine::notifyEngineSpontaneousShutdown() {}
void DebuggerEngine::notifyEngineShutdownOk() {}
void DebuggerEngine::notifyEngineShutdownFailed() {}
void DebuggerEngine::notifyEngineIll() {}
void DebuggerEngine::quitDebugger() {}
void DebuggerEngine::exitDebugger() {}
void DebuggerEngine::requestInterruption() {}
void DebuggerEngine::handleRunControlFinished() {}
void DebuggerEngine::handleRunControlStartFailed() {}
void DebuggerEngine::notifyRemoteServerRunning(const QByteArray &channel, int pid) { Q_UNUSED(channel) Q_UNUSED(pid) }
void DebuggerEngine::notifyEngineRemoteSetupFinished(const RemoteSetupResult &result) { Q_UNUSED(result) }
void DebuggerEngine::startDebugger(DebuggerRunControl *runControl) { Q_UNUSED(runControl) }
void DebuggerEngine::setState(DebuggerState state, bool forced) { Q_UNUSED(forced) d->m_state = state; }
DebuggerState DebuggerEngine::state() const { return d->m_state; }
bool DebuggerEngine::isDying() const { return d->m_goalState == DebuggerFinished; }
DebuggerState DebuggerEngine::goalState() const { return d->m_goalState; }
DebuggerState DebuggerEngine::stateBeforeFailure() const { return d->m_stateBeforeFailure; }
void DebuggerEngine::checkState(DebuggerState wanted, const char *file, int line) { Q_UNUSED(wanted) Q_UNUSED(file) Q_UNUSED(line) }
void DebuggerEngine::handleDebuggerProcessFinished(int exitCode, QProcess::ExitStatus exitStatus, const QString &backendName) { Q_UNUSED(exitCode) Q_UNUSED(exitStatus) Q_UNUSED(backendName) }
int DebuggerEngine::progressValue() const { return -1; }
void DebuggerEnginePrivate::setRemoteSetupState(RemoteSetupState state) { m_remoteSetupState = state; }
void DebuggerEnginePrivate::setProgressValue(int value) { Q_UNUSED(value) }
void DebuggerEnginePrivate::reportProgressFinished(bool cancelled) { Q_UNUSED(cancelled) }
void DebuggerEnginePrivate::expectState(bool condition, const char *text) const { Q_UNUSED(condition) Q_UNUSED(text) }
void DebuggerEnginePrivate::expectRemoteSetupState(bool condition, const char *text) const { Q_UNUSED(condition) Q_UNUSED(text) }
void DebuggerEnginePrivate::doSetupEngine() {}
void DebuggerEnginePrivate::doSetupInferior() {}
void DebuggerEnginePrivate::doRunEngine() {}
void DebuggerEnginePrivate::doShutdownEngine() {}
void DebuggerEnginePrivate::doShutdownInferior() {}
void DebuggerEnginePrivate::doInterruptInferior() {}
void DebuggerEnginePrivate::doFinishDebugger() {}
void DebuggerEnginePrivate::queueSetupEngine() {}
void DebuggerEnginePrivate::queueSetupInferior() {}
void DebuggerEnginePrivate::queueRunEngine() {}
void DebuggerEnginePrivate::queueShutdownEngine() {}
void DebuggerEnginePrivate::queueShutdownInferior() {}
void DebuggerEnginePrivate::queueFinishDebugger() {}

} // namespace Debugger::Internal
