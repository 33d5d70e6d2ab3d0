// The LLDB bridge engine on recorded bridge messages: the "@" framing, the
// token counter, state words and replies, the set-up commands for the start
// modes, and the lines the engine refuses to send. The "LLDB" is a shell
// script that records its environment and swallows its input, so every reply
// comes from the test.

#include "../lldbengine2/runenvironment.h"

#include <debugger/breakhandler.h>
#include <debugger/breakpointitem.h>
#include <debugger/debuggerservices.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>
#include <debugger/stackhandler.h>

#include <bineditor/bineditorwidget.h>

#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records what the engine logs and writes.
class RecordingLldb : public LldbEngine
{
public:
    using LldbEngine::LldbEngine;

    // Entries keep the numeric channel in front, so tests compare literals such as "7:ADAPTER
    // STARTED" and can tell the same text on two channels apart.
    QStringList messages;      // "channel:text"
    QList<QByteArray> written; // lines without their line feed

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        // The overridden function is const while the record is a plain member, hence the cast. It
        // is valid as long as the engine object itself is not declared const.
        const_cast<RecordingLldb *>(this)->messages
            << QString::number(channel) + QLatin1Char(':') + message;
        // Passed on with the same channel and timeout, so recording does not replace what the
        // engine normally does with a message.
        LldbEngine::showMessage(message, channel, timeout);
    }

    // Matches a whole entry, channel included. A message that merely contains the text does not
    // count.
    bool logged(const QString &entry) const { return messages.contains(entry); }
    // The calls of the bridge written so far, "function(arguments)".
    QList<QByteArray> calls() const
    {
        QList<QByteArray> result;
        for (const QByteArray &line : written) {
            // The prefix is 17 characters long, which is what mid() cuts off. Its final dot keeps
            // "script theDumper = Dumper()" out of the result.
            if (line.startsWith("script theDumper."))
                result << line.mid(17);
        }
        return result;
    }
    // Reads the number up to the next '}' or ',', so the token may stand last or between other
    // arguments: "detachInferior({"token":12})" gives 12. Without a token the result is -1.
    static int tokenIn(const QByteArray &call)
    {
        const int at = call.indexOf("\"token\":");
        return at < 0 ? -1 : call.mid(at + 8).split('}').value(0).split(',').value(0).toInt();
    }
    QByteArray lastCall(const QByteArray &function) const
    {
        // Held in a local because calls() returns a new list each time, and both iterators must
        // come from the same one.
        const QList<QByteArray> all = calls();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            // The '(' makes the name match as a whole, so a function whose name merely begins the
            // same is not taken for it. If there is no such call the result is empty, which the
            // tests read as "not sent yet".
            if (it->startsWith(function + '('))
                return *it;
        }
        return QByteArray();
    }
    // Gives -1 when the function was not called, so wait for the call before relying on the
    // number.
    int tokenOf(const QByteArray &function) const { return tokenIn(lastCall(function)); }
    // The LLDB commands run through the bridge, in their order.
    QByteArrayList debuggerCommands() const
    {
        QByteArrayList commands;
        for (const QByteArray &call : calls()) {
            // The piece searched for is 11 characters long, and the command is read up to the next
            // quote. A command that itself holds an escaped quote is therefore cut short;
            // environmentCommands() searches the raw calls for that case.
            if (call.startsWith("executeDebuggerCommand("))
                commands << call.mid(call.indexOf("\"command\":\"") + 11).split('"').value(0);
        }
        return commands;
    }
    // Sends a message as the bridge frames it.
    void feed(const QByteArray &message) { handleLldbOutput("@\n" + message + "@\n"); }
    // Answers the latest call of the function by repeating its token, so the call must already be
    // written. With two requests open, the earlier one cannot be answered this way;
    // memoryRepliesKeepTheirView() builds its replies by hand for that reason.
    void reply(const QByteArray &function, const QByteArray &fields = QByteArray())
    {
        QByteArray text = "result={token=\"" + QByteArray::number(tokenOf(function)) + '"';
        // The comma is added only with fields, so an empty reply becomes result={token="5"} and
        // not a list with an empty last item.
        if (!fields.isEmpty())
            text += ',' + fields;
        feed(text + '}');
    }
    // The last 30 entries, for failure texts. With fewer entries the start is negative, and mid()
    // then returns the whole list.
    QString log() const { return messages.mid(messages.size() - 30).join(QLatin1Char('\n')); }

    // Stands in for the registers dock. stackMoreRowAsksForMore() switches it while the session
    // runs.
    bool registerView = false;

protected:
    void writeToProcess(const QByteArray &data) override
    {
        // One byte is cut whatever it is, so this relies on each write being one line that ends in
        // a line feed. Recording comes before the base call, which lets tests without a running
        // process check what would be sent.
        written << data.chopped(1);
        LldbEngine::writeToProcess(data);
    }
    bool isRegisterViewVisible() const override { return registerView; }
};

// A session with one engine, brought forward by the test in the bridge's place. start() launches
// the script, setUp() goes as far as the "runEngine" call, and stopped() goes on until the program
// counts as stopped. A test calls start() once and then at most one of the other two, since
// stopped() includes setUp().
struct LldbSession : TestLib::EngineSession<RecordingLldb>
{
    // The names of the states in the order they were entered, counted from the connection in
    // start(). They stay readable after the engine is gone, and they show states the engine only
    // passes through.
    QStringList states;

    // The bridge's answer to the shut-down, so that no session waits for
    // the kill.
    ~LldbSession()
    {
        // finished() is asked first because the engine may no longer exist after the end. The
        // comparison relies on the order of the state enumerators.
        if (!finished() && engine->state() >= EngineSetupOk) {
            engine->abortDebugger();
            // Two ways out of the wait: the session ends by itself, or the engine asks the bridge
            // to end the program. Again finished() comes before any use of the engine.
            const auto asked = [this] {
                return finished() || !engine->lastCall("shutdownInferior").isEmpty();
            };
            // The end may have come during the wait, so it is checked once more before the answer
            // is fed.
            if (QTest::qWaitFor(asked, 5000) && !finished())
                engine->feed("state=\"inferiorshutdownok\"");
        }
        // Runs while the states list still exists, since the lambda connected in start() appends
        // to it.
        finish();
    }

