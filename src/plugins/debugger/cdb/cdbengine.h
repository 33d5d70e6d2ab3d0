#pragma once

#include "cdbparsehelpers.h"

#include "../breakpoint.h"
#include "../debuggerengine.h"
#include "../debuggerprotocol.h"

#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/idevice.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QScopedPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

namespace Utils { class ConsoleProcess; }

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

class DebuggerEngine;
class DisassemblerAgent;
class MemoryAgent;
class WatchItem;

// The CDB engine; null with a reason in errors for parameters without a start mode.
DebuggerEngine *createCdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

// CDB kinds of DebuggerCommand::flags beside CdbExtensionCommand (2): a native
// command is framed by echo markers and its output comes back as one text.
enum CdbCommandFlag { CdbNativeCommand = 0x1 };

// Why the engine broke into the running program itself; served at the next idle report.
enum CdbSpecialStop {
    SpecialStopNone = 0,
    SpecialStopBreakpointSync = 1,
    SpecialStopWidgetAt = 2,
    SpecialStopCustom = 3
};

// What a stop report makes the engine do.
enum CdbStopAction : unsigned {
    StopLogMessage = 0x01,
    StopShowStatus = 0x02,
    StopLogError = 0x04,
    StopExceptionBox = 0x08,
    StopNotify = 0x10,
    StopAutoContinue = 0x20,
    StopSwitchToMainThread = 0x40,
    StopDuringShutdown = 0x80
};

enum StackApplyResult {
    StackApplied = 0,
    StackStepAgain = 1,
    StackStepOut = 2,
    StackCheckWow64 = 3
};

// A file name as CDB reports it, mapped to the local tree.
struct MappedSourceFile
{
    QString fileName;
    bool exists = false;
};

// What parseMarkerLine read from a line.
struct CdbMarker
{
    bool isMarker = false;
    bool isStart = false;
    int token = -1;
};

// A memory read waiting for a break-in; the agent and the view may be gone
// by the time the bytes arrive.
struct MemoryViewCookie
{
    QPointer<MemoryAgent> agent;
    QPointer<QObject> editorToken;
    quint64 address = 0;
    quint64 length = 0;
};

// A memory write waiting for a break-in.
struct MemoryChangeCookie
{
    quint64 address = 0;
    QByteArray data;
};

// Marker lines framing a native command's output: prefix, token, "<" or ">".
CdbMarker parseMarkerLine(const QByteArray &prefix, const QByteArray &line);
// A prompt "d:ddd> " at the start of the line.
bool isCdbPromptPrefix(const QByteArray &line);
// The environment entries with the extension folder put first on the
// extension search path; the IDE's own value follows.
QStringList mergeExtensionPathIntoEnvironment(QStringList environment,
                                              const QString &extensionFolder);
// The extension library of the bitness inside the helper files folder.
QString extensionLibraryPath(bool is64Bit);
QString extensionLibraryName(bool is64Bit);
QByteArray cdbExtensionPrefix(bool is64Bit);
QByteArray cdbBreakAtFunctionCommand(const QString &function, const QString &module = QString());

// Breakpoint commands and numbers.
QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointModelId id = BreakpointModelId(), bool oneShot = false);
QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointResponseId id, bool oneShot = false);
QByteArray cdbRemoveBreakpointCommand(BreakpointModelId id);
int cdbBreakpointNumber(BreakpointModelId id);
int cdbBreakpointNumber(BreakpointResponseId id);
BreakpointModelId breakpointIdFromCdbNumber(const GdbMi &value);
BreakpointParameters mapSpecialBreakpoint(const BreakpointParameters &description);
QString cdbBreakpointFileName(const BreakpointParameters &description,
                              const SourcePathMappings &sourcePathMappings);
void parseCdbBreakpoint(const GdbMi &entry, BreakpointResponse *response);
QString formatObtainedBreakpoint(BreakpointModelId modelId, const BreakpointResponse &response);
QString msvcRuntimeLibraryName(ProjectExplorer::Abi::OSFlavor flavor);

