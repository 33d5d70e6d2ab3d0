/*
 * Drives a gdb process through its machine interface. Commands get a growing token, are entered in
 * a pending table and written to gdb; the output is cut into lines, sorted by their leading
 * character, and result records are matched to the pending command by token, whose callback then
 * runs. Stream text is gathered until the next result record takes it along. A token barrier
 * discards replies that describe an earlier state of the program, and a watchdog asks the user
 * what to do when gdb stays silent while replies are due.
 */
#include "gdbengine.h"

#include "gdbplainengine.h"

#include "../debuggeractions.h"
#include "../debuggerrunparameters.h"
#include "../debuggerservices.h"
#include "../debuginfotaskhandler.h"
#include "../logwindow.h"
#include "../windebugutils.h"

#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <cctype>

namespace Debugger::Internal {

namespace {

// One counter for every gdb engine of the program run: tokens keep growing
// across sessions, so a late reply of an earlier session never matches.
int tokenCounter = 0;

int watchdogFloorMs = 40000;

// gdb says this when it cannot hand its terminal to the program; nothing
// the user can act on. Compared as gdb sends them inside the string.
const char terminalWarning1[]
        = "warning: GDB: Failed to set controlling terminal: Inappropriate ioctl for device\\n";
const char terminalWarning2[]
        = "warning: GDB: Failed to set controlling terminal: Invalid argument\\n";

bool isTerminalWarning(const QByteArray &text)
{
    // Accept the decoded form with a real line feed too.
    QByteArray raw = text;
    // The two constants end in a backslash and the letter n, so a real line feed at the end is
    // rewritten to those two characters before comparing.
    if (raw.endsWith('\n'))
        raw = raw.left(raw.size() - 1) + "\\n";
    return raw == terminalWarning1 || raw == terminalWarning2;
}

// States left to the default, such as those before setup or after the engine has ended, have no
// gdb to write to. A new state must be listed here before commands can be sent in it.
bool isAcceptingCommands(DebuggerState state)
{
    switch (state) {
    case EngineSetupRequested:
    case EngineSetupFailed:
    case EngineSetupOk:
    case InferiorSetupRequested:
    case InferiorSetupFailed:
    case EngineRunRequested:
    case InferiorUnrunnable:
    case InferiorRunRequested:
    case InferiorRunOk:
    case InferiorStopRequested:
    case InferiorStopOk:
    case InferiorShutdownRequested:
    case InferiorShutdownFailed:
    case InferiorShutdownOk:
    case EngineShutdownRequested:
        return true;
    default:
        return false;
    }
}

int settingValue(int code, int fallback)
{
    Utils::SavedAction *action = settingAction(code);
    return action ? action->value().toInt() : fallback;
}

bool settingOn(int code)
{
    Utils::SavedAction *action = settingAction(code);
    return action && action->value().toBool();
}

QByteArray cString(const char *from, const char *to)
{
    return GdbMi::parseCString(from, to);
}

// Without an asynchronous target gdb reads no command while the program
// runs: the ones queued meanwhile wait for the stop, they are not late.
bool repliesWaitForStop(const GdbEngine *engine)
{
    if (engine->state() != InferiorRunOk)
        return false;
    const int mode = engine->runParameters().startMode;
    const bool remote = mode == AttachToRemoteServer || mode == AttachToRemoteProcess
            || mode == StartRemoteProcess;
    return !(remote && settingOn(TargetAsync));
}

// The interval is zero until the first command has been sent, so early output cannot start a timer
// that would fire at once. While replies wait for a stop the timer is halted, since silence is
// then normal.
void restartWatchdog(const GdbEngine *engine, QTimer &watchdog, bool commandsPending)
{
    if (repliesWaitForStop(engine))
        watchdog.stop();
    else if (watchdog.interval() > 0 && commandsPending)
        watchdog.start();
}

int currentMsecs()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

// The program's console text as plain text in a box that returns at once.
void showPlainBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    showMessageBox(icon, title, text, QMessageBox::Ok);
}

} // namespace