    void start(DebuggerRunParameters rp, const QString &lldb)
    {
        // The parameters are a copy, so what is filled in here does not show in the caller's
        // object. Engine type, debugger command and display name are overwritten; environment and
        // executable are filled only when empty.
        rp.masterEngineType = LldbEngineType;
        rp.debuggerCommand = lldb;
        rp.displayName = QLatin1String("lldb test");
        // An empty environment would remove every variable.
        if (rp.environment.toStringList().isEmpty())
            rp.environment = Utils::Environment::systemEnvironment();
        // setupArguments() expects this very path in the "setupInferior" call.
        if (rp.executable.isEmpty())
            rp.executable = QLatin1String("/bin/true");
        EngineSession::start(rp);
        // The connection has no context object, so it lasts as long as the engine, and the session
        // it writes to must outlive the engine. Changes made before this point are not recorded.
        QObject::connect(engine, &DebuggerEngine::stateChanged, [this](DebuggerState state) {
            states << QLatin1String(stateName(state));
        });
    }

    // From the probe to the set-up of the program.
    bool setUp()
    {
        // The first line written is the probe, and the engine is waiting for its answer. On a
        // timeout the function returns false instead of failing, so that the caller can print the
        // log.
        if (!QTest::qWaitFor([this] { return engine->written.size() == 1; }, 10000))
            return false;
        engine->feed("lldbstartupok");
        engine->feed("state=\"enginesetupok\"");
        // The call has to be there before it is answered, because the reply takes its token from
        // it.
        if (!QTest::qWaitFor([this] { return !engine->lastCall("setupInferior").isEmpty(); },
                             10000))
            return false;
        // The success flag lets the engine go on to "runEngine". That call is left open: the test
        // decides whether the program is then reported as stopped or as running.
        engine->reply("setupInferior", "success=\"1\"");
        return QTest::qWaitFor([this] { return !engine->lastCall("runEngine").isEmpty(); }, 10000);
    }

    bool stopped()
    {
        if (!setUp())
            return false;
        // Answers the open "runEngine" call with a state word. Tests that need a running program
        // call setUp() and feed "enginerunandinferiorrunok" instead.
        engine->feed("state=\"enginerunandinferiorstopok\"");
        return QTest::qWaitFor([this] { return engine->state() == InferiorStopOk; }, 10000);
    }
};

// The warnings are modal: each is read and closed while it shows.
struct BoxReader
{
    // Texts gathered in the order the boxes were seen. The tests search this list, since the boxes
    // themselves are closed by then.
    QStringList boxes;
    QTimer timer;

    // The lambda holds the reader's address, so the reader has to live as long as boxes are
    // expected. The tests declare it before the session, which means it still runs while the
    // session is being destroyed.
    BoxReader()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            boxes << TestLib::visibleBoxTexts();
            TestLib::closeBoxes();
        });
        // A modal box blocks the code that opened it but runs an event loop of its own, in which
        // this timer goes on firing. Texts are taken before the boxes are closed.
        timer.start(100);
    }
};

// Builds the argument list as the "setupInferior" call carries it, each argument as the hex of its
// UTF-8 bytes. {"a b", "c"} becomes "processargs":["612062","63"], so blanks and quotes need no
// escaping. No arguments give an empty pair of brackets.
QByteArray hexArgs(const QStringList &args)
{
    QByteArray text = "\"processargs\":[";
    for (int i = 0; i < args.size(); ++i)
        text += (i ? ",\"" : "\"") + args.at(i).toUtf8().toHex() + '"';
    return text + ']';
}

} // namespace

// QtTest runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows of the one named like it. Except for the few tests that use a bare engine,
// each test or row starts a session of its own.
class tst_LldbEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Run after each test function and after each data row, also when the row failed.
    void cleanup();

    // Has to stay the first test that starts a session: it expects token 1, and the counter goes
    // on from one session to the next.
    void tokensCountAcrossSessions();
    void framing_data();
    void framing();
    void startUpAndBridgeLoading();
    void resultItems_data();
    void resultItems();
    void setupArguments_data();
    void setupArguments();
    void environmentCommands_data();
    void environmentCommands();
    void runEnvironmentReachesOnlyTheProgram_data();
    void runEnvironmentReachesOnlyTheProgram();
    void continueAfterAttach();
    void programEnd_data();
    void programEnd();
    void detach();
    void runEngineOutsideItsState();
    void resentFetchPassesExceptions();
    void stackMoreRowAsksForMore();
    void breakpointLocations();
    void movedBreakpointIsKnownByItsNewNumber();
    void memoryRepliesKeepTheirView();
    void programOutputCutInsideACharacter();
    void refusedLines_data();
    void refusedLines();
    void lldbQuoting_data();
    void lldbQuoting();
    void remoteSetupResult_data();
    void remoteSetupResult();
    void abortTwice();
    void missingPythonModule();

private:
    // Returns the path of the script. Without the module the script still names a Python folder,
    // but that folder does not exist.
    QString writeFakeLldb(const QString &name, bool withModule);

    // Holds the scripts, their Python folders and the recorded environments, and is removed
    // together with the test object.
    QTemporaryDir m_dir;
    // The script with a Python module, shared by the tests. Its path also gives the name of the
    // recorded environment: the same with ".environ" added.
    QString m_lldb;
};

