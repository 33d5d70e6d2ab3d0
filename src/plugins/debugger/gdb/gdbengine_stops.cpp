/*
 * Turns gdb's asynchronous records into engine state, model updates and status messages.
 * handleAsyncOutput() picks a branch by record class; a stop then passes through
 * handleStoppedRecord(), processStop() and reportStopReason(), which leaves the rest to
 * handleStop2() from the event loop. The first stop is split: its second stage runs only in the
 * reply to a library-loading command, so the later stages check the state again. What one stage
 * learns is kept in members such as the signal to pass on and the name of the result variable.
 * File names from stop records go through normalizeReportedPath(), which can search a source tree
 * that a worker indexes.
 */
#include "gdbengine.h"

#include "../breakhandler.h"
#include "../debuggeractions.h"
#include "../debuggerrunparameters.h"
#include "../moduleshandler.h"
#include "../threadshandler.h"

#include <projectexplorer/abi.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

namespace Debugger::Internal {

// The do/while wrapper makes the macro one statement, so it can stand in an unbraced if. It calls
// checkState() unqualified and passes the place of use, not of this definition.
#define CHECK_STATE(s) do { checkState(s, __FILE__, __LINE__); } while (0)

static bool isWindowsHost()
{
    // Asks about the machine the debugger itself runs on. reportStopReason() and
    // interruptSignalName() look at the target's ABI instead, and the two can differ in remote
    // debugging.
    return ProjectExplorer::Abi::hostAbi().os() == ProjectExplorer::Abi::WindowsOS;
}

// The base name of a module's path, up to its first '.'.
static QString moduleNameOf(const QString &path)
{
    // "/usr/lib/libfoo.so.1.2" gives "libfoo"; an empty path gives an empty name.
    return QFileInfo(path).baseName();
}

// Frames inside Qt's own plumbing that stepping should leave at once.
static bool shouldStepOutOf(const QString &function, const QString &file)
{
    // Matching the end of the name also catches a Qt built in a namespace: "MyQt::QMutexPool::get"
    // passes as well as the plain name.
    if (function.endsWith(QLatin1String("QObjectPrivate::setCurrentSender"))
            || function.endsWith(QLatin1String("QMutexPool::get")))
        return true;
    // A .cpp file is decided completely in this block. For qobject.cpp only the listed functions
    // are left by a step out; its other functions yield false here and are then caught by
    // shouldStepThrough(), which takes the whole file.
    if (file.endsWith(QLatin1String(".cpp"))) {
        if (file.endsWith(QLatin1String("/qmetaobject.cpp"))
                && function.endsWith(QLatin1String("QMetaObject::methodOffset")))
            return true;
        if (file.endsWith(QLatin1String("/qobject.cpp"))
                && (function.endsWith(QLatin1String("QObjectConnectionListVector::at"))
                    || function.endsWith(QLatin1String("~QObject"))))
            return true;
        return file.endsWith(QLatin1String("/qmutex.cpp"))
                || file.endsWith(QLatin1String("/qthread.cpp"))
                || file.endsWith(QLatin1String("/qthread_unix.cpp"));
    }
    if (file.endsWith(QLatin1String(".h"))) {
        static const char *const headers[] = {
            "/qobject.h", "/qmutex.h", "/qvector.h", "/qlist.h", "/qhash.h", "/qmap.h",
            "/qshareddata.h", "/qstring.h", "/qglobal.h"
        };
        for (const char *header : headers) {
            if (file.endsWith(QLatin1String(header)))
                return true;
        }
        return false;
    }
    return file.contains(QLatin1String("/qbasicatomic"))
            || file.contains(QLatin1String("/qorderedmutexlocker_p"))
            || file.contains(QLatin1String("/qatomic"));
}

// Frames of signal dispatch and of the generated accessors: a further step in can still reach the
// slot or the private object's code, which a step out would pass by. processStop() asks this only
// after shouldStepOutOf() has said no.
static bool shouldStepThrough(const QString &function, const QString &file)
{
    static const char *const files[] = {
        "/qobject.cpp", "/moc_qobject.cpp", "/qmetaobject.cpp", "/qmetaobject_p.h", ".moc"
    };
    for (const char *suffix : files) {
        if (file.endsWith(QLatin1String(suffix)))
            return true;
    }
    return function.endsWith(QLatin1String("::qt_metacall"))
            || function.endsWith(QLatin1String("::d_func"))
            || function.endsWith(QLatin1String("::q_func"));
}

// The model's breakpoint for gdb's number; none without a model.
static Breakpoint breakpointOf(const BreakHandler *handler, const QByteArray &number)
{
    return handler ? handler->breakpointByResponseId(BreakpointResponseId(number)) : Breakpoint();
}

// --- asynchronous records

void GdbEngine::handleAsyncOutput(const QByteArray &asyncClass, const GdbMi &result)
{
    const QString id = QString::fromLatin1(result["id"].data());
    if (asyncClass == "stopped") {
        // A stop while the bridge reads the variables is one inside a function
        // an evaluator or dumper called, not a stop of the program; its end is.
        if (m_inLocalsUpdate && !result["reason"].data().startsWith("exited")) {
            // The record goes no further into the stop stages, so the engine's state stays as it
            // is. noteStopInCalledFunction() counts the stop where frames were left behind, and
            // the reply to the variables fetch uses that count to pop them.
            showMessage(QLatin1String("UNEXPECTED *stopped NOTIFICATION IGNORED"), ChannelWarning);
            noteStopInCalledFunction(result);
            return;
        }
        handleStoppedRecord(result);
        m_pendingLogText.clear();
        m_pendingConsoleText.clear();
    } else if (asyncClass == "running") {
        if (m_inLocalsUpdate) {
            showMessage(QLatin1String("UNEXPECTED *running NOTIFICATION IGNORED"), ChannelWarning);
            return;
        }
        // The thread model is told in every state; the switch below only decides whether the
        // engine's own state must follow.
        threadsHandler()->notifyRunning(result["thread-id"].data());
        switch (state()) {
        case InferiorRunOk:
        case InferiorSetupRequested:
            showMessage(QString::fromLatin1("NOTE: INFERIOR STILL RUNNING IN STATE %1.")
                        .arg(QLatin1String(stateName(state()))), ChannelDebug);
            break;
        // A "running" that crosses a stop or shutdown request must not take the state back to
        // running: handleStoppedRecord() relies on finding InferiorStopRequested to answer the
        // request with notifyInferiorStopOk().
        case InferiorStopRequested:
        case InferiorShutdownRequested:
            break;
        default:
            notifyInferiorRunOk();
            break;
        }
    } else if (asyncClass == "library-loaded") {
        // A library's names are paths in the system's encoding, as in
        // "info shared": read alike, its rows are one module.
        const QString library = QString::fromLocal8Bit(result["id"].data());
        if (!library.isEmpty())
            showStatusMessage(tr("Library %1 loaded").arg(library), 1000);
        nudgeProgress();
        Module module;
        module.hostPath = QString::fromLocal8Bit(result["host-name"].data());
        module.modulePath = QString::fromLocal8Bit(result["target-name"].data());
        module.moduleName = moduleNameOf(module.hostPath);
        modulesHandler()->updateModule(module);
    } else if (asyncClass == "library-unloaded") {
        nudgeProgress();
        showStatusMessage(tr("Library %1 unloaded")
                              .arg(QString::fromLocal8Bit(result["id"].data())), 1000);
    } else if (asyncClass == "thread-group-added") {
        // The group gets its process with "thread-group-started".
    } else if (asyncClass == "thread-group-created" || asyncClass == "thread-group-started") {
        nudgeProgress();
        showStatusMessage(tr("Thread group %1 created").arg(id), 1000);
        // The id may be a process number or a gdb name. "i1" does not parse and yields 0, so the
        // "pid" field is tried next; with id "i1" and pid "4711" the engine is told 4711. If
        // neither gives a number, no pid is announced.
        qint64 pid = result["id"].data().toLongLong();
        if (!pid)
            pid = result["pid"].data().toLongLong();
        if (pid)
            notifyInferiorPid(pid);
        noteThreadGroupCreated(result);
    } else if (asyncClass == "thread-created") {
        showStatusMessage(tr("Thread %1 created").arg(id), 1000);
        ThreadData thread;
        thread.id = ThreadId(result["id"].data().toLongLong());
        thread.groupId = result["group-id"].data();
        threadsHandler()->updateThread(thread);
    } else if (asyncClass == "thread-group-exited") {
        showStatusMessage(tr("Thread group %1 exited").arg(id), 1000);
        noteThreadGroupExited(result);
    } else if (asyncClass == "thread-exited") {
        showStatusMessage(tr("Thread %1 in group %2 exited")
                          .arg(id, QString::fromLatin1(result["group-id"].data())), 1000);
        threadsHandler()->removeThread(ThreadId(result["id"].data().toLongLong()));
    } else if (asyncClass == "thread-selected") {
        showStatusMessage(tr("Thread %1 selected").arg(id), 1000);
    } else if (asyncClass == "breakpoint-modified" || asyncClass == "breakpoint-created"
               || asyncClass == "breakpoint-deleted") {
        handleBreakpointNotice(asyncClass, result);
    } else if (asyncClass == "cmd-param-changed" || asyncClass == "memory-changed"
               || asyncClass == "tsv-created" || asyncClass == "tsv-modified") {
        // Nothing the views show.
    } else {
        qDebug() << "IGNORED ASYNC OUTPUT" << asyncClass << result.toString();
    }
}

void GdbEngine::noteThreadGroupCreated(const GdbMi &result)
{
    threadsHandler()->notifyGroupCreated(result["id"].data(), result["pid"].data());
}

void GdbEngine::noteThreadGroupExited(const GdbMi &result)
{
    // The engine's state changes only if the threads handler answers true for this group;
    // otherwise the exit ends here.
    if (!threadsHandler()->notifyGroupExited(result["id"].data()))
        return;
    // A pending rerun expects the old process to end. The flag swallows that single exit and is
    // cleared with it, so the next exit counts as the program's own. The comparison after it
    // depends on the order in which the states are declared.
    if (m_rerunPending) {
        m_rerunPending = false;
    } else if (state() >= InferiorShutdownOk) {
        // The end of a program the session already let go (a kill or detach
        // answered, the engine on its way down): reporting it again would
        // take the state back and shut the engine down twice.
        showMessage(QString::fromLatin1("NOTE: INFERIOR EXITED IN STATE %1").arg(stateName(state())));
    } else {
        notifyInferiorExited();
    }
}

// --- the three stages of a stop

void GdbEngine::handleStoppedRecord(const GdbMi &data)
{
    // The terminal's trap is expected once per session run in a terminal.
    const bool expectTerminalTrap = m_expectTerminalTrap || (m_terminalTrap && !m_terminalTrapPassed);
    // Applies to Windows hosts only, and only to a record that is empty or has no reason. Both
    // flags are settled here, so a second such record is handled as an ordinary stop unless the
    // trap is expected anew.
    if (expectTerminalTrap && isWindowsHost()
            && (data.childCount() == 0 || !data["reason"].isValid())) {
        m_expectTerminalTrap = false;
        m_terminalTrapPassed = true;
        showMessage(QLatin1String("IGNORING TERMINAL SIGTRAP"), ChannelMisc);
        return;
    }

    // The group's exit record may have ended the session already: the exit
    // is reported all the same.
    const QByteArray reason = data["reason"].data();
    // The three exit reasons come before the isDying() test, so their text is shown during a
    // shutdown too. They return before anything that needs a live, stopped program.
    if (reason == "exited-normally") {
        showInferiorExitMessage(tr("Application exited normally"));
        return;
    }
    if (reason == "exited-signalled") {
        showInferiorExitMessage(tr("Application exited after receiving signal %1")
                                .arg(QString::fromLatin1(data["signal-name"].data())));
        return;
    }
    if (reason == "exited") {
        // gdb writes the code in octal with a leading zero ("0207" for 135).
        const QByteArray code = data["exit-code"].data();
        bool ok = false;
        // Base 0 lets the prefix choose the number system: "010" is read as octal and shown as 8.
        // Text that does not parse is shown as gdb sent it.
        const int value = code.toInt(&ok, 0);
        showInferiorExitMessage(tr("Application exited with exit code %1")
                                .arg(ok ? QString::number(value) : QString::fromLatin1(code)));
        return;
    }

    // During shutdown a stop merely confirms that the program has halted. Going on would break
    // processStop(), which asserts that the engine is not dying.
    if (isDying()) {
        notifyInferiorStopOk();
        return;
    }

    // Both values belong to a single stop. A SIGSEGV noted by reportStopReason() for the previous
    // stop must not be carried over to this one, so the reset has to come before the later stages
    // run.
    m_signalToPass.clear();
    m_callsToUnwind = 0;
    threadsHandler()->notifyStopped(data["stopped-thread"].data());

    const GdbMi frame = data["frame"];
    const QByteArray from = frame["from"].data();
    const bool inTerminal = runParameters().useTerminal;

    // The terminal stub's SIGSTOP is recognised by the frame lying in the dynamic loader, under
    // its 32-bit or 64-bit name; a SIGSTOP anywhere else is shown to the user. The stop is
    // announced before the continue, so that the state passes through "stopped" in between.
    if (inTerminal && reason == "signal-received" && data["signal-name"].data() == "SIGSTOP"
            && (from.endsWith("/ld-linux.so.2") || from.endsWith("/ld-linux-x86-64.so.2"))) {
        showMessage(QLatin1String("INTERNAL CONTINUE AFTER SIGSTOP FROM STUB"), ChannelMisc);
        notifyInferiorSpontaneousStop();
        continueInferiorInternal();
        return;
    }

    // This stop was asked for by the engine, hence notifyInferiorStopOk() and not the spontaneous
    // variant used above. The flag is cleared before continuing so that the next stop is shown.
    // Returning here also leaves the library loading to a later stop.
    if (m_stoppedTemporarily) {
        showMessage(QLatin1String("INTERNAL CONTINUE AFTER TEMPORARY STOP"), ChannelMisc);
        m_stoppedTemporarily = false;
        notifyInferiorStopOk();
        continueInferiorInternal();
        return;
    }

    bool more = true;
    if (!m_fullStartDone) {
        // Libraries are loaded lazily: the first stop loads them and
        // finishes in the reply.
        m_fullStartDone = true;
        // The lambda holds its own copy of the record, because the reply arrives after this call
        // has returned. The flag is already set, so a further stop does not send the command
        // again, and clearing "more" keeps processStop() from running twice for this record.
        runCommand(DebuggerCommand("sharedlibrary .*",
                                   [this, data](const DebuggerResponse &) { processStop(data); }));
        more = false;
    }

    const BreakpointResponseId responseId(data["bkptno"].data());

    QString function;
    QByteArray language;
    QString fullName;
    int line = 0;
    if (frame.isValid()) {
        function = QString::fromLatin1(frame["function"].data());
        if (function.isEmpty())
            function = QString::fromLatin1(frame["func"].data());
        language = frame["language"].data();
        const GdbMi lineMi = frame["line"];
        if (lineMi.isValid()) {
            line = lineMi.data().toInt();
            // An empty result means that no usable file was found; the name gdb printed is then
            // kept as it is.
            fullName = normalizeReportedPath(QString::fromLocal8Bit(frame["fullname"].data()));
            if (fullName.isEmpty())
                fullName = QString::fromLocal8Bit(frame["file"].data());
        }
    } else {
        showMessage(QLatin1String("INVALID STOPPED REASON"), ChannelWarning);
    }

    if (responseId.isValid() && frame.isValid() && breakHandler()) {
        const Breakpoint bp = breakHandler()->breakpointByResponseId(responseId);
        if (bp.isValid()) {
            // The marker's file is taken from gdb's answer first, then from what the user
            // requested, and last from the frame of this stop.
            QString file = bp.response().fileName;
            if (file.isEmpty())
                file = bp.parameters().fileName;
            if (file.isEmpty())
                file = fullName;
            bp.setMarkerFileAndLine(file, line);
        }
    }

    const Utils::SavedAction *byInstruction = settingAction(OperateByInstruction);
    // The source is shown from the stop record alone, without waiting for another reply. The jump
    // is skipped when operating by instruction, for files that do not exist here, for JavaScript
    // frames and for the two QML hook functions, whose own source is not the place of interest.
    if (line != 0 && !(byInstruction && byInstruction->isChecked())
            && QFileInfo::exists(fullName)
            && function != QLatin1String("qt_v4TriggeredBreakpointHook")
            && function != QLatin1String("qt_qmlDebugMessageAvailable")
            && language != "js") {
        gotoLocation(Location(fullName, line, true));
    }

    // The state has to reach InferiorStopOk before the next stage. InferiorRunRequested is
    // accepted too, because a stop can arrive before the "running" record that would have moved
    // the state on.
    switch (state()) {
    case InferiorRunOk:
    case InferiorRunRequested:
        notifyInferiorSpontaneousStop();
        break;
    case InferiorStopOk:
        break;
    case InferiorStopRequested:
        notifyInferiorStopOk();
        break;
    case EngineRunRequested:
        notifyEngineRunAndInferiorStopOk();
        if (inTerminal)
            continueInferiorInternal();
        return;
    default:
        ORB_ASSERT_STRING("a state that expects a stop");
        break;
    }

    CHECK_STATE(InferiorStopOk);
    if (more)
        processStop(data);
}

void GdbEngine::processStop(const GdbMi &data)
{
    // This can run from a command's reply some time after the stop was recorded, so it tests the
    // state itself and does not rely on the first stage.
    CHECK_STATE(InferiorStopOk);
    ORB_ASSERT(!isDying(), return);

    const QByteArray reason = data["reason"].data();
    // Only finished steps and step-outs are skipped; a breakpoint inside one of those files still
    // stops. The new step ends in another stop record that comes through here again, so the chain
    // goes on until a frame matches neither list.
    if (boolSetting(SkipKnownFrames)
            && (reason == "end-stepping-range" || reason == "function-finished")) {
        const GdbMi frame = data["frame"];
        // gdb's own records name it "func", as the first stage knows.
        QString function = QString::fromLatin1(frame["function"].data());
        if (function.isEmpty())
            function = QString::fromLatin1(frame["func"].data());
        const QString file = QString::fromLocal8Bit(frame["file"].data());
        // The order matters: ~QObject in qobject.cpp matches both tests, and it should be left,
        // not stepped through.
        if (shouldStepOutOf(function, file)) {
            executeStepOut();
            return;
        }
        if (shouldStepThrough(function, file)) {
            executeStep();
            return;
        }
    }

    // Overwritten at each stop that gets this far, also with an empty name, so that a value
    // returned by an earlier step out is not offered again. fetchVariables() sends it to the
    // bridge.
    const GdbMi resultVar = data["gdb-result-var"];
    m_resultVarName = resultVar.isValid() ? resultVar.data() : QByteArray();

    // Sent once, at the first stop that is not skipped above; changing the setting later has no
    // effect through this path.
    if (!m_dumpersPolicySent) {
        m_dumpersPolicySent = true;
        const bool plain = m_gdbVersion >= 70400 && boolSetting(LoadGdbDumpers);
        // Droppable: nothing waits for its reply, and a step right after the
        // stop must be able to set its token barrier.
        runCommand(DebuggerCommand(plain ? "importPlainDumpers on" : "importPlainDumpers off",
                                   DroppableResult));
    }

    reportStopReason(data);
}

void GdbEngine::reportStopReason(const GdbMi &data)
{
    CHECK_STATE(InferiorStopOk);
    ORB_ASSERT(!isDying(), return);

    const DebuggerRunParameters &rp = runParameters();
    const QByteArray reason = data["reason"].data();
    const bool stopper = rp.toolChainAbi.os() == ProjectExplorer::Abi::WindowsOS
            && rp.useTerminal && reason == "signal-received"
            && data["signal-name"].data() == "SIGTRAP";

    if (reason == "watchpoint-trigger") {
        const GdbMi wpt = data["wpt"];
        const int number = wpt["number"].data().toInt();
        const Breakpoint bp = breakpointOf(breakHandler(), wpt["number"].data());
        const QByteArray exp = wpt["exp"].data();
        bool ok = false;
        // The first character is the dereferencing star: "*0x601040" becomes "0x601040", which
        // base 0 reads as 6295616. An expression that is no plain address gives 0, but the number
        // is used only in the message for address watchpoints.
        const quint64 address = exp.mid(1).toULongLong(&ok, 0);
        QString message = bp.type() == WatchpointAtExpression
                ? bp.watchpointAtExpressionHitMessage(number, bp.expression())
                : bp.watchpointAtAddressHitMessage(number, address);
        const GdbMi value = data["value"];
        const GdbMi oldValue = value["old"];
        const GdbMi newValue = value["new"];
        // The sentence is added only if both values are present, since a record may carry just one
        // of them.
        if (oldValue.isValid() && newValue.isValid()) {
            message += QLatin1Char(' ') + tr("Value changed from %1 to %2.")
                    .arg(QString::fromLatin1(oldValue.data()), QString::fromLatin1(newValue.data()));
        }
        showStatusMessage(message);
    } else if (reason == "breakpoint-hit") {
        GdbMi numberMi = data["bkptno"];
        // Records that lack "bkptno" may carry the breakpoint's number as "number".
        if (!numberMi.isValid())
            numberMi = data["number"];
        const Breakpoint bp = breakpointOf(breakHandler(), numberMi.data());
        const QString thread = QString::fromLatin1(data["thread-id"].data());
        const int number = numberMi.data().toInt();
        // A one-shot breakpoint may be gone from the model by the time its hit is reported; the
        // remembered number and id still let the message name it. The test for an empty number
        // keeps a record without one from matching a remembered number that was never set.
        if (!bp.isValid() && !numberMi.data().isEmpty() && numberMi.data() == m_deletedOneShotNumber)
            showStatusMessage(Breakpoint::breakpointHitMessage(m_deletedOneShotId, number, thread));
        else
            showStatusMessage(bp.breakpointHitMessage(number, thread));
    } else {
        QString text = msgStopped(QString::fromLatin1(reason));
        if (reason == "signal-received") {
            const QByteArray name = data["signal-name"].data();
            const QByteArray meaning = data["signal-meaning"].data();
            // The target's interrupt signal and those the run parameters expect keep the general
            // text, open no message box and are not noted for passing on. For a Linux target that
            // covers SIGINT, while SIGUSR1 gets here only if it is listed as expected.
            if (name == interruptSignalName(rp.toolChainAbi) || rp.expectedSignals.contains(name)) {
                showMessage(QString::fromLatin1(name) + QLatin1String(" CONSIDERED HARMLESS. CONTINUING."),
                            ChannelDebug);
            } else {
                showMessage(QLatin1String("HANDLING SIGNAL ") + QString::fromLatin1(name),
                            ChannelDebug);
                // gdb holds this one back on a continue (see the start-up);
                // once the user has seen it, the program gets it.
                if (name == "SIGSEGV")
                    m_signalToPass = name;
                if (boolSetting(UseMessageBoxForSignals) && !stopper)
                    showSignalReceivedBox(QString::fromLatin1(meaning), QString::fromLatin1(name));
                if (!name.isEmpty() && !meaning.isEmpty())
                    text = msgStoppedBySignal(QString::fromLatin1(meaning), QString::fromLatin1(name));
            }
        }
        showStatusMessage(reason.isEmpty() ? msgStopped() : text);
    }

    // The zero timer lets the handling of the current output finish before handleStop2() runs.
    // With the engine as context object, the call is dropped if the engine is destroyed first.
    QTimer::singleShot(0, this, &GdbEngine::handleStop2);
}

QByteArray GdbEngine::interruptSignalName(const ProjectExplorer::Abi &abi)
{
    // A break-in on Windows shows up as a trap, elsewhere as an interrupt. The ABI passed in must
    // be the target's, not the host's.
    return abi.os() == ProjectExplorer::Abi::WindowsOS ? "SIGTRAP" : "SIGINT";
}

// --- file names gdb reports

// Every file below the directory by its name, not following links; dot names
// are left out. Runs in a worker: a large tree must not hold the GUI.
static QHash<QString, QString> walkSourceTree(const QString &directory)
{
    QHash<QString, QString> result;
    // The Hidden filter makes the iterator enter dot directories as well; the name test below
    // drops only files whose own name starts with a dot.
    QDirIterator it(directory, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // insert() replaces an earlier entry: of "a/util.h" and "b/util.h" the one visited last
        // remains, so a base name leads to a single path.
        if (!name.startsWith(QLatin1Char('.')))
            result.insert(name, path);
    }
    return result;
}

// How long a stop waits for the first walk of the source tree; past that the
// stop goes on without it and later stops use the finished walk.
static int s_sourceWalkWaitMs = 150;

void GdbEngine::setSourceWalkWaitForTesting(int milliseconds)
{
    // The limit is shared by all engines in the process. With 0, a stop does not wait for the walk
    // at all.
    s_sourceWalkWaitMs = milliseconds;
}

QString GdbEngine::normalizeReportedPath(const QString &fileName)
{
    QString candidate = fileName;
    // On Windows a readable name becomes an absolute, cleaned path with forward slashes; an
    // unreadable one goes on as reported.
    if (isWindowsHost()) {
        if (fileName.isEmpty())
            return QString();
        const QFileInfo info(fileName);
        if (info.isReadable())
            candidate = QDir::cleanPath(QDir::fromNativeSeparators(info.absoluteFilePath()));
    }
    // With the setting off the name is returned even if no such file can be read, so callers have
    // to test for existence themselves.
    if (!boolSetting(AutoEnrichParameters))
        return candidate;
    if (!candidate.isEmpty() && QFileInfo(candidate).isReadable())
        return candidate;

    const QString sysRoot = runParameters().sysRoot;
    // The sysroot is simply put in front, which is why the name must start with a slash:
    // "/opt/root" and "/usr/include/a.h" give "/opt/root/usr/include/a.h".
    if (!sysRoot.isEmpty() && fileName.startsWith(QLatin1Char('/'))) {
        const QString rooted = sysRoot + fileName;
        if (QFileInfo(rooted).isReadable())
            return rooted;
    }

    // An empty map means that the walk has not been started, has not been taken over yet, or found
    // nothing. If the directory does not exist, the started flag stays false and the next lookup
    // tests for it again.
    if (m_baseNameToFullName.isEmpty()) {
        bool startedNow = false;
        if (!m_sourceWalkStarted) {
            const QString debugDir = sysRoot + QLatin1String("/usr/src/debug");
            if (QFileInfo(debugDir).isDir()) {
                m_sourceWalkStarted = true;
                startedNow = true;
                m_sourceWalk = QtConcurrent::run(walkSourceTree, debugDir);
            }
        }
        // Only the call that started the walk waits; the frames of the same
        // stop must not each wait again.
        if (startedNow) {
            // This blocks the calling thread, polling every two milliseconds until the walk ends
            // or the limit is reached. The walk itself carries on after a timeout.
            QElapsedTimer waited;
            waited.start();
            while (!m_sourceWalk.isFinished() && waited.elapsed() < s_sourceWalkWaitMs)
                QThread::msleep(2);
        }
        // result() would block on an unfinished walk, so isFinished() is asked first. The taken
        // flag stops an empty result from being fetched again at each lookup.
        if (m_sourceWalkStarted && m_sourceWalk.isFinished() && !m_sourceWalkTaken) {
            m_sourceWalkTaken = true;
            m_baseNameToFullName = m_sourceWalk.result();
        }
    }

    // Only the last part of the name is looked up: "/build/app/main.cpp" finds whatever path the
    // walk stored for "main.cpp". An unknown name gives an empty string, not the unreadable path,
    // and handleStoppedRecord() then falls back to the frame's "file".
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString baseName = slash >= 0 ? fileName.mid(slash + 1) : fileName;
    return m_baseNameToFullName.value(baseName);
}

// The program's pid as gdb mentions it in passing; `capture` is a decimal number.
void GdbEngine::takeInferiorPidFromOutput(const QByteArray &capture)
{
    // Text that is no number, or is too large for 64 bits, clears "ok"; it is logged and dropped
    // just like 0, and the known pid stays.
    bool ok = false;
    const qint64 pid = capture.toLongLong(&ok);
    if (!ok || pid == 0) {
        showMessage(QString::fromLatin1("Cannot parse PID from %1").arg(QString::fromLatin1(capture)));
        return;
    }
    // The same pid may already have come with a "thread-group-started" record; announcing it twice
    // is avoided here.
    if (pid == inferiorPid())
        return;
    showMessage(QString::fromLatin1("FOUND PID %1").arg(pid));
    notifyInferiorPid(pid);
}

} // namespace Debugger::Internal