GdbEngine::GdbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("GdbEngine"));
    m_watchdogTimer.setSingleShot(true);
    connect(&m_watchdogTimer, &QTimer::timeout, this, &GdbEngine::commandTimeout);
    m_terminalTrap = parameters.useTerminal;
    m_inferiorOutputCodec = QTextCodec::codecForLocale();
    m_debugInfoTaskHandler = new DebugInfoTaskHandler(this);

    // These settings change how values are shown, so the locals are fetched again. An action can
    // be missing, in which case there is nothing to connect.
    for (int code : {AutoDerefPointers, UseDebuggingHelper, UseDynamicType}) {
        if (Utils::SavedAction *action = settingAction(code))
            connect(action, &Utils::SavedAction::valueChanged, this, &GdbEngine::reloadLocals);
    }
    if (Utils::SavedAction *action = settingAction(CreateFullBacktrace))
        connect(action, &QAction::triggered, this, &GdbEngine::createFullBacktrace);
}

GdbEngine::~GdbEngine()
{
    delete m_debugInfoTaskHandler;
    m_debugInfoTaskHandler = nullptr;
    // No output handler may run on a half-destroyed engine.
    m_gdbProc.disconnect();
    delete m_watchdogBox.data();
}

// --- Sending

void GdbEngine::runCommand(const DebuggerCommand &command)
{
    // The token is used up even when the command is refused below, so numbers may have gaps but
    // are not given out twice. frameCommand answers with an empty line for text that must not be
    // sent.
    const int token = ++tokenCounter;
    QByteArray line = frameCommand(command, token, GdbSyntax);
    if (!line.isEmpty() && (command.flags & LocalsUpdate) && canLockScheduler()) {
        // The bridge may call functions of the program (evaluators, some
        // dumpers): only the selected thread runs for them, and gdb puts its
        // setting back afterwards.
        const int digits = QByteArray::number(token).size();
        // The prefix must go after the token, which has to stay first on the line: "12python x"
        // becomes "12with scheduler-locking on -- python x".
        line.insert(digits, "with scheduler-locking on -- ");
    }
    if (line.isEmpty()) {
        // A line break would let the text run as a second command.
        showMessage(QLatin1String("COMMAND REFUSED, IT HOLDS A LINE BREAK OR NUL: ")
                        + quoteUnprintable(command.function),
                    ChannelError);
        // Whoever waits for the answer gets an error, from the event loop
        // as a real reply would come, instead of waiting for ever.
        if (command.callback) {
            DebuggerResponse response;
            response.resultClass = ResultError;
            response.data.parseTextAsTuple(
                "msg=\"The command holds a line break or a NUL, which gdb cannot read.\"");
            QMetaObject::invokeMethod(this, [callback = command.callback, response] {
                callback(response);
            }, Qt::QueuedConnection);
        }
        return;
    }
    QByteArray function = command.function;
    if (command.flags & ScriptCall) {
        const int digits = QByteArray::number(token).size();
        // For script calls the text as sent, without the token in front and the two line-end
        // characters behind, replaces the function name. Logs, timeouts and the pending entry then
        // show what gdb really received.
        function = line.mid(digits, line.size() - digits - 2);
    }
    sendCommandLine(command, token, function, line);
}

bool GdbEngine::canLockScheduler() const
{
    // "with" came with gdb 10; a core or a program not yet running has no
    // threads to hold, and gdb refuses the setting there.
    return m_gdbVersion >= 100000 && state() == InferiorStopOk
            && runParameters().startMode != AttachCore;
}

// Line breaks are allowed here, unlike in runCommand: each line is a command of its own. Line ends
// are unified and trailing ones dropped, so a script of nothing but line breaks sends nothing. The
// token stands before the first line only; replies to later lines carry none and are passed over
// by handleResultRecord.
void GdbEngine::runUserScript(const QByteArray &text)
{
    QByteArray script = text;
    script.replace("\r\n", "\n");
    script.replace('\r', '\n');
    while (script.endsWith('\n'))
        script.chop(1);
    if (script.isEmpty())
        return;
    const int token = ++tokenCounter;
    if (script.contains('\0')) {
        showMessage(QLatin1String("COMMAND REFUSED, IT HOLDS A NUL: ") + quoteUnprintable(script),
                    ChannelError);
        return;
    }
    sendCommandLine(DebuggerCommand(script), token, script,
                    QByteArray::number(token) + script + "\r\n");
}

