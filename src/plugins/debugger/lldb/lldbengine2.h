#pragma once

#include "../debuggerengine.h"
#include "../outputcollector.h"

#include <utils/orbprocess.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

QT_BEGIN_NAMESPACE
class QFile;
QT_END_NAMESPACE

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

// Drives LLDB on its plain command line: commands go to its standard input
// as a user would type them, its answers are read as text lines. No script
// bridge, so only running, stepping, line breakpoints, the current thread's
// stack and locals one level at a time.
class LldbEngine2 : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit LldbEngine2(const DebuggerRunParameters &parameters);
    ~LldbEngine2() override;

    bool canHandleToolTip(const DebuggerToolTipContext &context) const override;
    void runCommand(const DebuggerCommand &command) override;
    void fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                     quint64 length) override;
    void changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                      const QByteArray &data) override;
    void fetchDisassembler(DisassemblerAgent *agent) override;
    void activateFrame(int index) override;
    void reloadModules() override;
    void loadSymbols(const QString &moduleName) override;
    void loadAllSymbols() override;
    void requestModuleSymbols(const QString &moduleName) override;
    void reloadRegisters() override;
    void reloadFullStack() override;
    void reloadDebuggingHelpers() override;
    void setRegisterValue(const QByteArray &name, const QString &value) override;
    bool hasCapability(unsigned capabilities) const override;
    void debugLastCommand() override;
    void refreshLocals() override;
    bool canSyncBreakpoints() const override;
    bool acceptsBreakpoint(Breakpoint breakpoint) const override;
    void insertBreakpoint(Breakpoint breakpoint) override;
    void removeBreakpoint(Breakpoint breakpoint) override;
    void changeBreakpoint(Breakpoint breakpoint) override;
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override;
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override;
    void selectThread(ThreadId threadId) override;

    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownInferior() override;
    void shutdownEngine() override;
    void detachDebugger() override;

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

    // The backtrace and then all locals.
    void refreshAll();

    // A text for an LLDB command argument: as it is when it holds nothing
    // LLDB reads specially, else in double quotes with \, " and ` escaped.
    static QByteArray quoteArgument(const QString &text);
    // "local.a.[2]" -> "a[2]": the path LLDB's "frame variable" takes.
    static QByteArray variablePath(const QByteArray &iname);
    // The command that prints the children of the item: members behind a
    // pointer need "->", and a base class part, which a frame variable path
    // cannot name, is reached through a cast in an expression.
    QByteArray childrenCommand(const QByteArray &iname) const;
    static QString errorMessage(QProcess::ProcessError error, const QString &lldbCommand);

    // The folder of the program's output files; empty before the run and
    // while the program writes to terminals.
    QString outputFolder() const;
    // The path of the formatter script that set-up imports.
    static QString formatterScript();

signals:
    void outputReady(const QByteArray &data);

public slots:
    // One read of LLDB's standard output; a line cut off at its end waits
    // for the next read.
    void handleResponse(const QByteArray &data);

protected:
    // Every byte for LLDB goes through here; tests record it.
    virtual void writeToProcess(const QByteArray &data);
    void killDebuggerProcess() override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The one way a command built from parts reaches LLDB: none of `parts`
    // (the interpolated texts) may hold CR, LF or NUL, else nothing is sent.
    bool sendCommand(const QByteArray &command, const QByteArrayList &parts = {});
    void runRequest(const QByteArray &command);
    void warnNotImplemented(const char *operation) const;

    void handleLldbError(QProcess::ProcessError error);
    void handleLldbFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void readLldbStandardOutput();
    void readLldbStandardError();
    void fetchFullBacktrace();
    void stdoutReady();
    void stderrReady();
    void checkInterrupted();
    // Terminals for the program's two outputs, so that it writes its lines
    // as they come, as it would on a console; false where there are none.
    bool openTerminals();
    void closeOutput();
    void showProgramOutput(const QByteArray &bytes, QTextCodec::ConverterState *state,
                           int channel);
    void handleStopReason(const QByteArray &threadLine);
    void handleExitLine(const QByteArray &line);

    void handleLine(QByteArrayList *lines);
    void handleProcessLine(QByteArrayList *lines);
    void handleBreakpointLine(QByteArrayList *lines);
    void handleStackLines(QByteArrayList *lines);
    void handleVariableLine(QByteArrayList *lines);
    void flushVariables();

    Utils::OrbProcess m_lldb;
    QString m_lldbCommand;
    QString m_program;
    std::unique_ptr<QTemporaryDir> m_outputDir;
    std::unique_ptr<QFile> m_stdoutFile;
    std::unique_ptr<QFile> m_stderrFile;
    std::unique_ptr<OutputCollector> m_stdoutTerminal;
    std::unique_ptr<OutputCollector> m_stderrTerminal;
    // A read of the program's files can end inside a character.
    QTextCodec::ConverterState m_stdoutState;
    QTextCodec::ConverterState m_stderrState;
    QByteArray m_currentParent;
    // Children requests not yet answered: the name LLDB prints on the
    // answer's first line ("$" for an expression's) and the item's path.
    QVector<QPair<QByteArray, QByteArray>> m_pendingChildren;
    QByteArray m_pendingOutput; // the unfinished last line of the previous read
    StackFrames m_frames;       // of the stack block being read
    QVector<WatchItem *> m_newItems; // of the variable lines of this read
    bool m_readingStack = false;
    bool m_waitingForFile = false;
    bool m_interruptPending = false;
    // The thread line after a spontaneous "stopped" tells why it stopped.
    bool m_stopReasonPending = false;
    // The signal of the last stop, which a resume hands to the program:
    // LLDB reports a death by it as an exit status.
    QByteArray m_pendingSignal;
    bool m_detaching = false;
    int m_timerId = 0;
};

} // namespace Internal
} // namespace Debugger
