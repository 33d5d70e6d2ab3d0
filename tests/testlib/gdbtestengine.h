/*
 * Drives a gdb child process asynchronously: each engine action writes a numbered command and
 * returns, and the reply, matched by that number, moves the debugger engine's state on. Output
 * arrives in chunks, is cut into lines and sorted into replies, stop reports and text. A run or
 * step is therefore reported in two parts, first the reply that the program is running, then a
 * separate stop record that ends it. The plain breakpoint list is inserted during inferior setup,
 * while the model's breakpoints go through their own insert, change and remove calls. The pending
 * callbacks, the token counter and the unread output are the state these paths share.
 */
#pragma once

#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerprotocol.h>

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStringList>

#include <functional>

// A small engine over a real gdb in its machine interface: enough to run a
// program to its breakpoints, step, continue and end. Replies are read with
// the engine's own parser; commands are framed by the one framing helper.
// With `handlesBreakpoints` it also claims the model's breakpoints and
// inserts, changes and deletes them through the breakpoint handshake.
// No meta-object of its own, so no moc.
namespace TestLib {

class GdbTestEngine : public Debugger::Internal::DebuggerEngine
{
public:
    explicit GdbTestEngine(const Debugger::Internal::DebuggerRunParameters &parameters,
                           const QString &gdb = QLatin1String("gdb"))
        : DebuggerEngine(parameters), m_gdb(gdb)
    {
        setObjectName(QLatin1String("GdbTestEngine"));
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, this,
                         [this] { readOutput(); });
        // A process that fails to start never emits finished, so this is where setup learns of it.
        // A crash does emit finished and is left to the connection below.
        QObject::connect(&m_process, &QProcess::errorOccurred, this,
                         [this](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart
                                 && state() == Debugger::EngineSetupRequested)
                                 notifyEngineSetupFailed();
                         });
        // QProcess::finished is overloaded in Qt 5, so the signature has to be chosen explicitly.
        QObject::connect(&m_process,
                         QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                         [this](int code, QProcess::ExitStatus status) {
                             handleDebuggerProcessFinished(code, status, QLatin1String("GDB"));
                         });
    }

    ~GdbTestEngine() override
    {
        // Disconnect before killing: the kill and the wait can deliver output and finished
        // signals, and their lambdas would call into an engine that is being destroyed.
        m_process.disconnect();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Where the program should stop, as "-break-insert" takes them.
    QStringList breakpoints;
    // Every stop, as gdb reported it.
    QList<Debugger::Internal::GdbMi> stops;
    QProcess &process() { return m_process; }
    // Whether the model's C++ breakpoints are this engine's to synchronise.
    bool handlesBreakpoints = false;
    // Every breakpoint command sent, in order.
    QList<QByteArray> breakpointCommands;

    bool acceptsBreakpoint(Debugger::Internal::Breakpoint bp) const override
    {
        // With the flag at its default of false no breakpoint is claimed, so a test that wants the
        // model's breakpoints sets it before they are synchronised.
        return handlesBreakpoints && bp.parameters().isCppBreakpoint();
    }

    // gdb takes breakpoint commands while the program does not run.
    bool canSyncBreakpoints() const override
    {
        const Debugger::DebuggerState s = state();
        // A running program, InferiorRunOk, is not among these states, so changes made meanwhile
        // have to wait for the next stop.
        return m_process.state() == QProcess::Running
               && (s == Debugger::InferiorSetupRequested || s == Debugger::InferiorStopOk
                   || s == Debugger::EngineRunRequested);
    }

    void insertBreakpoint(Debugger::Internal::Breakpoint bp) override
    {
        using namespace Debugger::Internal;
        // Opens the handshake; each path below closes it with either a failed or an ok
        // notification.
        bp.notifyBreakpointInsertProceeding();
        const BreakpointParameters p = bp.parameters();
        QByteArray where;
        switch (p.type) {
        case BreakpointByFileAndLine:
            // By file name unless asked otherwise: a cached build may have
            // recorded the sources under another folder.
            where = (p.pathUsage == UseFullPath ? p.fileName : QFileInfo(p.fileName).fileName())
                            .toUtf8()
                    + ':' + QByteArray::number(p.lineNumber);
            break;
        case BreakpointByFunction:
            where = p.functionName.toUtf8();
            break;
        case BreakpointByAddress:
            where = "*0x" + QByteArray::number(p.address, 16);
            break;
        default:
            // Kinds without a location form above are refused before anything is sent to gdb.
            bp.notifyBreakpointInsertFailed();
            return;
        }
        // The -d option creates the breakpoint disabled, so there is no moment in which a disabled
        // one could stop the program.
        QByteArray command = "-break-insert ";
        if (!p.enabled)
            command += "-d ";
        // The breakpoint is captured by value because the reply comes after this method has
        // returned. On success the response is stored first, so that gdb's number and address are
        // in place when the model hears that the insert is done.
        sendBreakpointCommand(command + where, [this, bp](const DebuggerResponse &response) {
            if (response.resultClass != ResultDone) {
                bp.notifyBreakpointInsertFailed();
                return;
            }
            handleBreakpointReply(bp, response.data["bkpt"]);
            bp.notifyBreakpointInsertOk();
        });
    }

    void removeBreakpoint(Debugger::Internal::Breakpoint bp) override
    {
        using namespace Debugger::Internal;
        bp.notifyBreakpointRemoveProceeding();
        // The major part is the breakpoint's own number. Deleting 2 also removes its locations
        // 2.1, 2.2 and so on.
        const QByteArray number = QByteArray::number(bp.response().id.majorPart());
        sendBreakpointCommand("-break-delete " + number,
                              [bp](const DebuggerResponse &) { bp.notifyBreakpointRemoveOk(); });
    }

    // Only enabling and disabling are changed in place; the rest is inserted anew.
    void changeBreakpoint(Debugger::Internal::Breakpoint bp) override
    {
        using namespace Debugger::Internal;
        bp.notifyBreakpointChangeProceeding();
        const BreakpointParameters p = bp.parameters();
        BreakpointResponse r = bp.response();
        // An equal enabled state means that something else was changed. The old breakpoint is then
        // deleted, and its reply marks it for reinsertion and starts a new synchronisation, which
        // brings it back with the new parameters.
        if (p.enabled == r.enabled) {
            sendBreakpointCommand("-break-delete " + QByteArray::number(r.id.majorPart()),
                                  [this, bp](const DebuggerResponse &) {
                                      bp.notifyBreakpointNeedsReinsertion();
                                      attemptBreakpointSynchronization();
                                  });
            return;
        }
        const QByteArray verb = p.enabled ? "-break-enable " : "-break-disable ";
        // The lambda is mutable because it edits its own copy of the response. If the model wants
        // breakpoint 3 off while gdb has it on, -break-disable 3 is sent and only the enabled flag
        // of the stored response changes.
        sendBreakpointCommand(verb + QByteArray::number(r.id.majorPart()),
                              [bp, r, p](const DebuggerResponse &) mutable {
                                  r.enabled = p.enabled;
                                  bp.setResponse(r);
                                  bp.notifyBreakpointChangeOk();
                              });
    }

    bool hasCapability(unsigned capabilities) const override
    {
        // The argument is a set of bits, so a query for several capabilities succeeds as soon as
        // the jump bit is among them.
        return (capabilities & Debugger::Internal::CapJumpToLine) != 0;
    }

    void setupEngine() override
    {
        // -nx skips gdb's init files, so that a user's own settings cannot change a test's
        // outcome; -q drops the banner, and mi2 selects the machine interface that handleLine
        // reads.
        m_process.start(m_gdb, {QLatin1String("-nx"), QLatin1String("-q"),
                                QLatin1String("--interpreter=mi2"),
                                runParameters().executable});
        if (!m_process.waitForStarted(5000))
            return;
        // Several locations of one breakpoint come as a list inside it.
        send("-fix-multi-location-breakpoint-output");
        // Success is reported without waiting for the reply to the command above; gdb works
        // through its commands in order, so the option is set before any later insert.
        notifyEngineSetupOk();
    }

    void setupInferior() override
    {
        // With nothing to insert there is no reply that could report the end of setup, so it is
        // reported at once.
        if (breakpoints.isEmpty()) {
            notifyInferiorSetupOk();
            return;
        }
        for (int i = 0; i < breakpoints.size(); ++i) {
            const bool last = i == breakpoints.size() - 1;
            send("-break-insert " + breakpoints.at(i).toUtf8(),
                 [this, last](const Debugger::Internal::DebuggerResponse &response) {
                     if (response.resultClass != Debugger::Internal::ResultDone)
                         notifyInferiorSetupFailed();
                     else if (last)
                         notifyInferiorSetupOk();
                 });
        }
    }

    void runEngine() override
    {
        // The running reply only tells that the program was launched. The first breakpoint hit
        // comes later as a stop record of its own.
        send("-exec-run", [this](const Debugger::Internal::DebuggerResponse &response) {
            if (response.resultClass == Debugger::Internal::ResultRunning)
                notifyEngineRunAndInferiorRunOk();
            else
                notifyEngineRunFailed();
        });
    }

    void shutdownInferior() override
    {
        // This is a command of gdb's console, not of its machine interface, hence the
        // ConsoleCommand flag.
        send("kill", [this](const Debugger::Internal::DebuggerResponse &response) {
            if (response.resultClass == Debugger::Internal::ResultDone)
                notifyInferiorShutdownOk();
            else
                notifyInferiorShutdownFailed();
        }, Debugger::Internal::ConsoleCommand);
    }

    void shutdownEngine() override
    {
        // The process's end reports the shut-down; a lost process has ended already.
        if (m_process.state() == QProcess::NotRunning) {
            notifyEngineShutdownOk();
            return;
        }
        send("-gdb-exit");
    }

    void continueInferior() override { resume("-exec-continue"); }
    void executeNext() override { resume("-exec-next"); }
    void executeStep() override { resume("-exec-step"); }
    void interruptInferior() override { send("-exec-interrupt"); }

    // Sends a command text; the callback gets its reply.
    void send(const QByteArray &text,
              const std::function<void(const Debugger::Internal::DebuggerResponse &)> &callback
              = {},
              int flags = 0)
    {
        Debugger::Internal::DebuggerCommand command(text, flags);
        // Tokens start at 1 and are not reused by this engine, so each pending callback has a key
        // of its own.
        const int token = ++m_token;
        const QByteArray framed = Debugger::Internal::frameCommand(
                    command, token, Debugger::Internal::GdbSyntax);
        // When the framing helper gives nothing back, nothing is sent and the callback is dropped
        // without being called.
        if (framed.isEmpty())
            return;
        if (callback)
            m_callbacks.insert(token, callback);
        showMessage(QString::fromUtf8(framed).trimmed(), Debugger::Internal::ChannelInput);
        m_process.write(framed);
    }

private:
    void sendBreakpointCommand(
            const QByteArray &command,
            const std::function<void(const Debugger::Internal::DebuggerResponse &)> &callback)
    {
        // Kept as given, without the token that send adds, so a test can compare it with plain
        // text such as -break-insert main.cpp:12.
        breakpointCommands.append(command);
        send(command, callback);
    }

    static Debugger::Internal::BreakpointResponse responseOf(
            const Debugger::Internal::GdbMi &bkpt)
    {
        using namespace Debugger::Internal;
        BreakpointResponse r;
        r.id = BreakpointResponseId(bkpt["number"].data());
        r.enabled = bkpt["enabled"].data() == "y";
        const QByteArray addr = bkpt["addr"].data();
        // For several locations or an unresolved one gdb puts a placeholder where the address
        // would be, so the address is read only when neither is present.
        r.multiple = addr == "<MULTIPLE>";
        r.pending = addr == "<PENDING>";
        if (!r.multiple && !r.pending)
            r.address = bkpt["addr"].toAddress();
        r.fileName = QString::fromUtf8(bkpt["fullname"].data());
        r.lineNumber = bkpt["line"].toInt();
        r.functionName = QString::fromUtf8(bkpt["func"].data());
        r.hitCount = bkpt["times"].toInt();
        return r;
    }

    static void handleBreakpointReply(const Debugger::Internal::Breakpoint &bp,
                                      const Debugger::Internal::GdbMi &bkpt)
    {
        using namespace Debugger::Internal;
        BreakpointResponse r = responseOf(bkpt);
        // responseOf leaves these fields unset, so they are taken from the model's breakpoint.
        r.type = bp.type();
        r.condition = bp.condition();
        r.ignoreCount = bp.ignoreCount();
        r.threadSpec = bp.threadSpec();
        bp.setResponse(r);
        // Each location becomes a sub-breakpoint with its own number and address; a breakpoint
        // with a single location adds none.
        for (const GdbMi &location : bkpt["locations"].children()) {
            BreakpointResponse sub = responseOf(location);
            sub.type = r.type;
            bp.insertSubBreakpoint(sub);
        }
    }

    void resume(const QByteArray &command)
    {
        // The request is announced before the command goes out, so the engine already expects a
        // run when the reply confirms or refuses it.
        notifyInferiorRunRequested();
        send(command, [this](const Debugger::Internal::DebuggerResponse &response) {
            if (response.resultClass == Debugger::Internal::ResultRunning)
                notifyInferiorRunOk();
            else
                notifyInferiorRunFailed();
        });
    }

    void readOutput()
    {
        // A chunk may end in the middle of a line. If ^do arrives first, it stays in the buffer
        // until ne and a line feed follow, and then ^done is handled whole.
        m_buffer += m_process.readAllStandardOutput();
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            QByteArray line = m_buffer.left(end);
            // The line leaves the buffer before it is handled, so it is not read twice should
            // handling it lead back here.
            m_buffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            handleLine(line);
        }
    }

    void handleLine(const QByteArray &line)
    {
        if (line.isEmpty() || line.startsWith("(gdb)"))
            return;
        showMessage(QString::fromUtf8(line), Debugger::Internal::ChannelOutput);
        nudgeProgress();
        // Skips the token. In 12^done,bkpt={...} pos ends at 2, on the character that tells the
        // kind of record.
        int pos = 0;
        while (pos < line.size() && line.at(pos) >= '0' && line.at(pos) <= '9')
            ++pos;
        if (pos >= line.size())
            return;
        const char kind = line.at(pos);
        // These three carry text as a quoted C string; only the program's own output, marked @, is
        // shown again in decoded form.
        if (kind == '~' || kind == '@' || kind == '&') {
            const char *from = line.constData() + pos + 1;
            const QByteArray text = Debugger::Internal::GdbMi::parseCString(
                        from, line.constData() + line.size());
            if (kind == '@')
                showMessage(QString::fromUtf8(text), Debugger::Internal::ChannelAppOutput);
            return;
        }
        const int comma = line.indexOf(',', pos);
        // With pos 2 and the comma at 7, four characters are taken, giving done. Without a comma,
        // as in ^running, the length of -1 takes the rest of the line.
        const QByteArray word = line.mid(pos + 1, comma < 0 ? -1 : comma - pos - 1);
        Debugger::Internal::GdbMi data;
        if (comma >= 0) {
            const char *body = line.constData() + comma + 1;
            data.parseTuple(body, line.constData() + line.size());
        }
        if (kind == '^') {
            Debugger::Internal::DebuggerResponse response;
            // A reply without a token gets -1, which matches no callback as tokens start at 1.
            response.token = pos > 0 ? line.left(pos).toInt() : -1;
            response.resultClass = Debugger::Internal::resultClassFromName(word);
            response.data = data;
            // Taken out before it is called, so it runs once and may itself send commands that add
            // to the hash. An unknown token yields an empty function, hence the check.
            const auto callback = m_callbacks.take(response.token);
            if (callback)
                callback(response);
        } else if (kind == '*' && word == "stopped") {
            handleStopped(data);
        }
    }

    void handleStopped(const Debugger::Internal::GdbMi &data)
    {
        const QByteArray reason = data["reason"].data();
        // Covers exited, exited-normally and exited-signalled. An exit is not added to stops, and
        // it is reported only if the engine believed the program to be running.
        if (reason.startsWith("exited")) {
            if (state() == Debugger::InferiorRunOk)
                notifyInferiorExited();
            return;
        }
        stops.append(data);
        // A stop that was asked for has to be answered as such; breakpoint hits and finished steps
        // count as spontaneous.
        if (state() == Debugger::InferiorStopRequested)
            notifyInferiorStopOk();
        else
            notifyInferiorSpontaneousStop();
        // The stop record already holds the top frame, so the location is shown without asking gdb
        // for the stack.
        const Debugger::Internal::GdbMi &frame = data["frame"];
        Debugger::Internal::Location location(QString::fromUtf8(frame["fullname"].data()),
                                              frame["line"].toInt(), true);
        location.setFunctionName(QString::fromUtf8(frame["func"].data()));
        gotoLocation(location);
    }

    QString m_gdb;
    QProcess m_process;
    // Output not yet ended by a line feed.
    QByteArray m_buffer;
    int m_token = 0;
    // Callbacks waiting for their replies, by token; the reply removes its entry.
    QHash<int, std::function<void(const Debugger::Internal::DebuggerResponse &)>> m_callbacks;
};

} // namespace TestLib