// The common last step of runCommand and runUserScript. The line must already hold the token and
// end in "\r\n", because two characters are cut off for the log.
void GdbEngine::sendCommandLine(DebuggerCommand command, int token, const QByteArray &function,
                                const QByteArray &line)
{
    command.function = function;

    // Checked before anything is counted or entered, so an ignored command leaves the counters and
    // pending tables as they were.
    if (!isAcceptingCommands(state())) {
        showMessage(QString::fromLatin1("NO GDB PROCESS RUNNING, CMD IGNORED: %1 %2")
                        .arg(QString::fromLocal8Bit(function), QString::number(int(state()))));
        return;
    }

    if (command.flags & UpdatesBreakpoints)
        ++m_pendingBreakpointCommands;
    if (command.flags & LocalsUpdate)
        m_inLocalsUpdate = true;

    if (command.flags & NeedsStoppedInferior) {
        showMessage(QLatin1String("RUNNING NEEDS-STOP COMMAND ") + QString::fromLocal8Bit(function));
        // A stop is already on its way, so no second interrupt is sent. A command that gives up
        // the program anyway is not written at all; the inferior is reported as ill instead.
        if (state() == InferiorStopRequested) {
            if (command.flags & LosesInferior) {
                notifyInferiorIll();
                return;
            }
            showMessage(QLatin1String("CHILD ALREADY BEING INTERRUPTED. STILL HOPING."));
        } else if (state() == InferiorRunOk && !m_stoppedTemporarily) {
            showStatusMessage(tr("Stopping temporarily"), 1000);
            // The flag is set before the interrupt so that further commands needing a stop do not
            // ask for another one. The command itself is still written below and waits in gdb
            // until the program has stopped.
            m_stoppedTemporarily = true;
            requestInterruption();
        }
    }

    ORB_ASSERT(m_gdbProc.state() == QProcess::Running, return);

    command.postTime = currentMsecs();
    // Entered before the line is written, so the token is known by the time a reply can be read.
    // The entry also holds the start time for the response log.
    m_pendingCommands.insert(token, command);
    m_pendingFlags.insert(token, command.flags);

    const QByteArray text = line.left(line.size() - 2);
    showMessage(QString::fromLocal8Bit(text), ChannelInput);
    writeRawToGdb(line);

    // With a setting of 20 seconds and the floor of 40000 ms the interval becomes 40000, and later
    // commands leave it alone. A setting of 60 gives 60000. Only intervals up to 20000, the
    // initial zero included, are worked out again.
    if (m_watchdogTimer.interval() <= 20000)
        m_watchdogTimer.setInterval(qMax(settingValue(WatchdogTimeout, 20) * 1000, watchdogFloorMs));
    // Quitting may take its time, and commands queued behind a running program are not late, so
    // neither starts the timer.
    if (!text.endsWith("-gdb-exit") && !repliesWaitForStop(this))
        m_watchdogTimer.start();
}

void GdbEngine::writeRawToGdb(const QByteArray &data)
{
    m_gdbProc.write(data);
}

// Commands for other languages are silently left to others. The text is turned into Latin-1, so
// characters outside that set do not survive.
void GdbEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    if (!(languages & CppLanguage))
        return;
    ORB_ASSERT(acceptsDebuggerCommands(), return);
    runCommand(DebuggerCommand(command.toLatin1()));
}

void GdbEngine::debugLastCommand()
{
    if (!m_lastDebuggableCommand.function.isEmpty())
        runCommand(m_lastDebuggableCommand);
}

// Makes handleResultRecord discard droppable replies to everything sent so far. If the last token
// was 41 the barrier becomes 42: a late reply to 41 is dropped, one to 42 is used. All pending
// commands must be droppable; if one is not, it is logged and the barrier stays where it was.
void GdbEngine::setTokenBarrier()
{
    bool good = true;
    for (auto it = m_pendingCommands.cbegin(), end = m_pendingCommands.cend(); it != end; ++it) {
        if (!(m_pendingFlags.value(it.key()) & DroppableResult)) {
            qDebug() << "TOKEN: " << it.key() << "CMD:" << it.value().function;
            good = false;
        }
    }
    ORB_ASSERT(good, return);
    showMessage(QLatin1String("--- token barrier ---"), ChannelMiscInput);
    if (settingOn(LogTimeStamps))
        showMessage(LogWindow::currentLogTimeStamp(), ChannelMiscInput);
    // Every command sent so far is behind the barrier, the newest included:
    // its reply describes the program before the step that follows.
    m_tokenBarrier = tokenCounter + 1;
    m_stackNeeded = false;
}

// The barrier comes first, otherwise replies to an earlier request could mix with those of the new
// one.
void GdbEngine::reloadLocals()
{
    setTokenBarrier();
    updateLocals();
}