QString tst_LldbEngine::writeFakeLldb(const QString &name, bool withModule)
{
    const QString modules = m_dir.filePath(name + QLatin1String("-python"));
    if (withModule) {
        // The folder and an empty __init__.py are enough to form a Python package named lldb.
        // Opening the file creates it, and it is closed at the end of the block.
        QDir().mkpath(modules + QLatin1String("/lldb"));
        QFile init(modules + QLatin1String("/lldb/__init__.py"));
        init.open(QIODevice::WriteOnly);
    }
    const QString path = m_dir.filePath(name);
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // Called with -P, the script prints its Python folder and ends without recording. Otherwise it
    // copies the environment it was started with from /proc, which ties the test to Linux. Writing
    // to a ".part" file and renaming it means that the final name appears only with its full
    // content. The exec turns the shell into a cat that lives until its input closes.
    script.write("#!/bin/sh\nif [ \"$1\" = -P ]; then echo '" + modules.toUtf8()
                 + "'; exit 0; fi\n"
                   "cat /proc/$$/environ >\"$0.environ.part\" && mv \"$0.environ.part\" "
                   "\"$0.environ\"\n"
                   "exec cat >/dev/null\n");
    // Closing writes the buffered text out, and Linux refuses to run a file that is still open for
    // writing.
    script.close();
    // A newly created file has no execute permission, and the engine has to start this one as a
    // program.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return path;
}

void tst_LldbEngine::initTestCase()
{
    // A failure here makes QtTest skip all the tests, which could not write their scripts anyway.
    QVERIFY(m_dir.isValid());
    m_lldb = writeFakeLldb(QLatin1String("lldb"), true);
}

void tst_LldbEngine::cleanup()
{
    TestLib::closeBoxes();
    // The breakpoints belong to the global handler and not to a session. One left over from a
    // failed test would be the value(0) that the next breakpoint test picks.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
}

void tst_LldbEngine::tokensCountAcrossSessions()
{
    int last = 0;
    {
        LldbSession s;
        s.start(DebuggerRunParameters(), m_lldb);
        QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
        // The first command of the program run.
        QVERIFY2(s.engine->calls().value(0).endsWith("\"token\":1})"),
                 s.engine->calls().value(0).constData());
        // "runEngine" is the call setUp() waits for last. If it had token 7, the first call of the
        // second session must end in "token":8. The inner block ends the first session before the
        // second starts.
        last = s.engine->tokenOf("runEngine");
    }
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY(s.setUp());
    QVERIFY2(s.engine->calls().value(0).endsWith("\"token\":" + QByteArray::number(last + 1) + "})"),
             s.engine->calls().value(0).constData());
}

void tst_LldbEngine::framing_data()
{
    // The pieces of output in the order they arrive, then the messages expected from them, then
    // what must stay in the buffer.
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QByteArray>("pending");

    using L = QList<QByteArray>;
    // A message ends at "@" with a line feed, so the "@" line that opens a frame ends an empty
    // message of its own. Two frames therefore give four messages: empty, the state, empty, the
    // result.
    QTest::newRow("two in one read")
        << L{"@\nstate=\"running\"@\n@\nresult={token=\"3\"}@\n"}
        << L{"", "state=\"running\"", "", "result={token=\"3\"}"} << QByteArray();
    // The first read yields only the empty message and leaves state="run in the buffer. The second
    // brings the "@", but the message is complete only with the line feed of the third.
    QTest::newRow("split across reads")
        << L{"@\nstate=\"run", "ning\"@", "\n"} << L{"", "state=\"running\""} << QByteArray();
    // Carriage returns are dropped, also where one ends a read and its line feed begins the next.
    QTest::newRow("crlf")
        << L{"@\r\nstate=\"x\"@\r", "\n"} << L{"", "state=\"x\""} << QByteArray();
    QTest::newRow("empty frames") << L{"@\n@\n@\n"} << L{"", "", ""} << QByteArray();
    // Text before a frame is closed by that frame's opening "@" line, so it comes out as a message
    // where the empty one would have been.
    QTest::newRow("text outside frames")
        << L{"(lldb) junk\n@\nstate=\"x\"@\n"} << L{"(lldb) junk", "state=\"x\""}
        << QByteArray();
    // Blanks are trimmed from finished messages only: the buffered rest keeps its two leading
    // spaces.
    QTest::newRow("unfinished") << L{"@\n  state=\"x\""} << L{""} << QByteArray("  state=\"x\"");
    QTest::newRow("blanks trimmed") << L{" \n state=\"x\" \n@\n"} << L{"state=\"x\""}
                                    << QByteArray();
}

void tst_LldbEngine::framing()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(QByteArray, pending);

    // The braces matter: with round ones this line would declare a function. No process is
    // started, as the framing needs only the bytes.
    LldbEngine engine{DebuggerRunParameters()};
    // Has to be connected before the first read, since messages are counted from here on.
    QSignalSpy spy(&engine, &LldbEngine::outputReady);
    for (const QByteArray &read : reads)
        engine.handleLldbOutput(read);
    QList<QByteArray> got;
    for (const QList<QVariant> &args : spy)
        got << args.at(0).toByteArray();
    QCOMPARE(got, messages);
    QCOMPARE(engine.pendingOutput(), pending);
}

void tst_LldbEngine::startUpAndBridgeLoading()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->written.size(), 1, 10000);
    // The line holds a backslash and an "n", which Python turns into the line feed. The command
    // itself stays on one line, and its output is framed like any bridge message.
    QCOMPARE(s.engine->written.at(0), QByteArray("sc print('@\\nlldbstartupok@\\n')"));

    // The probe's answer may share a read with what follows.
    s.engine->handleLldbOutput("@\nlldbstartupok@\n@\nstate=\"enginesetupok\"@\n");
    // The probe and the four lines that load the bridge. They are compared without waiting, so
    // they must be written while the read is being handled.
    QCOMPARE(s.engine->written.size(), 5);
    // The folder depends on the installation, so only the command around it and the closing slash
    // are checked.
    const QByteArray insert = s.engine->written.at(1);
    QVERIFY2(insert.startsWith("script sys.path.insert(1, \"") && insert.endsWith("/\")"),
             insert.constData());
    QCOMPARE(s.engine->written.mid(2),
             (QList<QByteArray>{"script from lldbbridge import *", "script print(dir())",
                                "script theDumper = Dumper()"}));
    QVERIFY(s.engine->logged(QLatin1String("7:ADAPTER STARTED")));
    // Shows that the second message of the shared read was handled too: without "enginesetupok"
    // the engine would not get this far.
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->state(), InferiorSetupRequested, 5000);
    QTRY_VERIFY(!s.engine->lastCall("loadDumpers").isEmpty());
}

