#include "gdbengine.h"

#include "gdbplainengine.h"

#include "../debuginfotaskhandler.h"

namespace Debugger::Internal {

GdbEngine::GdbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("GdbEngine"));
    m_watchdogTimer.setSingleShot(true);
    connect(&m_watchdogTimer, &QTimer::timeout, this, &GdbEngine::commandTimeout);
    m_inferiorOutputCodec = QTextCodec::codecForLocale();
    m_debugInfoTaskHandler = new DebugInfoTaskHandler(this);
}

GdbEngine::~GdbEngine()
{
    delete m_debugInfoTaskHandler;
    m_gdbProc.disconnect();
}

void GdbEngine::runCommand(const DebuggerCommand &command) { Q_UNUSED(command) }
void GdbEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    Q_UNUSED(command) Q_UNUSED(languages)
}
void GdbEngine::debugLastCommand() {}
void GdbEngine::setTokenBarrier() {}
void GdbEngine::handleResultRecord(DebuggerResponse *response) { Q_UNUSED(response) }
void GdbEngine::runUserScript(const QByteArray &text) { Q_UNUSED(text) }
bool GdbEngine::isConnectionLost(const QByteArray &text) { Q_UNUSED(text) return false; }
QString GdbEngine::windowsExceptionText(const QByteArray &text, quint32 *code)
{
    Q_UNUSED(text) Q_UNUSED(code) return QString();
}
void GdbEngine::setWatchdogFloorForTesting(int milliseconds) { Q_UNUSED(milliseconds) }
int GdbEngine::watchdogFloor() { return 40000; }
void GdbEngine::handleResponse(const QByteArray &line) { Q_UNUSED(line) }
void GdbEngine::readDebugeeOutput(const QByteArray &bytes) { Q_UNUSED(bytes) }
void GdbEngine::readGdbStandardOutput() {}
void GdbEngine::readGdbStandardError() {}
void GdbEngine::commandTimeout() {}
void GdbEngine::writeRawToGdb(const QByteArray &data) { m_gdbProc.write(data); }
void GdbEngine::reloadLocals() {}

} // namespace Debugger::Internal