// --- Reading

void GdbEngine::readGdbStandardOutput()
{
    handleGdbOutput(m_gdbProc.readAllStandardOutput());
}

void GdbEngine::handleGdbOutput(const QByteArray &bytes)
{
    // Output proves gdb alive. Nothing pending: nothing to watch.
    restartWatchdog(this, m_watchdogTimer, !m_pendingCommands.isEmpty());

    m_inputBuffer.append(bytes);
    // A handler runs a nested event loop: the loop below picks these up.
    if (m_insideResponseLoop)
        return;

    // Output arrives in arbitrary pieces, and only complete lines are handled. From "^done\r\n(gd"
    // the line "^done" is taken without its carriage return, start moves to 7, and "(gd" stays in
    // the buffer for the next call.
    int start = 0;
    while (true) {
        const int end = m_inputBuffer.indexOf('\n', m_scannedUpTo);
        if (end < 0)
            break;
        int lineEnd = end;
        if (lineEnd > start && m_inputBuffer.at(lineEnd - 1) == '\r')
            --lineEnd;
        const QByteArray line = m_inputBuffer.mid(start, lineEnd - start);
        start = end + 1;
        m_scannedUpTo = start;
        if (line.isEmpty())
            continue;
        // Set around the handler only. A nested call just appends to the buffer, which leaves
        // start and m_scannedUpTo valid for this loop.
        m_insideResponseLoop = true;
        handleResponse(line);
        m_insideResponseLoop = false;
        // A handler may have let go of the buffer (shut-down).
        if (start > m_inputBuffer.size()) {
            m_inputBuffer.clear();
            m_scannedUpTo = 0;
            return;
        }
    }
    if (start >= m_inputBuffer.size()) {
        m_inputBuffer.clear();
        m_scannedUpTo = 0;
    } else {
        m_inputBuffer.remove(0, start);
        // The rest is known to hold no line feed, so the next search begins behind it instead of
        // reading a long partial line again and again.
        m_scannedUpTo = m_inputBuffer.size();
    }
    // A stop read just now lets gdb answer what was queued behind the run.
    restartWatchdog(this, m_watchdogTimer, !m_pendingCommands.isEmpty());
}