void tst_LldbEngine::resultItems_data()
{
    QTest::addColumn<QByteArray>("fields"); // beside the token
    QTest::addColumn<bool>("knownToken");
    QTest::addColumn<QString>("status");

    // The status text arrives in lower case and is shown with its first letter raised.
    QTest::newRow("status") << QByteArray("status=\"stopped at main\"") << true
                            << "Stopped at main";
    // A reply without a status puts an empty text on the status line, so the entry wanted is "12:"
    // with nothing after it.
    QTest::newRow("no status clears") << QByteArray() << true << "";
    // A reply nobody waits for still sets the status, but no callback runs.
    QTest::newRow("unknown token") << QByteArray("status=\"x\"") << false << "X";
}

void tst_LldbEngine::resultItems()
{
    QFETCH(QByteArray, fields);
    QFETCH(bool, knownToken);
    QFETCH(QString, status);

    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    int called = 0;
    s.engine->runCommand(DebuggerCommand("fetchModules",
                                         [&called](const DebuggerResponse &) { ++called; }));
    // Adding 1000 gives a number far beyond those handed out in this session, so it belongs to no
    // open command.
    const int token = s.engine->tokenOf("fetchModules") + (knownToken ? 0 : 1000);
    const DebuggerState before = s.engine->state();
    // Start-up has already written to the same channels, and an older entry could satisfy the
    // checks below.
    s.engine->messages.clear();
    s.engine->feed("result={token=\"" + QByteArray::number(token) + '"'
                   + (fields.isEmpty() ? QByteArray() : ',' + fields) + '}');
    QTRY_VERIFY(s.engine->logged(QString::fromLatin1("2:%1^").arg(token)));
    QVERIFY2(s.engine->logged(QLatin1String("12:") + status), qPrintable(s.engine->log()));
    QCOMPARE(called, knownToken ? 1 : 0);
    QCOMPARE(s.engine->state(), before);
}

void tst_LldbEngine::setupArguments_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("processArgs");
    QTest::addColumn<QList<QByteArray>>("wanted"); // pieces of the "setupInferior" call

    using L = QList<QByteArray>;
    // The argument string is split by shell rules, so 'a b' stays one argument. The remote channel
    // must be empty here although the parameters carry one.
    QTest::newRow("external, blank inside")
        << int(StartExternalProgram) << "'a b' c"
        << L{hexArgs({"a b", "c"}), "\"startmode\":2", "\"attachpid\":-1",
             "\"remotechannel\":\"\""};
    QTest::newRow("attach") << int(AttachExternal) << ""
                            << L{hexArgs({}), "\"startmode\":3", "\"attachpid\":4242"};
    // The escaped quote becomes part of the single argument x"y. Only this row expects the remote
    // channel to be passed on.
    QTest::newRow("remote") << int(AttachToRemoteServer) << "\"x\\\"y\""
                            << L{hexArgs({"x\"y"}), "\"remotechannel\":\"host:1234\""};
    QTest::newRow("core") << int(AttachCore) << "" << L{"\"startmode\":5"};
}

void tst_LldbEngine::setupArguments()
{
    QFETCH(int, startMode);
    QFETCH(QString, processArgs);
    QFETCH(QList<QByteArray>, wanted);

    DebuggerRunParameters rp;
    rp.startMode = startMode;
    rp.processArgs = processArgs;
    // Channel and core file are set for every row, so the checks show that the start mode decides
    // whether they are used.
    rp.remoteChannel = QLatin1String("host:1234");
    rp.coreFile = QLatin1String("/tmp/core.1");
    if (startMode == AttachExternal)
        rp.attachPID = 4242;
    LldbSession s;
    s.start(rp, m_lldb);
    QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
    const QByteArray call = s.engine->lastCall("setupInferior");
    for (const QByteArray &piece : wanted)
        QVERIFY2(call.contains(piece), call.constData());
    QVERIFY2(call.contains("\"executable\":\"/bin/true\""), call.constData());
    const QByteArray run = s.engine->lastCall("runEngine");
    // Compares two truths: the core file must be in the call when attaching to a core, and must be
    // missing in the other modes.
    QCOMPARE(run.contains("\"coreFile\":\"/tmp/core.1\""), startMode == AttachCore);
}

void tst_LldbEngine::environmentCommands_data()
{
    // LLDB runs with its own Python folder on PYTHONPATH, which the program
    // must not inherit.
    QTest::addColumn<QString>("pythonPath"); // the program's, "-" for none
    QTest::addColumn<QByteArray>("pythonCommand");

    // Leaving the variable out of the program's environment is not enough, as LLDB would hand on
    // its own. It has to be unset by a command.
    QTest::newRow("program without PYTHONPATH")
        << "-" << QByteArray("settings append target.unset-env-vars PYTHONPATH");
    QTest::newRow("program with PYTHONPATH")
        << "/p" << QByteArray("settings set target.env-vars PYTHONPATH=/p");
}

