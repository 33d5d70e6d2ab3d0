#pragma once

#include "../debuggerengine.h"
#include "../debuggerprotocol.h"
#include "../registerhandler.h"

#include <core/id.h>
#include <projectexplorer/devicesupport/idevice.h>
#include <utils/orbprocess.h>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QTimer>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QTemporaryDir;
QT_END_NAMESPACE

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

struct ContextData;
class DebugInfoTaskHandler;
class DisassemblerAgent;
class DisassemblerLines;
class MemoryAgent;

// The engine for the start mode: attach, core, remote server, terminal or
// plain. Every mode has one; `errors` is for the callers' other engines.
DebuggerEngine *makeGdbEngine(const DebuggerRunParameters &runParameters,
                              QStringList *errors = nullptr);

// What a command asks of the channel. The values are fixed; no other bit is used.
enum GdbCommandFlag {
    NoGdbCommandFlags = 0,
    NeedsStoppedInferior = 0x1,
    DroppableResult = 0x2,
    ExpectsRunning = 0x10,
    ExpectsExit = 0x20,
    LosesInferior = 0x40,
    UpdatesBreakpoints = 0x80,
    WrapInConsole = ConsoleCommand,
    LocalsUpdate = 0x400,
    ScriptCall = PythonCommand
};

// Drives gdb as a child process over its machine interface and the script
// bridge loaded into it. Never made by itself: `makeGdbEngine` makes the
// variant for the session's start mode. GUI thread only.
//
// The implementation is split by concern: the channel (gdbengine.cpp),
// start-up (gdbengine_startup.cpp), process failures and shut-down
// (gdbengine_shutdown.cpp), run control (gdbengine_execution.cpp), stops
// and asynchronous records (gdbengine_stops.cpp), and the refreshes after a
// stop (gdbengine_views.cpp), breakpoints (gdbengine_breakpoints.cpp) and
// variables (gdbengine_variables.cpp).
class GdbEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit GdbEngine(const DebuggerRunParameters &parameters);
    ~GdbEngine() override;

    // --- The channel
    void runCommand(const DebuggerCommand &command) override;
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override;
    void debugLastCommand() override;
    // Marks the replies of every command sent so far as stale when the command
    // allows it; refused, with a diagnostic, while a non-droppable one waits.
    void setTokenBarrier();
    void handleResultRecord(DebuggerResponse *response);
    // A text the user wrote that may span lines (start-up and custom dumper
    // commands): gdb reads each line as a command, only the first has a token.
    // The only way around the single-line check of the command builder.
    void runUserScript(const QByteArray &text);

    static bool isConnectionLost(const QByteArray &text);
    static QString windowsExceptionText(const QByteArray &text, quint32 *code);
    // The watchdog never waits less than this; tests make it shorter.
    static void setWatchdogFloorForTesting(int milliseconds);
    static int watchdogFloor();
    int watchdogInterval() const { return m_watchdogTimer.interval(); }
    int gdbVersion() const { return m_gdbVersion; }
    QProcess &gdbProcess() { return m_gdbProc; }

    // --- Start-up
    bool hasCapability(unsigned capabilities) const override;
    // What gdb's "ptrace: Operation not permitted." means for the start mode.
    static QString ptraceExplanation(int startMode);
    DebuggerEngine *cppEngine() override { return this; }
    bool acceptsBreakpointChangesInState() const;
    void reloadDebuggingHelpers() override;
    void restartProgram() override;
    static QString gdbExecutable(const DebuggerRunParameters &parameters);
    // Source path map of the session completed with the user's; the user's
    // entry wins for an equal source.
    QMap<QString, QString> mergeSourcePathMaps() const;

    // --- Shut-down
    void shutdownInferior() override;
    void detachDebugger() override;
    QString gdbProcessErrorText(QProcess::ProcessError error) const;

    // --- Run control
    void executeStep() override;
    void executeStepOut() override;
    void executeNext() override;
    void executeStepI() override;
    void executeNextI() override;
    void executeReturnFromFunction() override;
    void continueInferior() override;
    void interruptInferior() override;
    void executeRunToLine(const ContextData &data) override;
    void executeRunToFunction(const QString &functionName) override;
    void executeJumpToLine(const ContextData &data) override;
    void continueInferiorInternal();
    void interruptLocalInferior(qint64 pid);
    // The location text of run to line and jump: "*0x..." or "\"file\":line".
    QByteArray contextLocation(const ContextData &data) const;
    static QByteArray addressLocation(quint64 address);
    QString shortFileLocation(const QString &fileName) const;

    // --- Stops
    void handleAsyncOutput(const QByteArray &asyncClass, const GdbMi &result);
    QString normalizeReportedPath(const QString &fileName);
    static QByteArray interruptSignalName(const ProjectExplorer::Abi &abi);
    // How long a stop waits for the first walk of the sysroot's source tree.
    static void setSourceWalkWaitForTesting(int milliseconds);

    // --- Refreshes after a stop (filled by the threads, stack, variables,
    // registers and breakpoint pieces)
    void fetchVariables(const FetchParameters &parameters) override;
    void updateLocals();
    void activateFrame(int index) override;
    void selectThread(ThreadId threadId) override;
    void updateAll() override;