// Handles one complete line: an optional token, a character for the kind of record, then its
// content. Stream records are mostly collected, while result and asynchronous records are parsed
// into a tree and passed on. The bare prompt is logged and otherwise ignored.
void GdbEngine::handleResponse(const QByteArray &line)
{
    if (line.isEmpty())
        return;
    showMessage(QString::fromLocal8Bit(line), ChannelOutput);
    if (line == "(gdb) ")
        return;

    const char *from = line.constData();
    const char *to = from + line.size();
    int token = -1;
    if (isdigit(uchar(*from))) {
        const char *digits = from;
        while (from < to && isdigit(uchar(*from)))
            ++from;
        bool ok = false;
        // A number too large for an int is treated like a missing token, so the record cannot be
        // matched to a wrong command.
        token = QByteArray(digits, int(from - digits)).toInt(&ok);
        if (!ok)
            token = -1;
    }
    if (from == to) {
        qDebug() << "UNKNOWN RESPONSE TYPE ''. REST:" << line;
        return;
    }

    const char kind = *from++;
    switch (kind) {
    case '&': {
        const QByteArray text = cString(from, to);
        if (text.startsWith("warning:")) {
            if (isTerminalWarning(text)) {
                showMessage(QLatin1String("Mostly harmless terminal warning suppressed."),
                            ChannelWarning);
                return;
            }
            showMessage(QString::fromLocal8Bit(text.mid(9)), ChannelAppDebug);
        }
        // Kept for the next result record, which carries it as its log output. Suppressed terminal
        // warnings have returned before this and do not show up there.
        m_pendingLogText += text;
        if (isConnectionLost(text)) {
            notifyInferiorExited();
            return;
        }
        if (settingOn(IdentifyDebugInfoPackages)) {
            static const QByteArray missing = "Missing separate debuginfo for ";
            if (text.startsWith(missing)) {
                m_missingDebugInfoFile = QString::fromLocal8Bit(text.mid(missing.size())).trimmed();
            } else if (text.startsWith("Try: zypper")) {
                const QString command = QString::fromLocal8Bit(text.mid(4)).trimmed();
                ProjectExplorer::Task task(ProjectExplorer::Task::Warning,
                                           tr("Missing debug information for %1\nTry: %2")
                                               .arg(m_missingDebugInfoFile, command),
                                           Utils::FileName(), 0, Core::Id("Debuginfo"));
                ProjectExplorer::TaskHub::addTask(task);
                m_debugInfoTaskHandler->addTask(task.taskId, command);
            }
        }
        break;
    }
    case '~': {
        const QByteArray text = cString(from, to);
        if (text.startsWith("bridgemessage={"))
            break;
        // The debugger's script side prints its answers as console text. They are unwrapped into
        // an ordinary response with the token found inside, so the callback cannot tell the
        // difference. This text is not added to the pending console output.
        if (text.startsWith("interpreterresult={")) {
            GdbMi all;
            all.parseTextAsTuple(text);
            DebuggerResponse response;
            response.resultClass = ResultDone;
            response.token = all["token"].toInt();
            response.data = all["interpreterresult"];
            handleResultRecord(&response);
            break;
        }
        if (text.startsWith("interpreterasync={")) {
            GdbMi all;
            all.parseTextAsTuple(text);
            if (all["asyncclass"].data() == "breakpointmodified")
                updateInterpreterBreakpoint(all["interpreterasync"]);
            break;
        }
        m_pendingConsoleText += text;

        // Every pattern needs one of these words: most lines are spared the search.
        if (inferiorPid() == 0
                && (text.contains("hread") || text.contains("Switching to process"))) {
            static const QRegularExpression lwp(
                    QLatin1String("New .hread 0x[0-9a-f]+ \\(LWP ([0-9]*)\\)"));
            static const QRegularExpression hread(
                    QLatin1String("New .hread ([0-9]+)\\.0x[0-9a-f]*"));
            static const QRegularExpression switching(
                    QLatin1String("Switching to process ([0-9]+)"));
            const QString decoded = QString::fromLocal8Bit(text);
            for (const QRegularExpression *re : {&lwp, &hread, &switching}) {
                const QRegularExpressionMatch match = re->match(decoded);
                if (match.hasMatch()) {
                    // The first pattern that matches wins. "New Thread 0x7f12 (LWP 4242)" and "New
                    // Thread 4242.0x1a" both give 4242, the latter from the part before the dot.
                    takeInferiorPidFromOutput(match.captured(1).toLatin1());
                    break;
                }
            }
        }

        if (text.startsWith("Reading symbols from ")) {
            showStatusMessage(tr("Reading %1...").arg(QString::fromLocal8Bit(text.mid(21))), 1000);
            nudgeProgress();
        } else if (text.startsWith("[New ") || text.startsWith("[Thread ")) {
            QByteArray shown = text;
            if (shown.endsWith('\n'))
                shown.chop(1);
            nudgeProgress();
            showStatusMessage(QString::fromLocal8Bit(shown), 1000);
        } else if (text.startsWith("gdb: unknown target exception 0x")) {
            quint32 code = 0;
            // Remembered beyond this line because gdb reports the failed start separately;
            // handleResultRecord puts this text in front of that error.
            m_lastWindowsException = windowsExceptionText(text, &code);
            showMessage(m_lastWindowsException, ChannelMisc);
            const auto type = isFatalExceptionCode(code) ? ProjectExplorer::Task::Error
                                                         : ProjectExplorer::Task::Warning;
            ProjectExplorer::TaskHub::addTask(ProjectExplorer::Task(
                    type, m_lastWindowsException, Utils::FileName(), -1,
                    Core::Id("DebugRuntime")));
        }
        break;
    }
    case '@':
        readDebugeeOutput(cString(from, to));
        break;
    case '*':
    case '+':
    case '=': {
        const char *classStart = from;
        while (from < to && ((*from >= 'a' && *from <= 'z') || *from == '-'))
            ++from;
        const QByteArray asyncClass(classStart, int(from - classStart));
        // A record like *stopped,reason="exited",thread-id="1" ends up as class "stopped" and a
        // tuple with two children. The type is set at once so that a record without results still
        // gives an empty tuple.
        GdbMi result;
        result.setType(GdbMi::Tuple);
        while (from < to) {
            // Results must be separated by commas. Anything else means the record is malformed,
            // and the parts read so far are discarded rather than passed on incomplete.
            if (*from != ',') {
                result = GdbMi();
                result.setType(GdbMi::Tuple);
                break;
            }
            ++from;
            GdbMi data;
            data.parseResultOrValue(from, to);
            if (data.isValid())
                result.addChild(data);
        }
        handleAsyncOutput(asyncClass, result);
        break;
    }
    case '^': {
        DebuggerResponse response;
        response.token = token;
        const char *classStart = from;
        while (from < to && *from >= 'a' && *from <= 'z')
            ++from;
        response.resultClass = resultClassFromName(QByteArray(classStart, int(from - classStart)));
        if (from < to) {
            if (*from == ',') {
                ++from;
                response.data.parseTuple(from, to);
            }
            response.data.setType(GdbMi::Tuple);
            response.data.setName("data");
        }
        // All stream text since the previous result record goes to this one. Clearing it before
        // the handler runs keeps it from being credited to the next command as well.
        response.logStreamOutput = m_pendingLogText;
        response.consoleStreamOutput = m_pendingConsoleText;
        m_pendingLogText.clear();
        m_pendingConsoleText.clear();
        handleResultRecord(&response);
        break;
    }
    default:
        qDebug() << "UNKNOWN RESPONSE TYPE '" << kind << "'. REST:" << QByteArray(from, int(to - from));
        break;
    }
}