void tst_LldbEngine::environmentCommands()
{
    QFETCH(QString, pythonPath);
    QFETCH(QByteArray, pythonCommand);

    const QString removed = QLatin1String("LLDBENGINE_TEST_REMOVED");
    const QString changed = QLatin1String("LLDBENGINE_TEST_CHANGED");
    qputenv(qPrintable(removed), "1");
    qputenv(qPrintable(changed), "1");
    DebuggerRunParameters rp;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.environment.unset(removed);
    rp.environment.set(QLatin1String("LLDBENGINE_TEST_PLAIN"), QLatin1String("v"));
    rp.environment.set(QLatin1String("LLDBENGINE_TEST_BLANK"), QLatin1String("a \"b\""));
    rp.environment.set(QLatin1String("LLDBENGINE_TEST_BREAK"), QLatin1String("a\nb"));
    // "-" stands for a program without the variable, which differs from one where it is set but
    // empty.
    if (pythonPath == QLatin1String("-"))
        rp.environment.unset(QLatin1String("PYTHONPATH"));
    else
        rp.environment.set(QLatin1String("PYTHONPATH"), pythonPath);

    LldbSession s;
    s.start(rp, m_lldb);
    QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
    const QByteArrayList commands = s.engine->debuggerCommands();
    // The system environment is the one captured at the start; the variables
    // set here since are not part of it.
    QVERIFY(commands.contains("settings set target.env-vars LLDBENGINE_TEST_PLAIN=v"));
    QCOMPARE(commands.count(pythonCommand), 1);
    // Two layers of quoting. The value a "b" is first quoted for LLDB, giving
    // "LLDBENGINE_TEST_BLANK=a \"b\"", and then escaped again as a string argument of the bridge
    // call. The raw calls are searched because debuggerCommands() stops at the first quote.
    QVERIFY2(s.engine->calls().join('\n').contains(
                 "\"command\":\"settings set target.env-vars "
                 "\\\"LLDBENGINE_TEST_BLANK=a \\\\\\\"b\\\\\\\"\\\"\""),
             s.engine->calls().join('\n').constData());
    // A line break would end the command early, so the variable is left out altogether. The log
    // names the variable but not its value.
    QVERIFY(!s.engine->calls().join('\n').contains("LLDBENGINE_TEST_BREAK"));
    QVERIFY(s.engine->logged(QLatin1String("4:Environment variable refused, it holds a line "
                                           "break or NUL: LLDBENGINE_TEST_BREAK")));
}

void tst_LldbEngine::runEnvironmentReachesOnlyTheProgram_data()
{
    // The rows come from the shared header. Each gives one change to the environment and the LLDB
    // command it must lead to.
    LldbTest::addRunEnvironmentRows();
}

// The run environment comes with the project: LLDB runs with the IDE's, and
// the program gets the change through the settings, before the target that
// launches it is made.
void tst_LldbEngine::runEnvironmentReachesOnlyTheProgram()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, command);
    QVERIFY(Utils::Environment::systemEnvironment().hasKey(QLatin1String("HOME")));

    const QString recorded = m_lldb + QLatin1String(".environ");
    // Sessions of other tests use the same script and file name. Without the removal, the wait for
    // the file could be met by an old record.
    QFile::remove(recorded);
    DebuggerRunParameters rp;
    rp.environment = LldbTest::runEnvironment({change});
    LldbSession s;
    s.start(rp, m_lldb);
    QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
    QCOMPARE(s.engine->debuggerCommands().count(command), 1);
    const QList<QByteArray> calls = s.engine->calls();
    // The position of the first call that starts with the given text, or the number of calls if
    // there is none. The count checked before rules that out for the command.
    const auto at = [&calls](const QByteArray &start) {
        return std::find_if(calls.cbegin(), calls.cend(),
                            [&start](const QByteArray &call) { return call.startsWith(start); })
               - calls.cbegin();
    };
    QVERIFY(at("executeDebuggerCommand({\"command\":\"" + command + '"') < at("setupInferior("));
    // The script writes its record in its own time, so the file is waited for. Once it exists it
    // is complete, thanks to the rename in the script.
    QTRY_VERIFY(QFile::exists(recorded));
    // "lldb-python" is the folder writeFakeLldb() made for this script, the one the script prints
    // for -P.
    QCOMPARE(LldbTest::environmentFile(recorded),
             LldbTest::lldbEnvironment(m_dir.filePath(QLatin1String("lldb-python"))));
}

void tst_LldbEngine::continueAfterAttach()
{
    DebuggerRunParameters rp;
    rp.startMode = AttachExternal;
    rp.attachPID = 4242;
    rp.continueAfterAttach = true;
    LldbSession s;
    s.start(rp, m_lldb);
    QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
    s.engine->feed("state=\"enginerunandinferiorrunok\"");
    QTRY_COMPARE(s.engine->state(), InferiorRunOk);

    s.engine->feed("state=\"stopped\"");
    // The first stop comes from attaching and is answered by continuing. No threads are fetched
    // for it, which is checked once the continue call is there.
    QTRY_VERIFY(!s.engine->lastCall("continueInferior").isEmpty());
    QVERIFY(s.engine->lastCall("fetchThreads").isEmpty());
    s.engine->feed("state=\"running\"");
    QTRY_COMPARE(s.engine->state(), InferiorRunOk);

    // The option covers one stop only: the second is an ordinary one, which fetches the threads
    // and leaves the program stopped.
    s.engine->feed("state=\"stopped\"");
    QTRY_VERIFY(!s.engine->lastCall("fetchThreads").isEmpty());
    QCOMPARE(s.engine->state(), InferiorStopOk);
}

void tst_LldbEngine::programEnd_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("end"); // how the program ended, or nothing
    QTest::newRow("exit code") << QByteArray("exitcode=\"3\",state=\"inferiorexited\"")
                               << "Application exited with exit code 3";
    // Code 0 gets a wording of its own instead of "exit code 0".
    QTest::newRow("normally") << QByteArray("exitcode=\"0\",state=\"inferiorexited\"")
                              << "Application exited normally";
    // The signal wins over the exit code that arrives with it.
    QTest::newRow("signal")
        << QByteArray("exitcode=\"11\",exitsignal=\"SIGSEGV\",state=\"inferiorexited\"")
        << "Application exited after receiving signal SIGSEGV";
    // A detach ends the program's part without an end of its own.
    QTest::newRow("no code") << QByteArray("state=\"inferiorexited\"") << QString();
}