public slots:
    void handleResponse(const QByteArray &line);
    void readDebugeeOutput(const QByteArray &bytes);
    void handleInterruptDeviceInferior(const QString &error);
    void handleGdbFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void handleGdbError(QProcess::ProcessError error);
    void readGdbStandardOutput();
    void readGdbStandardError();
    void commandTimeout();
    void handleStop2();
    void loadAllSymbols() override;
    void reloadRegisters() override;
    void reloadStack() override;
    void reloadFullStack() override;
    void createFullBacktrace();

protected:
    void killDebuggerProcess() override;
    // Clean-up when gdb could not be started; the variants override it.
    virtual void handleGdbStartFailure() {}
    // Interrupts the running program; each variant provides it.
    virtual void interruptInferior2() {}
    virtual void writeRawToGdb(const QByteArray &data);

    // Start-up steps the variants call.
    void startGdbProcess(const QStringList &extraArguments);
    bool prepareInferiorArguments();
    void applyInferiorEnvironment();
    void continueInferiorSetup();
    void restartInferior();
    void handleSetupFailure(const QString &message, Core::Id settingsPage = Core::Id());
    void reportInferiorSetupFailure(const QString &message);
    void handleVersionReply(const DebuggerResponse &response);
    void handleDebugFileDirectoryReply(const DebuggerResponse &response);
    void handleDumperSetupReply(const DebuggerResponse &response);
    void loadInitScript();
    bool canStartQuickly() const;
    void finishInferiorSetup();
    void shutdownGdbProcess();
    void handleInferiorShutdownReply(const DebuggerResponse &response);
    void handleGdbExit(const DebuggerResponse &response);

    // Reply handlers of run control.
    void handleExecuteContinue(const DebuggerResponse &response);
    void handleStepReply(const DebuggerResponse &response);
    void handleNextReply(const DebuggerResponse &response);
    void handleJumpReply(const DebuggerResponse &response);
    void handleRunToLineReply(const DebuggerResponse &response);
    void handleExecuteReturn(const DebuggerResponse &response);
    void reportExecutionError(const QString &message);
    bool isMixedQmlFrame() const;

    // Stop stages.
    void handleStoppedRecord(const GdbMi &data);
    void processStop(const GdbMi &data);
    void reportStopReason(const GdbMi &data);
    void noteThreadGroupCreated(const GdbMi &result);
    void noteThreadGroupExited(const GdbMi &result);
    void takeInferiorPidFromOutput(const QByteArray &capture);
    void reloadLocals();

    // Breakpoint notices gdb sends by itself, and the bridge's breakpoint news.
    void insertOwnTemporaryBreakpoint(const QByteArray &location);
    void handleBreakpointNotice(const QByteArray &asyncClass, const GdbMi &result);
    bool takeVforkCatch(const BreakpointResponse &br);
    QByteArray withVforkCatch(const Breakpoint &bp, const QByteArray &number) const;
    void updateInterpreterBreakpoint(const GdbMi &data);
    // Reply of "-thread-info": threads, their names, then the stack; ids
    // only when gdb cannot describe its threads.
    void handleThreadInfo(const DebuggerResponse &response);

    // --- Channel state
    QHash<int, DebuggerCommand> m_pendingCommands;
    QHash<int, int> m_pendingFlags;
    int m_tokenBarrier = -1;
    int m_pendingBreakpointCommands = 0;
    bool m_stoppedTemporarily = false;
    // A "tbreak" of the engine's own (run to line, jump, break at main) is
    // under way: gdb's notice of it adds no breakpoint to the user's list.
    bool m_ownTemporaryBreakpoint = false;
    // The last one-shot breakpoint gdb deleted, by its gdb number, for the
    // stop at it that gdb reports after the deletion.
    QByteArray m_deletedOneShotNumber;
    BreakpointModelId m_deletedOneShotId;
    // A fork breakpoint is two catches in gdb; the second's gdb number.
    QHash<BreakpointModelId, QByteArray> m_vforkCatchNumbers;
    // What each breakpoint was set with: gdb's answer names the file or
    // function it found, not the one it was asked for.
    QHash<BreakpointModelId, BreakpointParameters> m_insertedParameters;
    bool m_inLocalsUpdate = false; // a variable request is at gdb
    bool m_fetchRunsCalls = true; // evaluators that call functions are sent
    // Calls of the program that stopped inside during the variable request
    // (a breakpoint in the called function): their frames are popped after it.
    int m_callsToUnwind = 0;
    void noteStopInCalledFunction(const GdbMi &data);
    void markStoppedEvaluators();
    void unwindCalledFunction(int fromLevel, bool refetch);
    void finishUnwinding(bool refetch);
    // Only the selected thread may run for the bridge's calls.
    bool canLockScheduler() const;
    bool m_insideResponseLoop = false;
    std::function<void()> m_allCommandsDoneAction;
    QTimer m_watchdogTimer;
    QByteArray m_inputBuffer;
    int m_scannedUpTo = 0; // bytes of m_inputBuffer already searched for a line end
    QByteArray m_pendingLogText;
    QByteArray m_pendingConsoleText;
    QString m_lastWindowsException;
    QString m_missingDebugInfoFile;
    QTextCodec *m_inferiorOutputCodec = nullptr;
    QTextCodec::ConverterState m_inferiorOutputState;
    DebuggerCommand m_lastDebuggableCommand;
    Utils::OrbProcess m_gdbProc;
    DebugInfoTaskHandler *m_debugInfoTaskHandler = nullptr;
    // Bytes as read from gdb's standard output; the reader splits them into lines.
    void handleGdbOutput(const QByteArray &bytes);
    // Stores the command as pending under its token and writes the framed line.
    void sendCommandLine(DebuggerCommand command, int token, const QByteArray &function,
                         const QByteArray &line);
    QPointer<QMessageBox> m_watchdogBox;

    // --- Start-up state
    int m_gdbVersion = 100;
    QString m_gdbExecutablePath;
    QSet<int> m_testCases;
    bool m_fullStartDone = false;
    bool m_rerunPending = false;
    bool m_isQnxGdb = false;

    // --- Run control and stops
    ProjectExplorer::DeviceProcessSignalOperation::Ptr m_signalOperation;
    bool m_terminalTrap = false;      // the session runs in a terminal
    bool m_expectTerminalTrap = false;
    bool m_dumpersPolicySent = false;
    bool m_stackNeeded = false;
    QHash<QString, QString> m_baseNameToFullName;
    // Both maps of the source files gdb names (full path <-> gdb's name).
    QMap<QString, QString> m_shortToFullName;
    QMap<QString, QString> m_fullToShortName;
    QByteArray m_resultVarName; // gdb's name of the value the last "finish" returned
    // The one walk of the sysroot's "/usr/src/debug" tree, done in a worker.
    QFuture<QHash<QString, QString>> m_sourceWalk;
    bool m_sourceWalkStarted = false;
    bool m_sourceWalkTaken = false;
    bool m_terminalTrapPassed = false; // the terminal's first trap was passed over
    // The signal of the last stop that gdb holds back on a continue; the
    // user's Continue passes it.
    QByteArray m_signalToPass;

    // --- Breakpoints (gdbengine_breakpoints.cpp)