// Drives CDB as a child process with the engine's extension library loaded
// into it. CDB takes commands only while the session is accessible; there is
// no queue: work needed while the program runs breaks in for a purpose.
//
// Split by concern: start-up and shut-down (cdbengine.cpp), the command
// channel (cdbengine_channel.cpp), stops, execution and reply handlers
// (cdbengine_stops.cpp), breakpoints (cdbengine_breakpoints.cpp), locals and
// watches (cdbengine_locals.cpp), stack, threads, modules and registers
// (cdbengine_stack.cpp), memory and disassembly (cdbengine_memory.cpp).
class CdbEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit CdbEngine(const DebuggerRunParameters &parameters);
    ~CdbEngine() override;

    // The command line for the parameters and the CDB's bitness; pure, so
    // that both bitnesses can be checked on any host. `usesIdeConsole` tells
    // whether the console stub started the program. The native argument
    // string is passed unsplit on Windows.
    struct CommandLine
    {
        QStringList arguments;
        QString nativeArguments;
        QString errorMessage;
        bool isValid() const { return errorMessage.isEmpty(); }
    };
    static CommandLine cdbCommandLine(const DebuggerRunParameters &parameters, bool is64Bit,
                                      bool usesIdeConsole);
    // The launch log's form of the argument list: remote passwords masked.
    static QString maskedArguments(const QString &text);

    // --- Engine operations
    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void continueInferior() override;
    void interruptInferior() override;
    void shutdownInferior() override;
    void shutdownEngine() override;
    void detachDebugger() override;
    void abortDebugger() override;
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override;
    bool hasCapability(unsigned capabilities) const override;
    bool acceptsBreakpoint(Breakpoint breakpoint) const override;
    bool canChangeBreakpoints() const;
    void activateFrame(int index) override;
    DebuggerEngine *cppEngine() override { return this; }

    // --- Execution (cdbengine_stops.cpp)
    void executeStep() override;
    void executeStepOut() override;
    void executeNext() override;
    void executeStepI() override;
    void executeNextI() override;
    void executeRunToLine(const ContextData &data) override;
    void executeRunToFunction(const QString &functionName) override;
    void executeJumpToLine(const ContextData &data) override;
    void moveInstructionPointer(quint64 address);

    // --- Breakpoints (cdbengine_breakpoints.cpp)
    void attemptBreakpointSynchronization() override;
    void synchronizeBreakpoints();
    void requestBreakpointList();

    // --- Locals and watches (cdbengine_locals.cpp)
    void fetchVariables(const FetchParameters &parameters) override;
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override;
    bool canHandleToolTip(const DebuggerToolTipContext &context) const override;
    // Everything that shapes the argument text of one "locals" request.
    struct LocalsRequest
    {
        QByteArray partialIname; // empty: all locals and watches
        int frameIndex = 0;
        QList<QByteArray> expandedInames;
        bool verbose = false;
        bool debuggingHelpers = false;
        bool sortMembers = false;
        QByteArray typeFormats; // "hex(type)=format,..."
        QByteArray itemFormats; // "iname=format,..."
        QStringList uninitialized;
        QList<QPair<int, QByteArray>> watchers; // number, expression
    };
    static QByteArray localsArguments(const LocalsRequest &request);
    // The plain command assigning value to the item; prefix is the extension's.
    static QByteArray assignCommand(const QByteArray &prefix, const QByteArray &iname,
                                    const QVariant &value);

    // --- Stack, threads, modules, registers (cdbengine_stack.cpp)
    void reloadFullStack() override;
    void loadExtraQmlFrames() override;
    void selectThread(ThreadId id) override;
    void reloadModules() override;
    void reloadRegisters() override;
    void setRegisterValue(const QByteArray &name, const QString &value) override;

    // --- Memory and disassembly (cdbengine_memory.cpp)
    void fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                     quint64 length) override;
    void changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                      const QByteArray &data) override;
    void fetchDisassembler(DisassemblerAgent *agent) override;
    void showWatchWidgetAt(const QPoint &point) override { selectWidgetToWatch(point); }
    void selectWidgetToWatch(const QPoint &position);

    // --- Test access
    bool isAccessible() const { return m_accessible; }
    const QByteArray &extensionPrefix() const { return m_extensionPrefix; }
    int wowStackState() const { return m_wowStackState; }
    int launchMode() const { return m_launchMode; }
    bool cdbBreakpointCorrection() const { return m_cdbBreakpointCorrection; }
    int queuedRequestCount() const { return m_customStopRequests.size(); }
    CdbSpecialStop specialStop() const { return m_specialStop; }
    QProcess &cdbProcess() { return m_process; }
    const SourcePathMappings &sourcePathMappings() const { return m_sourcePathMappings; }