void tst_LldbEngine::programEnd()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, end);
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.setUp(), qPrintable(s.engine->log()));
    s.engine->feed("state=\"enginerunandinferiorrunok\"");
    QTRY_COMPARE(s.engine->state(), InferiorRunOk);
    s.engine->feed(message);
    // The recorded states are searched because the engine moves straight on from this one, and a
    // check of the current state could miss it.
    QTRY_VERIFY(s.states.contains(QLatin1String("InferiorShutdownOk")));
    QCOMPARE(s.engine->inferiorExitMessage(), end);
    // A reply arriving after the session ended keeps how the program ended
    // on the status line.
    QTRY_COMPARE(s.engine->state(), DebuggerFinished);
    // A reply without a status would normally clear the status line, as resultItems() shows. Here
    // the last status entry must still be the one about the program's end.
    s.engine->feed("result={token=\"99\"}");
    QTRY_VERIFY(s.engine->logged(QString::number(ChannelOutput) + QLatin1String(":99^")));
    QStringList status;
    for (const QString &m : qAsConst(s.engine->messages)) {
        // Taking everything after the first colon keeps any further colons of the message.
        if (m.startsWith(QString::number(ChannelStatusBar) + QLatin1Char(':')))
            status << m.section(QLatin1Char(':'), 1);
    }
    if (!end.isEmpty())
        QCOMPARE(status.value(status.size() - 1), end);
}

void tst_LldbEngine::detach()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    s.engine->detachDebugger();
    QVERIFY(s.engine->lastCall("detachInferior").startsWith("detachInferior({\"token\":"));
    // Asking for the detach does not change the state. Only the bridge's "inferiorexited" does.
    QCOMPARE(s.engine->state(), InferiorStopOk);
    s.engine->feed("state=\"inferiorexited\"");
    // Nothing more of the program: the engine goes down at once.
    QTRY_VERIFY(s.states.contains(QLatin1String("EngineShutdownRequested")));
    QVERIFY(s.states.contains(QLatin1String("InferiorShutdownOk")));
    // The program is no longer LLDB's to end, so the bridge must not be asked to do so.
    QVERIFY(s.engine->lastCall("shutdownInferior").isEmpty());
    QTRY_VERIFY(s.finished());
}

void tst_LldbEngine::runEngineOutsideItsState()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    const int before = s.engine->calls().size();
    // The program is already stopped here, which is not the state this call is meant for. It must
    // return without sending anything.
    s.engine->runEngine();
    QCOMPARE(s.engine->calls().size(), before);
}

void tst_LldbEngine::resentFetchPassesExceptions()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    s.engine->refreshLocals();
    const QByteArray first = s.engine->lastCall("fetchVariables");
    QVERIFY(!first.isEmpty());
    // Sends the last fetch again with "passexceptions" set to 0. It gets a token of its own, so
    // the two calls differ.
    s.engine->debugLastCommand();
    const QByteArray again = s.engine->lastCall("fetchVariables");
    QVERIFY2(again.contains("\"passexceptions\":0"), again.constData());
    QVERIFY(s.engine->tokenOf("fetchVariables") > 0);
    QVERIFY(again != first);
    // The stored command carries no callback.
    QVERIFY(!s.engine->lastDebuggableCommand().callback);
}

void tst_LldbEngine::stackMoreRowAsksForMore()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    s.engine->refreshAll();
    // The thread list is answered first, because the stack is asked for only after it.
    s.engine->reply("fetchThreads", "threads=[],current-thread-id=\"1\"");
    QTRY_VERIFY(!s.engine->lastCall("fetchStack").isEmpty());
    QVERIFY(s.engine->lastCall("fetchStack").contains("\"stacklimit\":20"));
    QByteArray frames;
    for (int i = 0; i < 20; ++i) {
        frames += (i ? ",{" : "{") + QByteArray("level=\"") + QByteArray::number(i)
                  + "\",function=\"f" + QByteArray::number(i) + "\",line=\"" +
                  QByteArray::number(i + 1) + "\",address=\"0x10\"}";
    }
    s.engine->reply("fetchStack", "stack={frames=[" + frames + "],hasmore=\"1\"}");
    QTRY_COMPARE(s.engine->stackHandler()->stackSize(), 20);
    QTRY_VERIFY(!s.engine->lastCall("activateFrame").isEmpty());

    // The real frames are rows 0 to 19, so 20 is the row after them. Activating it selects no
    // frame but asks for the stack again with a higher limit.
    s.engine->activateFrame(20);
    QVERIFY2(s.engine->lastCall("fetchStack").contains("\"stacklimit\":203"),
             s.engine->lastCall("fetchStack").constData());

    // The registers are asked for only with their dock shown.
    QVERIFY(s.engine->lastCall("fetchRegisters").isEmpty());
    // The same engine asks for the registers once the dock counts as visible. The reload has to be
    // called, as changing the flag tells the engine nothing.
    s.engine->registerView = true;
    s.engine->reloadRegisters();
    QVERIFY(!s.engine->lastCall("fetchRegisters").isEmpty());
}

