#pragma once

#include "../debuggerengine.h"
#include "../debuggerprotocol.h"

#include <utils/consoleprocess.h>
#include <utils/orbprocess.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTextCodec>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

class DisassemblerAgent;
class MemoryAgent;

// Runs LLDB with the Python bridge loaded into it; after the start-up probe
// every command is a call of the bridge object, and every reply and state
// change comes back as a message framed by "@" lines.
class LldbEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit LldbEngine(const DebuggerRunParameters &parameters);
    ~LldbEngine() override;

    bool canHandleToolTip(const DebuggerToolTipContext &context) const override;
    void runCommand(const DebuggerCommand &command) override;
    void fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                     quint64 length) override;
    void changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                      const QByteArray &data) override;
    void fetchDisassembler(DisassemblerAgent *agent) override;
    void activateFrame(int index) override;
    void reloadModules() override;
    void requestModuleSymbols(const QString &moduleName) override;
    void reloadRegisters() override;
    void reloadFullStack() override;
    void reloadDebuggingHelpers() override;
    void setRegisterValue(const QByteArray &name, const QString &value) override;
    bool hasCapability(unsigned capabilities) const override;
    void debugLastCommand() override;
    bool canSyncBreakpoints() const override;
    bool acceptsBreakpoint(Breakpoint breakpoint) const override;
    void insertBreakpoint(Breakpoint breakpoint) override;
    void removeBreakpoint(Breakpoint breakpoint) override;
    void changeBreakpoint(Breakpoint breakpoint) override;
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override;
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override;
    void selectThread(ThreadId threadId) override;
    void abortDebugger() override;
    void detachDebugger() override;
    void notifyEngineRemoteSetupFinished(const RemoteSetupResult &result) override;

    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownInferior() override;
    void shutdownEngine() override;

    void executeStep() override;
    void executeStepOut() override;
    void executeNext() override;
    void executeStepI() override;
    void executeNextI() override;
    void continueInferior() override;
    void interruptInferior() override;
    void executeRunToLine(const ContextData &data) override;
    void executeRunToFunction(const QString &functionName) override;
    void executeJumpToLine(const ContextData &data) override;
    void fetchVariables(const FetchParameters &parameters) override;

    void refreshAll();
    void fetchStack(int limit);
    void fetchFullBacktrace();

    // Standard output as it arrives: CR LF becomes LF, complete messages
    // are split off, the rest waits for its "@" line.
    void handleLldbOutput(const QByteArray &output);
    void handleResponse(const QByteArray &data);

    // The one way a line reaches LLDB; false, with a log entry and nothing
    // written, when the line holds CR, LF or NUL.
    bool writeLine(const QByteArray &line);

    // The text LLDB runs for a debugger command line the engine builds; a
    // piece with blanks, quotes or backslashes goes in LLDB double quotes.
    static QByteArray lldbQuoted(const QByteArray &piece);
    static QString errorMessage(QProcess::ProcessError error, const QString &command);

    const DebuggerCommand &lastDebuggableCommand() const { return m_lastDebuggableCommand; }
    QByteArray pendingOutput() const { return m_inputBuffer; }

signals:
    void outputReady(const QByteArray &data);

public slots:
    void stubError(const QString &message);
    void stubExited();
    void stubStarted();

protected:
    // Every byte for LLDB goes through here; tests record it.
    virtual void writeToProcess(const QByteArray &data);
    // The register dock's visibility; tests fake it.
    virtual bool isRegisterViewVisible() const;

private:
    void startLldb();
    void loadBridge();
    void runRequested(const QByteArray &function);
    void sendEnvironment();
    void sendSetupInferior();
    void claimBreakpoints();

    void handleStateNotification(const GdbMi &item);
    void handleLocationNotification(const GdbMi &item);
    void handleOutputNotification(const GdbMi &item);
    void handleSignalNotification(const GdbMi &item);
    void handleLldbError(QProcess::ProcessError error);
    void handleLldbFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void readLldbStandardOutput();
    void readLldbStandardError();

    void handleStackReply(const DebuggerResponse &response);
    void handleModulesReply(const DebuggerResponse &response);
    void handleSymbolsReply(const DebuggerResponse &response);
    void handleRegistersReply(const DebuggerResponse &response);
    void handleDisassemblerReply(const QPointer<DisassemblerAgent> &agent,
                                 const DebuggerResponse &response);
    void updateBreakpointData(Breakpoint breakpoint, const GdbMi &reply, bool added);
    // The agent's id, given at its first request; *isNew tells which.
    int agentId(MemoryAgent *agent, bool *isNew = nullptr);
    int agentId(DisassemblerAgent *agent);

    DebuggerCommand m_lastDebuggableCommand;
    QByteArray m_inputBuffer;
    Utils::OrbProcess m_lldbProc;
    QString m_lldbCommand;
    int m_lastAgentId = 0;
    int m_continueAtNextSpontaneousStop = 0;
    // In the order the agents first asked; a gone agent matches nothing.
    QList<QPair<QPointer<DisassemblerAgent>, int>> m_disassemblerAgents;
    QList<QPair<QPointer<MemoryAgent>, int>> m_memoryAgents;
    QHash<int, QPointer<QObject>> m_memoryAgentTokens;
    QHash<int, DebuggerCommand> m_commandForToken;
    // The bridge passes the program's output on in reads that can end
    // inside a character: stdout, stderr and other output.
    QTextCodec::ConverterState m_outputStates[3];
    Utils::ConsoleProcess m_stubProc;
};

} // namespace Internal
} // namespace Debugger