// Finds the command a reply belongs to, takes it from the pending tables and runs its callback.
// Stale replies end early, and the follow-up work comes after the callback because it may have
// sent further commands. Records without a token belong to no command and are ignored.
void GdbEngine::handleResultRecord(DebuggerResponse *response)
{
    const int token = response->token;
    if (token == -1)
        return;

    // A token can be answered twice: first with "running", which takes the entry, then with an
    // error when the run fails. Only errors are acted on, and they are told apart by gdb's message
    // text, so the order of these tests and their wording matter.
    if (!m_pendingCommands.contains(token)) {
        showMessage(QString::fromLatin1("COOKIE FOR TOKEN %1 ALREADY EATEN (%2). "
                                        "TWO RESPONSES FOR ONE COMMAND?")
                        .arg(token).arg(QLatin1String(stateName(state()))));
        if (response->resultClass != ResultError)
            return;
        const QByteArray msg = response->data["msg"].data();
        const QString message = QString::fromLocal8Bit(msg);
        if (msg == "Cannot find new threads: generic error") {
            showMessage(QLatin1String("APPLYING WORKAROUND #1"));
            showPlainBox(QMessageBox::Critical, tr("Executable failed"), message);
            showStatusMessage(tr("Process failed to start"));
            notifyInferiorIll();
        } else if (msg == "\"finish\" not meaningful in the outermost frame.") {
            // The program has not moved, so the engine is put back into the stopped state.
            notifyInferiorStopOk();
        } else if (msg.startsWith("Cannot find bounds of current function")) {
            // Without known function bounds a step over a source line is impossible, so a single
            // instruction is stepped instead. The stop is reported first, as the program must
            // count as stopped before it can be stepped.
            showMessage(QLatin1String("APPLYING WORKAROUND #3"));
            notifyInferiorStopOk();
            executeNextI();
        } else if (msg.startsWith("Couldn't get registers: No such process.")) {
            showMessage(QLatin1String("APPLYING WORKAROUND #4"));
            notifyInferiorStopOk();
        } else if (msg.contains("Cannot insert breakpoint")) {
            showMessage(QLatin1String("APPLYING WORKAROUND #5"));
            showPlainBox(QMessageBox::Critical, tr("Setting breakpoints failed"), message);
            ORB_CHECK(state() == InferiorRunOk);
            notifyInferiorSpontaneousStop();
            notifyEngineIll();
        } else if (isConnectionLost(msg)) {
            notifyInferiorExited();
        } else {
            if (msg.startsWith("During startup program exited with"))
                notifyInferiorExited();
            QString text = message;
            if (!m_lastWindowsException.isEmpty())
                text = m_lastWindowsException + QLatin1Char('\n') + text;
            showPlainBox(QMessageBox::Critical, tr("Executable Failed"), text);
            showStatusMessage(tr("Executable failed: %1").arg(text));
        }
        return;
    }

    // Taken out before the callback runs, so the checks for an empty table below do not count this
    // command.
    const DebuggerCommand command = m_pendingCommands.take(token);
    const int flags = m_pendingFlags.take(token);

    if (settingOn(LogTimeStamps)) {
        showMessage(QString::fromLatin1("Response time: %1: %2 s")
                        .arg(QString::fromLocal8Bit(command.function))
                        .arg(QString::number((currentMsecs() - command.postTime) / 1000.0, 'g',
                                             QLocale::FloatingPointShortest)),
                    ChannelTime);
    }

    // This command's flags are already gone from the table, so the flag stays set only while
    // another locals request is still waiting.
    if (flags & LocalsUpdate) {
        m_inLocalsUpdate = std::any_of(m_pendingFlags.cbegin(), m_pendingFlags.cend(),
                                       [](int other) { return other & LocalsUpdate; });
    }

    // The program may have moved on since this was sent, so the callback is not run. Only commands
    // marked as droppable qualify; others are handled however old they are.
    if (token < m_tokenBarrier && (flags & DroppableResult)) {
        // A stale request's calls are popped all the same; nobody reads it again.
        if ((flags & LocalsUpdate) && !m_inLocalsUpdate && m_callsToUnwind > 0)
            unwindCalledFunction(0, false);
        return;
    }

    const ResultClass resultClass = response->resultClass;
    // Errors and "done" are acceptable for every command, "running" and "exit" only if the command
    // announced them. An unexpected class is logged, but the callback still gets the response, so
    // callbacks must check the class themselves.
    bool isExpected = resultClass == ResultError || resultClass == ResultDone
            || (resultClass == ResultRunning && (flags & ExpectsRunning))
            || (resultClass == ResultExit && (flags & ExpectsExit));
    if (!isExpected) {
        const DebuggerRunParameters &rp = runParameters();
        const bool windowsAttach = rp.toolChainAbi.os() == ProjectExplorer::Abi::WindowsOS
                && command.function.startsWith("attach")
                && (rp.startMode == AttachExternal || rp.useTerminal);
        if (!windowsAttach) {
            const QString text = QString::fromLatin1("UNEXPECTED RESPONSE '%1' TO COMMAND '%2'")
                    .arg(QLatin1String(resultClassName(resultClass)),
                         QString::fromLocal8Bit(command.function));
            showMessage(text);
            qWarning("%s (%s:%d)", qPrintable(text), __FILE__, __LINE__);
        }
    }

    if (command.callback)
        command.callback(*response);

    // Synchronisation waits for the last outstanding breakpoint command; with three pending, the
    // first two replies only lower the count.
    if (flags & UpdatesBreakpoints) {
        --m_pendingBreakpointCommands;
        if (m_pendingBreakpointCommands < 1)
            attemptBreakpointSynchronization();
    }

    if (m_allCommandsDoneAction && m_pendingCommands.isEmpty()) {
        showMessage(QLatin1String("ALL COMMANDS DONE; INVOKING CALLBACK"));
        // Copied and cleared before the call, so the action can install a successor without losing
        // it and cannot run twice. If the last reply said "running", the action is dropped, as the
        // program is no longer at rest.
        const std::function<void()> action = m_allCommandsDoneAction;
        m_allCommandsDoneAction = nullptr;
        if (resultClass != ResultRunning)
            action();
    }

    if (m_pendingCommands.isEmpty() || repliesWaitForStop(this))
        m_watchdogTimer.stop();
}