void tst_LldbEngine::breakpointLocations()
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = QLatin1String("/src/main.cpp");
    params.lineNumber = 7;
    // Appended before the session exists: the engine picks it up from the handler and has sent the
    // insertion by the time the program is stopped.
    breakHandler()->appendBreakpoint(params);

    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    const QByteArray insert = s.engine->lastCall("insertBreakpoint");
    QVERIFY2(insert.contains("\"file\":\"/src/main.cpp\"") && insert.contains("\"line\":7"),
             insert.constData());
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    // Sent but not answered: the breakpoint stays in this state until the reply brings its number.
    QCOMPARE(bp.state(), BreakpointInsertProceeding);

    s.engine->reply("insertBreakpoint",
                    "lldbid=\"4\",enabled=\"1\",file=\"/src/main.cpp\",line=\"7\","
                    "locations=[{locid=\"1\",addr=\"0x1000\",func=\"f\",file=\"/src/main.cpp\","
                    "line=\"7\"},{locid=\"2\",addr=\"0x2000\",func=\"g\","
                    "file=\"/src/main.cpp\",line=\"7\"}]");
    QTRY_COMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().id.toByteArray(), QByteArray("4"));
    // With two locations there is no single address, so the breakpoint itself has 0 and each
    // location becomes a child row.
    QCOMPARE(bp.response().address, quint64(0));
    QCOMPARE(bp.item()->rowCount(), 2);

    bp.removeBreakpoint();
    QTRY_VERIFY(s.engine->lastCall("removeBreakpoint").contains("\"lldbid\":\"4\""));
}

// Moved to another line, a breakpoint is a new one in LLDB, with a number of
// its own: later changes and the removal must name that one.
void tst_LldbEngine::movedBreakpointIsKnownByItsNewNumber()
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = QLatin1String("/src/main.cpp");
    params.lineNumber = 7;
    breakHandler()->appendBreakpoint(params);

    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    // Used for both replies, so only the number and the line differ between them.
    const QByteArray location = "locations=[{locid=\"1\",addr=\"0x1000\",func=\"f\"}]";
    s.engine->reply("insertBreakpoint", "lldbid=\"4\",enabled=\"1\",file=\"/src/main.cpp\","
                                        "line=\"7\"," + location);
    QTRY_COMPARE(bp.state(), BreakpointInserted);

    params.lineNumber = 9;
    bp.setParameters(params);
    QTRY_VERIFY(!s.engine->lastCall("changeBreakpoint").isEmpty());
    // The change still has to name the old number, the only one known until the reply arrives.
    QVERIFY(s.engine->lastCall("changeBreakpoint").contains("\"lldbid\":\"4\""));
    s.engine->reply("changeBreakpoint", "lldbid=\"5\",enabled=\"1\",file=\"/src/main.cpp\","
                                        "line=\"9\"," + location);
    QTRY_COMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().id.toByteArray(), QByteArray("5"));
    QCOMPARE(bp.response().lineNumber, 9);

    bp.removeBreakpoint();
    QTRY_VERIFY(!s.engine->lastCall("removeBreakpoint").isEmpty());
    // Naming 4 here would leave the moved breakpoint behind in LLDB.
    QVERIFY2(s.engine->lastCall("removeBreakpoint").contains("\"lldbid\":\"5\""),
             s.engine->lastCall("removeBreakpoint").constData());
}

void tst_LldbEngine::memoryRepliesKeepTheirView()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    QList<BinEditor::BinEditorWidget *> widgets;
    for (int i = 0; i < 2; ++i) {
        MemoryViewSetupData data;
        data.startAddress = 0x1000;
        data.flags = DebuggerEngine::MemorySeparateView;
        s.engine->openMemoryView(data);
        const QList<MemoryView *> views = s.engine->memoryAgent()->views();
        QCOMPARE(views.size(), i + 1);
        widgets << qobject_cast<BinEditor::BinEditorWidget *>(views.last()->binEditor());
        QVERIFY(widgets.last());
    }
    // Both views ask for the same block of the one agent.
    QList<QByteArray> requests;
    for (BinEditor::BinEditorWidget *widget : widgets) {
        // Each call is read back right after it is made, so requests.at(i) belongs to
        // widgets.at(i). Address and size are the same for both, which leaves the token as the
        // only difference.
        s.engine->fetchMemory(s.engine->memoryAgent(), widget, 0x1000, MemoryBlockSize);
        requests << s.engine->lastCall("fetchMemory");
    }
    // The second view's answer first: each goes to the view that asked.
    for (int i : {1, 0}) {
        // The first view gets a block of "a" and the second a block of "b", so a mix-up would show
        // in the contents.
        const QByteArray bytes(MemoryBlockSize, char('a' + i));
        s.engine->feed("result={token=\""
                       + QByteArray::number(RecordingLldb::tokenIn(requests.at(i)))
                       + "\",address=\"0x1000\",contents=\"" + bytes.toHex() + "\"}");
    }
    for (int i : {0, 1}) {
        // Turns the address into the number of the block, counted from where the widget's data
        // begins.
        const int block = int((0x1000 - widgets.at(i)->baseAddress()) / MemoryBlockSize);
        QTRY_COMPARE(widgets.at(i)->blockData(block), QByteArray(MemoryBlockSize, char('a' + i)));
    }
    for (MemoryView *view : s.engine->memoryAgent()->views())
        delete view;
}

// The bridge passes the program's output on in reads of a fixed size, which
// can end inside a character.
void tst_LldbEngine::programOutputCutInsideACharacter()
{
    RecordingLldb engine{DebuggerRunParameters()};
    // "aü€" and "ß", each cut after the first byte of its last character.
    engine.handleResponse("output={channel=\"stdout\",data=\"61c3\"}");
    // This byte arrives between the two halves of the stdout character. Each channel has to keep
    // its own unfinished rest, or the c3 of stderr would be joined to that of stdout.
    engine.handleResponse("output={channel=\"stderr\",data=\"c3\"}");
    engine.handleResponse("output={channel=\"stdout\",data=\"bce2\"}");
    engine.handleResponse("output={channel=\"stdout\",data=\"82ac0a\"}");
    engine.handleResponse("output={channel=\"stderr\",data=\"9f0a\"}");
    // The texts are joined per channel before comparing, so it does not matter which message a
    // completed character arrives in. The prefixes "9:" and "10:" differ in length, hence the two
    // offsets.
    QString out;
    QString err;
    for (const QString &message : qAsConst(engine.messages)) {
        if (message.startsWith(QLatin1String("9:")))
            out += message.mid(2);
        else if (message.startsWith(QLatin1String("10:")))
            err += message.mid(3);
    }
    QCOMPARE(out, QString::fromUtf8("a\xc3\xbc\xe2\x82\xac\n"));
    QCOMPARE(err, QString::fromUtf8("\xc3\x9f\n"));
}