public:
    bool acceptsBreakpoint(Breakpoint bp) const override;
    void insertBreakpoint(Breakpoint bp) override;
    void changeBreakpoint(Breakpoint bp) override;
    void removeBreakpoint(Breakpoint bp) override;
    // The location argument of "-break-insert" and of the CLI "break".
    QByteArray breakpointLocationSpec(const BreakpointParameters &data) const;
    QByteArray cliBreakpointLocation(const BreakpointParameters &data) const;
    // Reads one of gdb's breakpoint tuples into `response`.
    void parseBreakpointRecord(BreakpointResponse &response, const GdbMi &bkpt);

protected:
    // Texts of file, function and watch breakpoints must stay on one line.
    bool refuseLineBreaks(const Breakpoint &bp, const QString &text);
    void sendBreakpointCommand(const QByteArray &text, const Breakpoint &bp,
                               void (GdbEngine::*handler)(const DebuggerResponse &, Breakpoint));
    void handleBreakInsertReply(const DebuggerResponse &response, Breakpoint bp);
    void handleInsertedBreakpoint(const GdbMi &bkpt, const Breakpoint &bp);
    void handleCliBreakInsertReply(const DebuggerResponse &response, Breakpoint bp);
    void handleCatchInsertReply(const DebuggerResponse &response, Breakpoint bp);
    void finishInsertion(const Breakpoint &bp);
    void handleWatchInsertReply(const DebuggerResponse &response, Breakpoint bp);
    void handleInterpreterBreakInsertReply(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakConditionChanged(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakDisabled(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakEnabled(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakIgnoreChanged(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakCommandsChanged(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakLineChanged(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakThreadChanged(const DebuggerResponse &response, Breakpoint bp);
    void handleBreakPlaceChanged(const DebuggerResponse &response, Breakpoint bp);
    // Set elsewhere, or of another kind, than gdb has it: only a new one will do.
    bool placeChanged(const Breakpoint &bp) const;
    // gdb refused to set it: it ends as a refused insertion, with gdb's reason.
    void insertionRefused(const DebuggerResponse &response, const Breakpoint &bp);
    // A refused change: gdb keeps its value, the user sees gdb's reason.
    bool changeFailed(const DebuggerResponse &response, const Breakpoint &bp);
    bool deletionEndsChange(const DebuggerResponse &response, const Breakpoint &bp);
    void handleBreakpointModified(const GdbMi &result);

    // --- Variables and expressions (gdbengine_variables.cpp)
public:
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override;
    // Watches the debugged program's widget at that screen point.
    void showWatchWidgetAt(const QPoint &point) override;
    // The value part of a console answer ("$1 = (T *) 0x..." gives "(T *) 0x...").
    static QByteArray plainConsoleValue(const QByteArray &console);
    // The bridge's console answer with trailing blanks and line feeds gone
    // and anything before "data=" logged and dropped.
    QByteArray variablesAnswerText(const QByteArray &console);
    DebuggerCommand lastDebuggableCommand() const { return m_lastDebuggableCommand; }

protected:
    // `ranCalls`: the request sent the evaluators that call functions.
    void handleFetchVariablesReply(const DebuggerResponse &response, bool ranCalls = true);
    void handleWidgetAtReply(const DebuggerResponse &response);
    void handleThreadNamesReply(const DebuggerResponse &response);

    // --- Threads and stack (gdbengine_stack.cpp)
public:
    void loadExtraQmlFrames() override;
    // The bridge's fetchStack call for `depth` frames (-1: all), without flags
    // or callback.
    DebuggerCommand makeStackCall(int depth) const;
    // The first non-null "QV4::ExecutionContext *" argument (in the Qt
    // namespace `qtNamespace`) of a "-stack-list-arguments" reply; 0 if none.
    static quint64 findJsContextAddress(const GdbMi &data, const QByteArray &qtNamespace);
    static QString qmlStackError(const QString &text);

protected:
    // Why a frame's variables are fetched: at a stop evaluators may call
    // the program's functions; after a change of frame or thread they do not.
    enum FrameChange { NewStop, SelectionChange };
    void handleThreadIdsReply(const DebuggerResponse &response);
    void handleSelectThreadReply(const DebuggerResponse &response);
    void fetchStack(int depth, FrameChange change);
    void handleStackReply(const DebuggerResponse &response, bool isFull, FrameChange change);
    void showFrame(int index, FrameChange change);
    void fetchFrameVariables(bool runCalls);
    void handleBacktraceReply(const DebuggerResponse &response);
    void handleQmlContextReply(const DebuggerResponse &response);
    void handleQmlStackReply(const DebuggerResponse &response);

    // --- Memory and registers (gdbengine_memory.cpp)
public:
    void fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                     quint64 length) override;
    void changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                      const QByteArray &data) override;
    void setRegisterValue(const QByteArray &name, const QString &value) override;
    // gdb's raw register listing ("maintenance print raw-registers") by
    // register number: name, size and type of each.
    static QMap<int, Register> parseRawRegisters(const QByteArray &console);
    // One value of "-data-list-register-values r" read into `value`; a
    // register gdb cannot read leaves it as it is.
    static void readRegisterValue(const QByteArray &text, RegisterValue *value);
    // Tests stand in for the plugin's answer whether a dock is shown; an
    // empty function restores it.
    using DockVisibility = std::function<bool(const QString &objectName)>;
    static void setDockVisibilityForTesting(const DockVisibility &visible);

protected:
    struct MemoryRequest;
    void fetchMemoryPiece(const MemoryRequest &request);
    void handleFetchMemoryReply(const DebuggerResponse &response, const MemoryRequest &request);
    void handleRawRegistersReply(const DebuggerResponse &response);
    void handleRegisterValuesReply(const DebuggerResponse &response);

    QMap<int, Register> m_registerTable;
    bool m_registerNamesListed = false;

    // --- Disassembly, snapshots and the full refresh (gdbengine_disassembler.cpp)
public:
    void fetchDisassembler(DisassemblerAgent *agent) override;
    void takeSnapshot() override;
    // The instructions of gdb's "disassemble" text in address order, each
    // after the source line it belongs to.
    static DisassemblerLines parseCliDisassembly(const QByteArray &console);
    // Starts the session on a snapshot core and returns the object whose end
    // (its destruction, or "finished" of a run control) ends the session;
    // tests replace it, an empty function restores the real start.
    using SnapshotStarter = std::function<QObject *(const DebuggerRunParameters &parameters)>;
    static void setSnapshotStarterForTesting(const SnapshotStarter &starter);

protected:
    QByteArray disassembleCommand(const DisassemblerAgent *agent) const;
    void fetchDisassemblerByLocation(const QPointer<DisassemblerAgent> &agent);
    void fetchDisassemblerMixedRange(const QPointer<DisassemblerAgent> &agent);
    void fetchDisassemblerPlainRange(const QPointer<DisassemblerAgent> &agent);
    bool handleCliDisassemblerOutput(const QByteArray &output, DisassemblerAgent *agent);
    void handleSnapshotReply(const DebuggerResponse &response, const QString &coreFile,
                             const std::shared_ptr<QTemporaryDir> &folder);

    // --- Modules, symbols and source files (gdbengine_modules.cpp)
public:
    void reloadModules() override;
    void inspectModules() override;
    void loadSymbols(const QString &modulePath) override;
    void loadStackSymbols() override;
    void requestModuleSymbols(const QString &moduleName) override;
    void requestSectionsOfModule(const QString &moduleName) override;
    void requestSourceFiles() override;
    // "info shared" into the module model; the full refresh and the core
    // variant ask for it too.
    void requestModuleList();

    // The path as the regular expression "sharedlibrary" takes: blanks,
    // backslashes and slashes become '.', so it stays one word.
    static QByteArray regexpSafePath(const QString &path);
    // One library row of "info shared".
    struct SharedLibraryRow
    {
        QString path;
        quint64 startAddress = 0;
        quint64 endAddress = 0;
        bool symbolsRead = false;
    };
    static QVector<SharedLibraryRow> parseSharedLibraries(const QString &console);
    // The sections of `moduleName` in a section listing of all object files,
    // each as from, to, address, name, flags.
    static QVector<QStringList> parseModuleSections(const QString &console,
                                                    const QString &moduleName);
    // A minimal-symbol listing, each symbol as address, state, name, section,
    // demangled name.
    static QVector<QStringList> parseModuleSymbols(const QString &listing);

protected:
    void handleModuleListReply(const DebuggerResponse &response);
    void handleModuleSectionsReply(const DebuggerResponse &response, const QString &moduleName);
    void handleModuleSymbolsReply(const DebuggerResponse &response, const QString &moduleName,
                                  const QString &fileName);
    void handleSourceFilesReply(const DebuggerResponse &response);
    // The plugin's windows; virtual so that tests can take the records.
    virtual void showSectionRecords(const QString &moduleName, const QVector<QStringList> &records);
    virtual void showSymbolRecords(const QString &moduleName, const QVector<QStringList> &records);

    bool m_sourcesListUpdating = false; // a source-file request is outstanding
};

} // namespace Internal
} // namespace Debugger