public slots:
    void readyReadStandardOut();
    void readyReadStandardError();
    void processError();
    void processFinished();
    void runCommand(const DebuggerCommand &command) override;
    void operateByInstructionTriggered(bool checked);
    void verboseLogTriggered(bool checked);
    void consoleStubError(const QString &message);
    void consoleStubProcessStarted();
    void consoleStubExited();
    void createFullBacktrace();
    void handleDoInterruptInferior(const QString &errorMessage);

public:
    // --- The channel (cdbengine_channel.cpp)
    // runCommand with an answer: false when nothing was written, because the
    // session is not accessible or the text holds CR, LF or NUL.
    bool sendCommand(const DebuggerCommand &command);
    void handleOutputLine(const QByteArray &line);
    void dispatchExtensionMessage(char type, int token, const QByteArray &what,
                                  const QByteArray &payload);
    void onSessionAccessible(int status);
    void onSessionInaccessible(int status);
    void onSessionIdle(const QByteArray &payload);
    void runCustomSpecialStop(const QVariant &request);
    void handleExceptionMessage(const QByteArray &payload);

    // --- Start-up and shut-down
    void resetSession();
    void mergeRunSourcePathMap();
    bool usesIdeConsole() const;
    bool startConsoleStub(const DebuggerRunParameters &parameters, QString *errorMessage);
    bool startCdbProcess(const DebuggerRunParameters &parameters, QString *errorMessage);
    void handleSetupFailure(const QString &errorMessage);
    void resumeInferior();
    void requestBreakIn(CdbSpecialStop purpose);
    void applyInstructionMode(bool on);
    void applyVerboseSymbols(bool on);
    void handlePidReply(const DebuggerResponse &response);

    // --- Stops (cdbengine_stops.cpp)
    void handleStopReport(const GdbMi &report, bool conditionChecked);
    unsigned classifyStopReport(const GdbMi &report, bool conditionChecked, QString *message,
                                QString *exceptionBoxMessage);
    StackApplyResult applyStopStack(const GdbMi &stack, bool stepIntoSource);
    void handleWow64ModuleReply(const DebuggerResponse &response, const GdbMi &stack);
    void checkWow64Stack(const GdbMi &stack);
    MappedSourceFile mapSourceFile(const QString &fileName);
    void handleConditionValue(const DebuggerResponse &response, BreakpointModelId id,
                              const GdbMi &stopReport);
    void handleJumpAddress(const DebuggerResponse &response, const ContextData &context);
    void handleLocalsReply(const DebuggerResponse &response, bool partial);

    // --- Stack, threads, modules, registers (cdbengine_stack.cpp)
    void handleStackReply(const DebuggerResponse &response);
    void handleStackBitnessReply(const DebuggerResponse &response, const GdbMi &stack);
    void handleWow64SwitchReply(const DebuggerResponse &response);
    void handleThreadsReply(const DebuggerResponse &response);
    void handleQmlStackReply(const DebuggerResponse &response);
    void showFullBacktrace(const DebuggerResponse &response);
    bool isListReply(const DebuggerResponse &response, const char *what);
    void handleModules(const DebuggerResponse &response);
    void handleRegistersExt(const DebuggerResponse &response);

    // --- Memory and disassembly (cdbengine_memory.cpp)
    void requestMemory(const MemoryViewCookie &cookie);
    void handleMemoryReply(const DebuggerResponse &response, const MemoryViewCookie &cookie);
    void queueMemoryRequest(const QVariant &request);
    // Reads and writes queued while the program ran, run and forgotten.
    void runQueuedMemoryRequests();
    void requestWidgetAt();
    void resolveFunctionAddress(const QString &module, const QString &functionName,
                                DisassemblerAgent *agent);
    void handleResolveReply(const DebuggerResponse &response, const QString &symbol,
                            const QPointer<DisassemblerAgent> &agent);
    void disassembleAroundSymbol(const QList<quint64> &addresses, DisassemblerAgent *agent);
    void requestDisassembly(quint64 start, quint64 end, DisassemblerAgent *agent);

    // --- Breakpoints (cdbengine_breakpoints.cpp)
    void handleBreakpointInsertReply(const DebuggerResponse &response, BreakpointModelId id);
    void handleBreakpointList(const DebuggerResponse &response);
    bool claimBreakpointsAndCheckChanges();
    bool sendBreakpointCommand(const QByteArray &command, BreakpointModelId id);
    bool sendBreakpointInsertion(const Breakpoint &bp, const BreakpointParameters &description,
                                 const BreakpointResponse &response);
    bool sendBreakpointChange(const Breakpoint &bp, const BreakpointParameters &parameters,
                              BreakpointResponse response);
    QByteArray enableBreakpointCommand(BreakpointModelId id, bool enable) const;
    void forgetBreakpointInCdb(BreakpointModelId id);

    // CDB's standard output as it arrives: complete lines are handled, the
    // rest waits for the next piece.
    void handleStdout(const QByteArray &data);