void tst_LldbEngine::refusedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("sent");

    QTest::newRow("plain") << QByteArray("script print(1)") << true;
    // LLDB would take the part after the break as a command of its own.
    QTest::newRow("lf") << QByteArray("script print(1)\nquit") << false;
    QTest::newRow("cr") << QByteArray("script print(1)\rquit") << false;
    // The length is given because the constructor would otherwise stop at the NUL, which leaves
    // the plain line. It is 15 characters, the NUL and the 4 of "quit".
    QTest::newRow("nul") << QByteArray("script print(1)\0quit", 20) << false;
}

void tst_LldbEngine::refusedLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, sent);

    RecordingLldb engine{DebuggerRunParameters()};
    QCOMPARE(engine.writeLine(line), sent);
    // Nothing at all may be written for a refused line, not even the part before the break. The
    // refusal is logged exactly once.
    QCOMPARE(engine.written.size(), sent ? 1 : 0);
    QCOMPARE(engine.messages.filter(QLatin1String("4:Command refused")).size(), sent ? 0 : 1);
}

void tst_LldbEngine::lldbQuoting_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("plain") << QByteArray("/src/main.cpp") << QByteArray("/src/main.cpp");
    QTest::newRow("blank") << QByteArray("/my src/a.cpp") << QByteArray("\"/my src/a.cpp\"");
    // Quotes and backslashes each get a backslash in front, and the whole is put in quotes: a"b\c
    // becomes "a\"b\\c".
    QTest::newRow("quote and backslash")
        << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    // An empty piece has to stay visible as a pair of quotes, or the argument would vanish from
    // the command.
    QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
}

void tst_LldbEngine::lldbQuoting()
{
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, quoted);
    QCOMPARE(LldbEngine::lldbQuoted(piece), quoted);
}

void tst_LldbEngine::remoteSetupResult_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("box"); // empty: none

    QTest::newRow("done") << true << "" << "";
    QTest::newRow("failed") << false << "port taken" << "Adapter start failed: port taken";
    // Without a reason there is nothing to tell the user, so the engine fails without a box.
    QTest::newRow("failed without reason") << false << "" << "";
}

void tst_LldbEngine::remoteSetupResult()
{
    QFETCH(bool, success);
    QFETCH(QString, reason);
    QFETCH(QString, box);

    BoxReader reader;
    // A reference, so boxes read later are seen too.
    const QStringList &boxes = reader.boxes;
    DebuggerRunParameters rp;
    rp.startMode = AttachToRemoteServer;
    rp.remoteSetupNeeded = true;
    LldbSession s;
    s.start(rp, m_lldb);
    QTRY_VERIFY(s.engine->logged(QLatin1String("7:NOTE: REQUEST REMOTE SETUP")));
    // Until the remote side has reported, not even the probe may be sent.
    QVERIFY(s.engine->written.isEmpty());

    RemoteSetupResult result;
    result.success = success;
    result.reason = reason;
    s.engine->notifyEngineRemoteSetupFinished(result);
    if (success) {
        // Success lets the start-up go on with the probe. The session's destructor does the rest.
        QTRY_COMPARE_WITH_TIMEOUT(s.engine->written.size(), 1, 10000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    QVERIFY(s.states.contains(QLatin1String("EngineSetupFailed")));
    // The engine may already be deleted. The guard is tested first so that it is not touched then.
    QVERIFY(s.guard.isNull() || s.engine->written.isEmpty());
    if (box.isEmpty())
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
    else
        QTRY_VERIFY2(boxes.contains(box), qPrintable(boxes.join(QLatin1Char('|'))));
}

void tst_LldbEngine::abortTwice()
{
    LldbSession s;
    s.start(DebuggerRunParameters(), m_lldb);
    QVERIFY2(s.stopped(), qPrintable(s.engine->log()));
    s.engine->abortDebugger();
    QVERIFY(s.engine->logged(QLatin1String("7:ABORTING DEBUGGER. FIRST TIME.")));
    QVERIFY(!s.engine->logged(QLatin1String("7:ABORTING DEBUGGER. SECOND TIME.")));
    // The test does not answer the shut-down the first call asked for, so the session has to end
    // through the second one.
    s.engine->abortDebugger();
    QVERIFY(s.engine->logged(QLatin1String("7:ABORTING DEBUGGER. SECOND TIME.")));
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
}

void tst_LldbEngine::missingPythonModule()
{
    BoxReader reader;
    const QStringList &boxes = reader.boxes;
    LldbSession s;
    // A name of its own, so the script shared by the other tests stays as it is.
    const QString lldb = writeFakeLldb(QLatin1String("nomodule"), false);
    s.start(DebuggerRunParameters(), lldb);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    QVERIFY(s.states.contains(QLatin1String("EngineSetupFailed")));
    // The texts are joined and searched for the sentence, which names the script's path, so other
    // text in the box does not matter.
    QTRY_VERIFY2(boxes.join(QLatin1Char('|')).contains(
                     QLatin1String("Adapter start failed.: Cannot find the Python module of LLDB \"")
                     + lldb + QLatin1String("\"")),
                 qPrintable(boxes.join(QLatin1Char('|'))));
}

int main(int argc, char **argv)
{
    tst_LldbEngine test;
    // The tests need the handlers of the running IDE, such as breakHandler(), so the helper runs
    // them inside it, and its result becomes the exit code.
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbengine.moc"