// The words must fill a whole line: "Quit\n" counts, while "Quit anyway?" or "Type Quit" does not.
// This keeps ordinary text that merely mentions them from ending the session.
bool GdbEngine::isConnectionLost(const QByteArray &text)
{
    for (const char *words : {"Remote connection closed",
                              "Remote communication error.  Target disconnected.: No error.",
                              "Quit"}) {
        const QByteArray needle(words);
        const int pos = text.indexOf(needle);
        if (pos < 0)
            continue;
        const int after = pos + needle.size();
        if ((pos == 0 || text.at(pos - 1) == '\n')
                && (after == text.size() || text.at(after) == '\n')) {
            return true;
        }
    }
    return false;
}

// Looks for two hexadecimal numbers, the code and the address: "exception 0xc0000005 at 0x401000"
// yields both. If the second is missing, a general text is returned and code stays 0. Base 0 lets
// the conversion accept the "0x" prefix.
QString GdbEngine::windowsExceptionText(const QByteArray &text, quint32 *code)
{
    *code = 0;
    const int first = text.indexOf("0x");
    const int blank = first < 0 ? -1 : text.indexOf(' ', first);
    const int second = blank < 0 ? -1 : text.indexOf("0x", blank);
    if (second < 0)
        return tr("An exception was triggered.");
    *code = text.mid(first, blank - first).toUInt(nullptr, 0);
    const quint64 address = text.mid(second).trimmed().toULongLong(nullptr, 0);
    QString formatted;
    QTextStream str(&formatted);
    formatWindowsExceptionText(*code, address, 0, 0, 0, str);
    str.flush();
    return tr("An exception was triggered:") + QLatin1Char(' ') + formatted + QLatin1Char('.');
}

