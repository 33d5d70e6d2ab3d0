#pragma once

#include "../debuggerengine.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

class DebuggerCommand;
class GdbMi;

// The Python debugger engine.
DebuggerEngine *makePdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

// Runs the interpreter on the pdb bridge script; pdb commands and bridge
// calls go to its standard input, one reply per line comes back.
class PdbEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit PdbEngine(const DebuggerRunParameters &parameters);
    ~PdbEngine() override;

    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownInferior() override;
    void shutdownEngine() override;

    void runCommand(const DebuggerCommand &command) override;
    void refreshLocals() override;
    void refreshWatchItem(const QByteArray &iname) override;
    void activateFrame(int index) override;
    void continueInferior() override;
    void executeStep() override;
    void executeStepI() override;
    void executeNext() override;
    void executeNextI() override;
    void executeStepOut() override;
    void executeRunToLine(const ContextData &data) override;
    void executeRunToFunction(const QString &functionName) override;
    void executeJumpToLine(const ContextData &data) override;
    void interruptInferior() override;
    bool acceptsBreakpoint(Breakpoint breakpoint) const override;
    void insertBreakpoint(Breakpoint breakpoint) override;
    void removeBreakpoint(Breakpoint breakpoint) override;
    void reloadModules() override;
    void requestModuleSymbols(const QString &moduleName) override;
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override;
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override;
    bool canHandleToolTip(const DebuggerToolTipContext &context) const override;
    bool hasCapability(unsigned capabilities) const override;

    void refreshAll();
    // The one way a pdb command line reaches the bridge; false when nothing
    // was written because the text holds CR, LF or NUL.
    bool writeDirectCommand(const QByteArray &command);
    // Standard output as it arrives: complete lines are handled, the rest waits.
    void handleOutput(const QByteArray &data);
    void handleOutputLine(const QByteArray &data);

    static QString pdbErrorMessage(QProcess::ProcessError error, const QString &interpreter);
    static QString modulePath(const QString &value);
    QProcess &process() { return m_proc; }

protected:
    // Every byte for the bridge goes through here; tests record it.
    virtual void writeToProcess(const QByteArray &data);

private:
    void runRequest(const QByteArray &command);
    void applyStackReply(const GdbMi &reply);
    void applyDataReply(const QByteArray &line);
    void applyModulesReply(const GdbMi &reply);
    void applySymbolsReply(const GdbMi &reply);
    void applyLocationReply(const GdbMi &reply);
    void applyStateReply(const GdbMi &reply);
    void applyBreakpointLine(const QByteArray &line);
    void handlePdbError(QProcess::ProcessError error);
    void handlePdbFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void readPdbStandardOutput();
    void readPdbStandardError();

    QProcess m_proc;
    QByteArray m_pendingOutput;
    int m_pendingScanned = 0; // bytes of m_pendingOutput known to hold no line feed
    int m_pendingStart = 0; // first byte of m_pendingOutput not yet handled
    QString m_interpreterPath;
};

} // namespace Internal
} // namespace Debugger