protected:
    // Every byte for CDB's standard input goes through here; tests record it.
    virtual void writeToProcess(const QByteArray &data);

    // Protected for the engine's tests and fuzz target, which set up states.
    const QByteArray m_markerPrefix;
    QProcess m_process;
    QScopedPointer<Utils::ConsoleProcess> m_consoleProcess;
    int m_launchMode = NoStartMode;
    QByteArray m_stdoutBuffer;
    bool m_accessible = false;
    CdbSpecialStop m_specialStop = SpecialStopNone;
    ProjectExplorer::DeviceProcessSignalOperation::Ptr m_signalOperation;
    int m_nextToken = 0;
    QHash<int, DebuggerCommand> m_pendingCommands;
    QByteArray m_builtinOutput;
    int m_currentBuiltinResponseToken = -1;
    QMap<QString, MappedSourceFile> m_sourceFileCache;
    QHash<BreakpointModelId, BreakpointResponse> m_unconfirmedBreakpoints;
    QHash<BreakpointResponseId, BreakpointResponse> m_subBreakpointsToAdd;
    QHash<BreakpointResponseId, BreakpointResponse> m_unconfirmedSubBreakpoints;
    // What CDB was given for each breakpoint, to tell what an edit changed,
    // and the locations it was given.
    QHash<BreakpointModelId, BreakpointParameters> m_breakpointsInCdb;
    QSet<BreakpointResponseId> m_locationsInCdb;
    QHash<QString, QString> m_moduleOfFile;
    QByteArray m_extensionPrefix;
    bool m_instructionModeWanted = false;
    bool m_instructionMode = true;
    bool m_verboseSymbolsWanted = false;
    bool m_verboseSymbols = false;
    bool m_hasDebuggee = false;
    int m_wowStackState = 0;
    QByteArray m_extensionReplyBuffer;
    bool m_stepIntoSource = false;
    int m_widgetAtX = 0;
    int m_widgetAtY = 0;
    bool m_cdbBreakpointCorrection = false;
    QMultiHash<QString, quint64> m_symbolAddressCache;
    bool m_ignoreOutput = false;
    QList<QVariant> m_customStopRequests;
    SourcePathMappings m_sourcePathMappings;
    QScopedPointer<GdbMi> m_coreStopReason;
};

} // namespace Internal
} // namespace Debugger

Q_DECLARE_METATYPE(Debugger::Internal::MemoryViewCookie)
Q_DECLARE_METATYPE(Debugger::Internal::MemoryChangeCookie)