void GdbEngine::readGdbStandardError()
{
    const QByteArray err = m_gdbProc.readAllStandardError();
    showMessage(QLatin1String("UNEXPECTED GDB STDERR: ") + QString::fromLocal8Bit(err));
    if (err == "Undefined command: \"bb\".  Try \"help\".\n" || err.startsWith("BFD: reopening"))
        return;
    qWarning() << "Unexpected GDB stderr:" << err;
}

void GdbEngine::readDebugeeOutput(const QByteArray &bytes)
{
    // The comparison leaves out two characters at either end, so at least four are needed for a
    // valid length.
    if (bytes.size() >= 4) {
        const QByteArray inner = bytes.mid(2, bytes.size() - 4);
        if (inner == terminalWarning1 || inner == terminalWarning2)
            return;
    }
    // The decoder state lives in the engine because output may be split in the middle of a
    // multi-byte character. The first half then gives no text yet, and the next call completes it.
    const QString text = m_inferiorOutputCodec->toUnicode(bytes.constData(), bytes.size(),
                                                          &m_inferiorOutputState);
    if (!text.isEmpty())
        showMessage(text, ChannelAppOutput);
}

// --- Watchdog

void GdbEngine::setWatchdogFloorForTesting(int milliseconds)
{
    watchdogFloorMs = milliseconds;
}

int GdbEngine::watchdogFloor()
{
    return watchdogFloorMs;
}

// Runs when gdb has been silent for a full interval. With nothing pending it only leaves a log
// entry; otherwise it lists the waiting commands and asks whether to stop debugging.
void GdbEngine::commandTimeout()
{
    QList<int> tokens = m_pendingCommands.keys();
    // Tokens grow with each command, so sorting them lists the commands in the order they were
    // sent.
    std::sort(tokens.begin(), tokens.end());
    for (int token : tokens) {
        showMessage(QString::number(token) + QLatin1String(": ")
                    + QString::fromLocal8Bit(m_pendingCommands.value(token).function));
    }
    if (tokens.isEmpty()) {
        showMessage(QLatin1String("\nNON-CRITICAL TIMEOUT\n"));
        return;
    }
    QStringList functions;
    for (int token : tokens)
        functions << QLatin1Char('"') + QString::fromLocal8Bit(m_pendingCommands.value(token).function)
                         + QLatin1Char('"');
    showMessage(QLatin1String("TIMED OUT WAITING FOR GDB REPLY. COMMANDS STILL IN PROGRESS: ")
                + functions.join(QLatin1String(", ")));

    // One question at a time; the box returns at once so replies keep coming.
    if (m_watchdogBox)
        return;
    const int seconds = m_watchdogTimer.interval() / 1000;
    QMessageBox *box = showMessageBox(
            QMessageBox::Critical, tr("GDB not responding"),
            tr("The gdb process has not responded to a command within %n second(s). This could "
               "mean it is stuck in an endless loop or taking longer than expected to perform "
               "the operation.\nYou can choose between waiting longer or aborting debugging.",
               nullptr, seconds),
            QMessageBox::Ok | QMessageBox::Cancel);
    box->button(QMessageBox::Ok)->setText(tr("Stop debugging"));
    box->button(QMessageBox::Cancel)->setText(tr("Give GDB more time"));
    box->setObjectName(QLatin1String("GdbNotResponding"));
    m_watchdogBox = box;
    // Runs later, from the event loop, so gdb may have answered in the meantime. Only the "Stop
    // debugging" button kills gdb; closing the box in another way counts as waiting on.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box->clickedButton() == box->button(QMessageBox::Ok)) {
            showMessage(QLatin1String("KILLING DEBUGGER AS REQUESTED BY USER"));
            m_gdbProc.kill();
            notifyEngineShutdownFailed();
        } else {
            showMessage(QLatin1String("CONTINUE DEBUGGER AS REQUESTED BY USER"));
        }
    });
}

} // namespace Debugger::Internal
