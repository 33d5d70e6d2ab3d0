/*
 * Checks how the gdb engine talks to its gdb process: how commands are written, how output is cut
 * into lines and matched to commands by token, and how the watchdog reacts to silence. Each test
 * builds a ChannelEngine, sends commands through it, then either feeds gdb output by hand or lets
 * the process answer. Results are read from three places: the bytes and calls the engine recorded,
 * the log captured by the message hook, and the tasks and message boxes that came up. The log is
 * global and the settings are shared, so init() must run before an engine is built and cleanup()
 * after it is gone.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/gdb/gdbengine.h>

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <utils/savedaction.h>

#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// One message as the hook in init() receives it. The hook's third argument is dropped, so tests
// can't check it.
struct Message
{
    QString text;
    int channel;
};

// A function-local static, because the hook set in init() is a lambda without captures and needs
// something global to append to. The list outlives a test, so init() empties it, and a test that
// loops over several engines has to clear it itself.
QList<Message> &messages()
{
    static QList<Message> list;
    return list;
}

QStringList messagesOn(int channel)
{
    // Keeps the order in which the messages came, which the tests on line order rely on.
    QStringList result;
    for (const Message &m : messages()) {
        if (m.channel == channel)
            result << m.text;
    }
    return result;
}

// Matches a whole message, not a part of one: "NOTE" does not find "NOTE: INFERIOR ILL". Tests
// that know only part of the text join the channel's messages and search the result instead.
bool logged(const QString &text, int channel = ChannelDebug)
{
    return messagesOn(channel).contains(text);
}

// A gdb engine whose gdb is the fake, for the channel alone: the session's
// steps are recorded instead of run, and the fake's answers are only read
// when the test says so, so it can feed gdb's output by hand.
class ChannelEngine : public GdbEngine
{
public:
    // With the defaults the fake runs but its output stays unread in the process's buffer, so what
    // reaches the engine is what feed() passes in. With readReplies set, output arrives through
    // the event loop, and a test has to wait for it with the QTRY macros.
    explicit ChannelEngine(const QByteArray &mode = QByteArray(), bool readReplies = false,
                           const QString &program = QLatin1String(FAKEGDB),
                           const DebuggerRunParameters &parameters = DebuggerRunParameters())
        : GdbEngine(parameters)
    {
        // The mode reaches the fake through its environment, so it must be in place before the
        // process starts. DEBUGINFOD_URLS is removed so that a real gdb run by this class does not
        // turn to debuginfod servers configured on the machine.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String("FAKEGDB_MODE"), QString::fromLatin1(mode));
        env.remove(QLatin1String("DEBUGINFOD_URLS"));
        m_gdbProc.setProcessEnvironment(env);
        if (readReplies) {
            connect(&m_gdbProc, &QProcess::readyReadStandardOutput,
                    this, &GdbEngine::readGdbStandardOutput);
        }
        m_gdbProc.setProgram(program);
        m_gdbProc.setArguments({QLatin1String("-i"), QLatin1String("mi"), QLatin1String("-n")});
        // The qualified call picks QProcess's own start(), which uses the program and arguments
        // set just above.
        m_gdbProc.QProcess::start();
        // Kept in a flag because a failing QVERIFY merely returns from the function it stands in:
        // here it would leave the constructor and the test would go on. So the tests check the
        // flag themselves.
        started = m_gdbProc.waitForStarted(10000);
        // Jumps straight to a stopped inferior, without the start-up steps that would normally
        // lead there. Tests that need another state set it the same way.
        setState(InferiorStopOk, true);
    }
    // The order matters. Disconnecting first keeps the kill from calling back into an engine that
    // is being destroyed, and waiting afterwards keeps the QProcess from being destroyed while its
    // process still runs.
    ~ChannelEngine() override
    {
        m_gdbProc.disconnect();
        m_gdbProc.kill();
        m_gdbProc.waitForFinished(5000);
    }

    using GdbEngine::handleGdbOutput;
    using GdbEngine::m_allCommandsDoneAction;
    using GdbEngine::m_pendingCommands;
    using GdbEngine::m_tokenBarrier;
    using GdbEngine::m_watchdogTimer;
    using GdbEngine::setState;

    // Records the exact bytes, line end included, and still passes them on, so a fake whose output
    // is read can answer them.
    void writeRawToGdb(const QByteArray &data) override
    {
        written << data;
        GdbEngine::writeRawToGdb(data);
    }
    // This override and the four after it only note their name. The session therefore goes no
    // further by itself, and a test can check that a step was asked for, how often, or that it was
    // not.
    void shutdownInferior() override { calls << "shutdownInferior"; }
    void shutdownEngine() override { calls << "shutdownEngine"; }
    void requestInterruption() override { calls << "requestInterruption"; }
    void attemptBreakpointSynchronization() override { calls << "synchronizeBreakpoints"; }
    void executeNextI() override { calls << "executeNextI"; }

    // The token the last written line carries.
    int lastToken() const
    {
        // Reads the leading digits: "12-exec-next\r\n" gives 12. With nothing written, or a line
        // without a token, the text is empty and toInt() returns 0, so 0 means "no token".
        const QByteArray line = written.isEmpty() ? QByteArray() : written.last();
        int i = 0;
        while (i < line.size() && isdigit(uchar(line.at(i))))
            ++i;
        return line.left(i).toInt();
    }
    // One call stands for one read from the process. The bytes may end in the middle of a line or
    // hold several lines.
    void feed(const QByteArray &bytes) { handleGdbOutput(bytes); }

    // False if the process did not come up within ten seconds; the rest of a test makes no sense
    // then.
    bool started = false;
    // One entry for each write, oldest first. Tests clear it when they want to count afresh.
    QList<QByteArray> written;
    // Names of the recorded steps, in call order and with repeats, so that count() can tell one
    // interruption from two.
    QStringList calls;
};

QList<QMessageBox *> shownBoxes()
{
    QList<QMessageBox *> result;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto box = qobject_cast<QMessageBox *>(w)) {
            // A closed box can remain among the top-level widgets until its deferred deletion, so
            // only visible ones count as shown.
            if (box->isVisible())
                result << box;
        }
    }
    return result;
}

// Returns null when no visible box has that exact title, case included, so it can serve as the
// condition of a waiting macro. The box is not owned by the caller, and the pointer should not be
// kept once the box has been closed.
QMessageBox *boxTitled(const QString &title)
{
    for (QMessageBox *box : shownBoxes()) {
        if (box->windowTitle() == title)
            return box;
    }
    return nullptr;
}

// Works on the list shownBoxes() returned, so closing a box does not disturb the loop.
void closeAllBoxes()
{
    for (QMessageBox *box : shownBoxes())
        box->close();
    // A deferred deletion normally waits for control to return to the event loop. Sending those
    // events here, for all receivers, removes boxes that are deleted on closing before the next
    // test looks for some.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The slots ending in _data fill the table for the test of the same name, which then runs once for
// each row. The members hold what the engines need around them; the engines themselves live on the
// stack of the tests.
class tst_GdbChannel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void framing_data();
    void framing();
    void refusedLines_data();
    void refusedLines();
    void userScriptStaysRaw();
    void refusedInState();
    void needsStoppedInferior();

    void lineSplitting_data();
    void lineSplitting();
    void outputDuringAHandlerWaitsItsTurn();
    void splitAndDuplicateRepliesFromGdb();
    void realGdbAnswers();
    void resultRecords_data();
    void resultRecords();
    void orphanErrors_data();
    void orphanErrors();
    void interpreterResultAnswersOnce();
    void breakpointCounterAndAllDoneAction();

    void tokenBarrierDropsStaleReplies();
    void tokenBarrierRefusedWhileNotDroppable();
    void timeStamps();

    void streams();
    void connectionLost_data();
    void connectionLost();
    void pidFromNoise();
    void windowsExceptions_data();
    void windowsExceptions();
    void missingDebugInfoIssue();
    void programOutputKeepsCodecState();
    void typedCommands();

    void watchdogInterval_data();
    void watchdogInterval();
    void watchdogAsksAndKills();
    void watchdogQuestionEndsWithGdb();
    void watchdogWaitsOutARunningProgram_data();
    void watchdogWaitsOutARunningProgram();

private:
    // The plugin manager and the task hub are made once and serve all tests, while the directory
    // and the settings are replaced for each one.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DebuggerSettings> m_settings;
    std::unique_ptr<ProjectExplorer::TaskHub> m_taskHub;
    // Filled by the connection made in initTestCase(), emptied by init(), so it holds the tasks of
    // the current test.
    QList<ProjectExplorer::Task> m_tasks;
};

void tst_GdbChannel::initTestCase()
{
    // Sends QStandardPaths to test locations, away from the user's own configuration and data.
    QStandardPaths::setTestModeEnabled(true);
    // Fixes the locale codec, so that conversions through it give the same result whatever locale
    // the machine has.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    m_taskHub.reset(new ProjectExplorer::TaskHub);
    // The two categories must exist before an engine reports a task under them.
    // windowsExceptions() expects "DebugRuntime" and missingDebugInfoIssue() expects "Debuginfo".
    ProjectExplorer::TaskHub::addCategory("Debuginfo", QLatin1String("Debug Information"));
    ProjectExplorer::TaskHub::addCategory("DebugRuntime", QLatin1String("Debugger Runtime"));
    connect(m_taskHub.get(), &ProjectExplorer::TaskHub::taskAdded, this,
            [this](const ProjectExplorer::Task &task) { m_tasks << task; });
}

// Runs before each row of each test. The settings file comes first, then the settings object, then
// the pointer the engine code gets, so an engine built in the test finds all three in place.
void tst_GdbChannel::init()
{
    m_dir.reset(new QTemporaryDir);
    // If this fails, init() returns early and Qt Test does not run the test function.
    QVERIFY(m_dir->isValid());
    // A file in the new directory starts out empty, so values set by one test can't reach the next
    // through it.
    ExtensionSystem::PluginManager::setSettings(
            new QSettings(m_dir->filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    m_settings.reset(new DebuggerSettings);
    setDebuggerSettings(m_settings.get());
    messages().clear();
    m_tasks.clear();
    setShowMessageHook([](const QString &message, int channel, int) {
        messages() << Message{message, channel};
    });
    // In milliseconds. It is set again each time because two of the watchdog tests lower it to
    // 300, and the other tests must not see a time-out question after that.
    GdbEngine::setWatchdogFloorForTesting(40000);
}

// Qt Test calls this after a failed test too, so boxes left open by an early return are closed
// here and do not show up in the next test.
void tst_GdbChannel::cleanup()
{
    closeAllBoxes();
    setShowMessageHook({});
    m_settings.reset();
    // Lets go of the settings before the directory holding their file is removed.
    ExtensionSystem::PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_GdbChannel::framing_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("expected"); // %1 stands for the token

    // The token appears twice, in front of the line and as an argument the engine adds by itself.
    // With token 7 the line is 7python theDumper.fetchVariables({"partial":0,"token":7}) and then
    // CR LF.
    QTest::newRow("script call") << QByteArray("fetchVariables") << int(ScriptCall)
                                 << QByteArray("%1python theDumper.fetchVariables("
                                               "{\"partial\":0,\"token\":%1})\r\n");
    QTest::newRow("console") << QByteArray("info threads") << int(WrapInConsole)
                             << QByteArray("%1-interpreter-exec console \"info threads\"\r\n");
    // The command travels inside a quoted string, so each quote and each backslash in it gets a
    // backslash in front: print "a\b" is sent as "print \"a\\b\"".
    QTest::newRow("console escapes") << QByteArray("print \"a\\b\"") << int(WrapInConsole)
                                     << QByteArray("%1-interpreter-exec console "
                                                   "\"print \\\"a\\\\b\\\"\"\r\n");
    // Without a wrapping flag the command follows the token unchanged. ExpectsRunning concerns the
    // reply, not the way the line is written.
    QTest::newRow("plain") << QByteArray("-exec-next") << int(ExpectsRunning)
                           << QByteArray("%1-exec-next\r\n");
}

// Sends one command, checks the bytes, then lets the fake answer, so both directions are covered
// for each kind of framing.
void tst_GdbChannel::framing()
{
    QFETCH(QByteArray, function);
    QFETCH(int, flags);
    QFETCH(QByteArray, expected);

    ChannelEngine engine(QByteArray(), true);
    QVERIFY(engine.started);
    DebuggerCommand cmd(function, flags);
    // The argument goes with the script row alone: its expected line has "partial" in it, while
    // the others have no place for arguments.
    if (flags & ScriptCall)
        cmd.arg("partial", 0);
    int calls = 0;
    ResultClass got = ResultUnknown;
    cmd.callback = [&](const DebuggerResponse &r) { ++calls; got = r.resultClass; };
    engine.runCommand(cmd);

    // One command must be one write. The comparisons below look at the first entry only and would
    // miss a second.
    QCOMPARE(engine.written.size(), 1);
    const QByteArray token = QByteArray::number(engine.lastToken());
    QVERIFY(engine.lastToken() > 0);
    // The token is not known when the table is built, so it is filled in here. replace() changes
    // all occurrences, which the script row with its two tokens needs. The copy is there because
    // replace() works in place.
    QCOMPARE(engine.written.first(), QByteArray(expected).replace("%1", token));
    // Logged as sent, without the line end.
    QVERIFY(logged(QString::fromLatin1(engine.written.first().chopped(2)), ChannelInput));
    // The fake's reply reaches the callback exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QVERIFY(got == ResultDone || got == ResultRunning);
    // The answer has to take the command off the pending list, and with nothing left to wait for
    // the watchdog stops.
    QVERIFY(engine.m_pendingCommands.isEmpty());
    QVERIFY(!engine.m_watchdogTimer.isActive());
}

// Characters that must not get into a command line. A line feed, for one, would end the line early
// and gdb would take the rest, such as "shell touch X", as a command of its own.
void tst_GdbChannel::refusedLines_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("flags");

    QTest::newRow("LF") << QByteArray("-exec-next\nshell touch X") << 0;
    QTest::newRow("CR") << QByteArray("print 1\rshell touch X") << 0;
    // The length is given because a plain C string would end at the NUL and leave a harmless
    // "print 1". Here 7 characters, the NUL and 5 more make 13.
    QTest::newRow("NUL") << QByteArray("print 1\0shell", 13) << 0;
    // Neither quoting for the console nor the script call makes a line break acceptable, so these
    // two rows are refused like the plain ones.
    QTest::newRow("console LF") << QByteArray("info threads\nshell touch X") << int(WrapInConsole);
    QTest::newRow("script name LF") << QByteArray("fetch\nshell") << int(ScriptCall);
}

void tst_GdbChannel::refusedLines()
{
    QFETCH(QByteArray, function);
    QFETCH(int, flags);

    TestLib::MessageLog log;
    ChannelEngine engine;
    QVERIFY(engine.started);
    int called = 0;
    DebuggerResponse answer;
    // UpdatesBreakpoints is added so that the last check means something: a refused command must
    // not count as a finished breakpoint command and set off a synchronization.
    engine.runCommand(DebuggerCommand(function, flags | UpdatesBreakpoints,
                                      [&](const DebuggerResponse &response) {
        ++called;
        answer = response;
    }));
    // A refusal leaves no trace in the channel: nothing is written, nothing is pending, no
    // watchdog runs, and the input log does not claim that something was sent.
    QVERIFY(engine.written.isEmpty());
    QVERIFY(engine.m_pendingCommands.isEmpty());
    QVERIFY(!engine.m_watchdogTimer.isActive());
    QCOMPARE(messagesOn(ChannelError).size(), 1);
    QVERIFY(messagesOn(ChannelError).first().startsWith("COMMAND REFUSED"));
    QVERIFY(messagesOn(ChannelInput).isEmpty());
    // The waiting side hears of it from the event loop, once; a reply for
    // the would-be token goes nowhere.
    QCOMPARE(called, 0);
    QTRY_COMPARE_WITH_TIMEOUT(called, 1, 10000);
    QCOMPARE(int(answer.resultClass), int(ResultError));
    QVERIFY(answer.data["msg"].data().contains("line break"));
    // Nothing was written, so lastToken() is 0 and the line fed is "1^done".
    engine.feed(QByteArray::number(engine.lastToken() + 1) + "^done\r\n");
    QCoreApplication::processEvents();
    QCOMPARE(called, 1);
    QVERIFY(engine.calls.isEmpty());
}

// A user's script goes out as one write behind a single token, with neither console quoting nor a
// call to the dumper around it.
void tst_GdbChannel::userScriptStaysRaw()
{
    ChannelEngine engine(QByteArray(), true);
    QVERIFY(engine.started);
    engine.runUserScript("set print pretty on\r\nset var x = \"a\\nb\"\n\n");
    QCOMPARE(engine.written.size(), 1);
    const QByteArray token = QByteArray::number(engine.lastToken());
    // The CR LF between the lines became a plain LF, the trailing line breaks shrank to the one
    // line end, and the \n inside the quotes is still a backslash and an n.
    QCOMPARE(engine.written.first(),
             token + "set print pretty on\nset var x = \"a\\nb\"\r\n");
    // gdb answers the first line with the token, the second without: the
    // command is done, the untokened reply is ignored.
    QTRY_VERIFY_WITH_TIMEOUT(engine.m_pendingCommands.isEmpty(), 10000);
    // count() compares whole entries, so the tokened reply, say "1^done", is not included and the
    // number is that of the untokened replies.
    QTRY_COMPARE_WITH_TIMEOUT(messagesOn(ChannelOutput).count(QLatin1String("^done")), 1, 10000);
    QVERIFY(!messagesOn(ChannelDebug).join('\n').contains("COOKIE"));

    engine.written.clear();
    // Only line breaks: nothing remains to send, so no empty line with a token goes out. The list
    // was cleared above to make this visible.
    engine.runUserScript("\n\n");
    QVERIFY(engine.written.isEmpty());
}

// In these states a command is dropped with a debug message and its callback is not called. That
// differs from a refused line, whose callback gets an error.
void tst_GdbChannel::refusedInState()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    bool called = false;
    for (DebuggerState s : {DebuggerNotReady, InferiorSetupOk, EngineShutdownOk, DebuggerFinished}) {
        engine.setState(s, true);
        engine.runCommand(DebuggerCommand("-exec-next", [&](const DebuggerResponse &) {
            called = true;
        }));
        // The message ends with the number of the state, so each pass of the loop looks for its
        // own text and can't be satisfied by an earlier one.
        QVERIFY2(logged(QString::fromLatin1("NO GDB PROCESS RUNNING, CMD IGNORED: -exec-next %1")
                            .arg(int(s))),
                 stateName(s));
    }
    QVERIFY(engine.written.isEmpty());
    QVERIFY(engine.m_pendingCommands.isEmpty());
    QVERIFY(!called);
}

void tst_GdbChannel::needsStoppedInferior()
{
    ChannelEngine engine;
    QVERIFY(engine.started);

    // A kill while a stop is under way is not sent at all.
    engine.setState(InferiorStopRequested, true);
    // Such a command would end the inferior anyway, so the engine turns to shutting it down
    // instead of queuing the command.
    engine.runCommand(DebuggerCommand("kill", NeedsStoppedInferior | LosesInferior));
    QVERIFY(engine.written.isEmpty());
    QVERIFY(logged(QLatin1String("NOTE: INFERIOR ILL")));
    // Polled, because the shutdown need not have been asked for by the time runCommand() returns.
    QTRY_VERIFY(engine.calls.contains("shutdownInferior"));

    // Anything else waits for the stop that is coming.
    engine.setState(InferiorStopRequested, true);
    engine.runCommand(DebuggerCommand("info frame", NeedsStoppedInferior));
    // The command is written at once although the stop has not come yet; waiting for it is left to
    // gdb's side of the channel.
    QCOMPARE(engine.written.size(), 1);
    QVERIFY(logged(QLatin1String("CHILD ALREADY BEING INTERRUPTED. STILL HOPING.")));
    QVERIFY(!engine.calls.contains("requestInterruption"));

    // A running program is stopped once for any number of such commands.
    engine.setState(InferiorRunOk, true);
    engine.runCommand(DebuggerCommand("info frame", NeedsStoppedInferior));
    engine.runCommand(DebuggerCommand("info frame", NeedsStoppedInferior));
    // The first command asks for the interruption, the second finds one under way. Both are
    // written, which with the one from the step before makes three.
    QCOMPARE(engine.calls.count("requestInterruption"), 1);
    QCOMPARE(engine.written.size(), 3);
    QVERIFY(logged(QLatin1String("Stopping temporarily"), ChannelStatusBar));
}

// Each element of "reads" is passed to feed() separately; "lines" is what must come out of all of
// them together.
void tst_GdbChannel::lineSplitting_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one line in two reads")
            << QList<QByteArray>{"12^do", "ne\r\n"} << QStringList{"12^done"};
    QTest::newRow("two lines in one read")
            << QList<QByteArray>{"1^done\n=a\r\n"} << QStringList{"1^done", "=a"};
    // The first read holds an empty line and one with only a CR, the next two reads make another
    // CR-only line. All are dropped and "x" alone is left.
    QTest::newRow("empty and CR-only lines")
            << QList<QByteArray>{"\n\r\n", "\r", "\n", "x\n"} << QStringList{"x"};
    // Only a CR directly before the LF belongs to the line end.
    QTest::newRow("CR inside a line stays")
            << QList<QByteArray>{"a\rb\n"} << QStringList{"a\rb"};
    // The CR arrives before it is known whether an LF follows, so it can't be judged until the
    // next read.
    QTest::newRow("line end split from CR")
            << QList<QByteArray>{"~\"x\"\r", "\n"} << QStringList{"~\"x\""};
    // The space after "(gdb)" is kept: lines lose their line end but are not trimmed.
    QTest::newRow("byte by byte")
            << QList<QByteArray>{"(", "g", "d", "b", ")", " ", "\n", "=b", "\n"}
            << QStringList{"(gdb) ", "=b"};
    // An unfinished line is held back, not reported in part.
    QTest::newRow("no line end yet") << QList<QByteArray>{"12^done"} << QStringList{};
}

void tst_GdbChannel::lineSplitting()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, lines);

    ChannelEngine engine;
    QVERIFY(engine.started);
    for (const QByteArray &bytes : reads)
        engine.feed(bytes);
    // Looks at the logged lines only. No command was sent, so a reply such as "12^done" has
    // nothing to answer here.
    QCOMPARE(messagesOn(ChannelOutput), lines);
}

// A callback may cause more output to be read while a line is still being handled. That output
// must queue behind what came earlier, or replies would be handled inside one another and out of
// order.
void tst_GdbChannel::outputDuringAHandlerWaitsItsTurn()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    QStringList order;
    // Captured by reference, because the first callback is written before the second command has a
    // token. It is set by the time that callback runs.
    int second = 0;
    engine.runCommand(DebuggerCommand("-first", [&](const DebuggerResponse &) {
        // As if a box's event loop read more of gdb's output meanwhile.
        engine.feed(QByteArray::number(second) + "^done\n=c\n");
        order << "first done";
    }));
    const int first = engine.lastToken();
    engine.runCommand(DebuggerCommand("-second", [&](const DebuggerResponse &) {
        order << "second";
    }));
    second = engine.lastToken();
    // With tokens 1 and 2, the outer feed brings "1^done" and "=b", and the callback for 1 adds
    // "2^done" and "=c". The order must be 1^done, =b, 2^done, =c, and "second" must not be noted
    // before "first done".
    engine.feed(QByteArray::number(first) + "^done\n=b\n");
    QCOMPARE(order, (QStringList{"first done", "second"}));
    QCOMPARE(messagesOn(ChannelOutput),
             (QStringList{QString::number(first) + "^done", "=b",
                          QString::number(second) + "^done", "=c"}));
}

void tst_GdbChannel::splitAndDuplicateRepliesFromGdb()
{
    for (const QByteArray mode : {"split", "duplicate"}) {
        // Both modes share the one log, and the message searched for below could otherwise stem
        // from the other engine.
        messages().clear();
        ChannelEngine engine(mode, true);
        QVERIFY(engine.started);
        QList<int> answered;
        // All twenty go out without waiting for an answer, so replies run together in the reads as
        // well as being split or doubled by the fake.
        for (int i = 0; i < 20; ++i) {
            engine.runCommand(DebuggerCommand("show version", [&answered](
                    const DebuggerResponse &r) {
                // A failure here leaves only the callback. The answer is then not added, and the
                // count awaited below is not reached.
                QVERIFY(r.consoleStreamOutput.startsWith("GNU gdb (GDB) 13.1\n"));
                answered << r.token;
            }));
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 20, 15000);
        // Tokens grow with each command, so a sorted list means that the answers came in the order
        // of sending.
        QVERIFY(std::is_sorted(answered.begin(), answered.end()));
        QVERIFY(engine.m_pendingCommands.isEmpty());
        if (mode == "duplicate") {
            const int last = answered.last();
            // Waits for the second reply to the last command, so the earlier duplicates have been
            // read too before the count is checked again.
            QTRY_VERIFY_WITH_TIMEOUT(
                    logged(QString::fromLatin1("COOKIE FOR TOKEN %1 ALREADY EATEN "
                                               "(InferiorStopOk). TWO RESPONSES FOR ONE COMMAND?")
                               .arg(last)),
                    10000);
            QCOMPARE(answered.size(), 20);
            QCOMPARE(engine.state(), InferiorStopOk);
        }
    }
}

// Runs the same channel against an installed gdb, which guards against the fake and the engine
// agreeing on something a real gdb does not do.
void tst_GdbChannel::realGdbAnswers()
{
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    ChannelEngine engine(QByteArray(), true, gdb);
    QVERIFY(engine.started);

    QList<DebuggerResponse> replies;
    const auto keep = [&replies](const DebuggerResponse &r) { replies << r; };
    engine.runCommand(DebuggerCommand("show version", WrapInConsole, keep));
    // The command is print "a\\b", a string with one backslash in gdb's syntax. gdb prints it with
    // the backslash escaped again, so the answer ends in the same text. It is compared from the
    // end because gdb puts a value number such as $1 in front.
    engine.runCommand(DebuggerCommand("print \"a\\\\b\"", WrapInConsole, keep));
    // Only the first line carries the token; gdb runs both.
    engine.runUserScript("set $x = 5\nset $y = $x + 2\n");
    // The value is 7 only if both lines of the script ran: 5 from the first, plus 2 from the
    // second.
    engine.runCommand(DebuggerCommand("-data-evaluate-expression $y", keep));
    engine.runCommand(DebuggerCommand("-no-such-command", keep));
    // Four, not five: the user script has no callback and so adds nothing to the list.
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 4, 15000);

    QCOMPARE(replies.at(0).resultClass, ResultDone);
    QVERIFY(replies.at(0).consoleStreamOutput.startsWith("GNU gdb"));
    QCOMPARE(replies.at(1).resultClass, ResultDone);
    QVERIFY2(replies.at(1).consoleStreamOutput.endsWith("= \"a\\\\b\"\n"),
             replies.at(1).consoleStreamOutput);
    QCOMPARE(replies.at(2).data["value"].data(), QByteArray("7"));
    QCOMPARE(replies.at(3).resultClass, ResultError);
    QCOMPARE(replies.at(3).data["msg"].data(), QByteArray("Undefined MI command: no-such-command"));
    QTRY_VERIFY(engine.m_pendingCommands.isEmpty());

    bool exited = false;
    // With an exit expected the watchdog is not started, and the reply class is ResultExit instead
    // of ResultDone.
    engine.runCommand(DebuggerCommand("-gdb-exit", ExpectsExit,
                                      [&](const DebuggerResponse &r) {
                                          exited = r.resultClass == ResultExit;
                                      }));
    QVERIFY(!engine.m_watchdogTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(exited, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(engine.gdbProcess().state(), QProcess::NotRunning, 10000);
}

// The flags decide what counts as unexpected: "^running" is fine for a command sent with
// ExpectsRunning and is reported for one without. The callback gets its answer in either case.
void tst_GdbChannel::resultRecords_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("reply");   // after the token
    QTest::addColumn<int>("resultClass");
    QTest::addColumn<QByteArray>("data");    // the data's text form; empty: invalid
    QTest::addColumn<bool>("unexpected");

    QTest::newRow("done") << 0 << QByteArray("^done") << int(ResultDone) << QByteArray() << false;
    QTest::newRow("done with value") << 0 << QByteArray("^done,value=\"3\"") << int(ResultDone)
                                     << QByteArray("data={value=\"3\"}") << false;
    QTest::newRow("error") << 0 << QByteArray("^error,msg=\"No symbol \\\"x\\\".\"")
                           << int(ResultError) << QByteArray("data={msg=\"No symbol \\\"x\\\".\"}")
                           << false;
    QTest::newRow("running expected") << int(ExpectsRunning) << QByteArray("^running")
                                      << int(ResultRunning) << QByteArray() << false;
    QTest::newRow("running unexpected") << 0 << QByteArray("^running") << int(ResultRunning)
                                        << QByteArray() << true;
    QTest::newRow("exit unexpected") << 0 << QByteArray("^exit") << int(ResultExit)
                                     << QByteArray() << true;
    // A class the engine does not know is still answered, as ResultUnknown, and its data is still
    // parsed.
    QTest::newRow("unknown class") << 0 << QByteArray("^weird,a=\"1\"") << int(ResultUnknown)
                                   << QByteArray("data={a=\"1\"}") << true;
}

void tst_GdbChannel::resultRecords()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, reply);
    QFETCH(int, resultClass);
    QFETCH(QByteArray, data);
    QFETCH(bool, unexpected);

    TestLib::MessageLog log;
    ChannelEngine engine;
    QVERIFY(engine.started);
    QList<DebuggerResponse> responses;
    engine.runCommand(DebuggerCommand("-some-command", flags,
                                      [&](const DebuggerResponse &r) { responses << r; }));
    const int token = engine.lastToken();
    // Log and console text come before the result they belong to. The engine collects them, with
    // the escapes resolved, and hands them over with the next reply.
    engine.feed("&\"log text\\n\"\n~\"console text\\n\"\n");
    engine.feed(QByteArray::number(token) + reply + "\r\n");

    QCOMPARE(responses.size(), 1);
    const DebuggerResponse &r = responses.first();
    QCOMPARE(r.token, token);
    QCOMPARE(int(r.resultClass), resultClass);
    // A reply without data must be told apart from one with empty data, so validity is checked
    // before the text.
    QCOMPARE(r.data.isValid(), !data.isEmpty());
    if (!data.isEmpty())
        QCOMPARE(r.data.toString(), data);
    QCOMPARE(r.logStreamOutput, QByteArray("log text\n"));
    QCOMPARE(r.consoleStreamOutput, QByteArray("console text\n"));
    QCOMPARE(messagesOn(ChannelDebug).join('\n').contains("UNEXPECTED RESPONSE"), unexpected);
    QVERIFY(engine.m_pendingCommands.isEmpty());
    QVERIFY(!engine.m_watchdogTimer.isActive());

    // The streams went with that reply; the next one starts empty.
    engine.runCommand(DebuggerCommand("-other", [&](const DebuggerResponse &r) { responses << r; }));
    engine.feed(QByteArray::number(engine.lastToken()) + "^done\n");
    QCOMPARE(responses.size(), 2);
    QVERIFY(responses.last().logStreamOutput.isEmpty());
    QVERIFY(responses.last().consoleStreamOutput.isEmpty());
}

// Errors that come for a token already answered. gdb can accept a command and report its failure
// later, so the engine has to judge such an error by its text alone.
void tst_GdbChannel::orphanErrors_data()
{
    QTest::addColumn<int>("startState");
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<int>("endState"); // -1: the session is ending
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("note");

    QTest::newRow("done reply") << int(InferiorStopOk) << QByteArray() << int(InferiorStopOk)
                                << QString() << QString();
    // The backslashes are those of the MI string, as gdb would send the quotes. For this row and
    // the next two the error means that the program stands still, so a requested stop counts as
    // reached.
    QTest::newRow("finish outermost") << int(InferiorStopRequested)
            << QByteArray("\\\"finish\\\" not meaningful in the outermost frame.")
            << int(InferiorStopOk) << QString() << QString();
    QTest::newRow("bounds") << int(InferiorStopRequested)
            << QByteArray("Cannot find bounds of current function")
            << int(InferiorStopOk) << QString() << QString("APPLYING WORKAROUND #3");
    QTest::newRow("registers") << int(InferiorStopRequested)
            << QByteArray("Couldn't get registers: No such process.")
            << int(InferiorStopOk) << QString() << QString("APPLYING WORKAROUND #4");
    QTest::newRow("connection") << int(InferiorRunOk) << QByteArray("Remote connection closed")
            << -1 << QString() << QString("NOTE: INFERIOR EXITED");
    // The title here is "Executable Failed", in the next row "Executable failed". The lookup is by
    // exact title, so the difference in case matters.
    QTest::newRow("startup exit") << int(InferiorRunOk)
            << QByteArray("During startup program exited with code 1.")
            << -1 << QString("Executable Failed")
            << QString("NOTE: INFERIOR EXITED");
    QTest::newRow("threads") << int(InferiorRunOk)
            << QByteArray("Cannot find new threads: generic error") << -1
            << QString("Executable failed") << QString("NOTE: INFERIOR ILL");
    QTest::newRow("insert breakpoint") << int(InferiorRunOk)
            << QByteArray("Cannot insert breakpoint 1.") << -1
            << QString("Setting breakpoints failed") << QString("NOTE: ENGINE ILL ******");
    // An error that matches none of the known texts leaves the state alone and is merely shown.
    QTest::newRow("other, as plain text") << int(InferiorStopOk)
            << QByteArray("<b>bold</b> & more") << int(InferiorStopOk)
            << QString("Executable Failed") << QString();
}

void tst_GdbChannel::orphanErrors()
{
    QFETCH(int, startState);
    QFETCH(QByteArray, msg);
    QFETCH(int, endState);
    QFETCH(QString, boxTitle);
    QFETCH(QString, note);

    ChannelEngine engine;
    QVERIFY(engine.started);
    // Must come before the command, and the command carries no flags, so the state stays at the
    // row's value until the second reply.
    engine.setState(DebuggerState(startState), true);
    engine.runCommand(DebuggerCommand("-exec-finish"));
    const int token = engine.lastToken();
    // Uses up the pending entry. The next line with the same token is then an orphan.
    engine.feed(QByteArray::number(token) + "^done\n");
    const QByteArray second = msg.isEmpty() ? QByteArray("^done")
                                            : "^error,msg=\"" + msg + "\"";
    engine.feed(QByteArray::number(token) + second + "\n");

    QVERIFY(logged(QString::fromLatin1("COOKIE FOR TOKEN %1 ALREADY EATEN (%2). "
                                       "TWO RESPONSES FOR ONE COMMAND?")
                       .arg(token).arg(QLatin1String(stateName(startState)))));
    if (endState >= 0)
        QCOMPARE(int(engine.state()), endState);
    if (!note.isEmpty())
        QVERIFY(logged(note));
    if (boxTitle.isEmpty()) {
        QVERIFY(shownBoxes().isEmpty());
    } else {
        QMessageBox *box = boxTitled(boxTitle);
        QVERIFY(box);
        // gdb's text may contain something that looks like markup. Shown as plain text,
        // "<b>bold</b>" keeps its tags.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // The raw message can be compared because the rows that show a box have no escapes in
        // their text.
        QCOMPARE(box->text(), QString::fromLatin1(msg));
    }
    // This error has a workaround of its own: the engine steps on by instruction, which the
    // recorded call shows.
    if (QByteArray(QTest::currentDataTag()) == "bounds")
        QVERIFY(engine.calls.contains("executeNextI"));
}

// The dumper's answer arrives as console text with the token inside it, ahead of gdb's own result
// for the same command. The first must answer the command and the second must not answer it again.
void tst_GdbChannel::interpreterResultAnswersOnce()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    QList<DebuggerResponse> responses;
    engine.runCommand(DebuggerCommand("fetchVariables", ScriptCall,
                                      [&](const DebuggerResponse &r) { responses << r; }));
    const int token = engine.lastToken();
    // Console text from the dumper that is not a result. It must leave the command pending, which
    // the count of one below confirms.
    engine.feed("~\"bridgemessage={msg=\\\"x\\\"}\"\n");
    engine.feed("~\"interpreterresult={a=\\\"1\\\"},token=\\\"" + QByteArray::number(token)
                + "\\\"\"\n");
    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().resultClass, ResultDone);
    QCOMPARE(responses.first().data["a"].data(), QByteArray("1"));
    engine.feed(QByteArray::number(token) + "^done\n");
    QCOMPARE(responses.size(), 1);
    QVERIFY(messagesOn(ChannelDebug).join('\n').contains(
            QString::fromLatin1("COOKIE FOR TOKEN %1 ALREADY EATEN").arg(token)));
}

void tst_GdbChannel::breakpointCounterAndAllDoneAction()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    int done = 0;
    // Set before the commands, and due when the last pending one is answered. One reply out of two
    // must set off neither this nor the synchronization.
    engine.m_allCommandsDoneAction = [&done] { ++done; };
    engine.runCommand(DebuggerCommand("-break-insert a", UpdatesBreakpoints));
    const int first = engine.lastToken();
    engine.runCommand(DebuggerCommand("-break-insert b", UpdatesBreakpoints));
    const int second = engine.lastToken();

    engine.feed(QByteArray::number(first) + "^done\n");
    QVERIFY(engine.calls.isEmpty());
    QCOMPARE(done, 0);
    engine.feed(QByteArray::number(second) + "^done\n");
    QCOMPARE(engine.calls, QStringList{"synchronizeBreakpoints"});
    QCOMPARE(done, 1);
    QVERIFY(logged(QLatin1String("ALL COMMANDS DONE; INVOKING CALLBACK")));

    // A running reply clears the action without running it.
    engine.m_allCommandsDoneAction = [&done] { ++done; };
    engine.runCommand(DebuggerCommand("-exec-continue", ExpectsRunning));
    engine.feed(QByteArray::number(engine.lastToken()) + "^running\n");
    // Still 1 from the first round. The action is also gone, so a later stop with nothing pending
    // can't run it by surprise.
    QCOMPARE(done, 1);
    QVERIFY(!engine.m_allCommandsDoneAction);
}

void tst_GdbChannel::tokenBarrierDropsStaleReplies()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    int staleCalls = 0;
    int freshCalls = 0;
    engine.runCommand(DebuggerCommand("-stack-list-frames", DroppableResult,
                                      [&](const DebuggerResponse &) { ++staleCalls; }));
    const int stale = engine.lastToken();
    engine.setTokenBarrier();
    QVERIFY(logged(QLatin1String("--- token barrier ---"), ChannelMiscInput));
    // The barrier is the lowest token still accepted. If the stale command has token 1 the barrier
    // is 2, so a reply for 1 is dropped and one for 2 goes through.
    QCOMPARE(engine.m_tokenBarrier, stale + 1);
    engine.runCommand(DebuggerCommand("-stack-list-frames", DroppableResult,
                                      [&](const DebuggerResponse &) { ++freshCalls; }));
    const int fresh = engine.lastToken();

    // The newest command before the barrier is stale too; one sent after it is not.
    engine.feed(QByteArray::number(stale) + "^done\n");
    QCOMPARE(staleCalls, 0);
    engine.feed(QByteArray::number(fresh) + "^done\n");
    QCOMPARE(freshCalls, 1);

    // A dropped reply leaves the watchdog running for the command behind it.
    engine.runCommand(DebuggerCommand("-a", DroppableResult));
    const int a = engine.lastToken();
    engine.setTokenBarrier();
    engine.runCommand(DebuggerCommand("-b"));
    // The reply to "-a" lies before the barrier and is dropped, but "-b" is still unanswered.
    engine.feed(QByteArray::number(a) + "^done\n");
    QVERIFY(engine.m_watchdogTimer.isActive());
}

// A barrier would throw away the answer to a command that must not lose it. With such a command
// pending the barrier stays where it was and a soft assertion is raised.
void tst_GdbChannel::tokenBarrierRefusedWhileNotDroppable()
{
    TestLib::MessageLog log;
    ChannelEngine engine;
    QVERIFY(engine.started);
    engine.runCommand(DebuggerCommand("-break-insert main"));
    const int before = engine.m_tokenBarrier;
    engine.setTokenBarrier();
    QCOMPARE(engine.m_tokenBarrier, before);
    // The assertion is recorded under the text of its condition, "good".
    QCOMPARE(log.softAssertions(), QStringList{"good"});
    QVERIFY(!logged(QLatin1String("--- token barrier ---"), ChannelMiscInput));
}

void tst_GdbChannel::timeStamps()
{
    // Switches on the time messages; it comes before the command, whose response time is measured
    // from sending to reply.
    settingAction(LogTimeStamps)->setValue(true);
    ChannelEngine engine;
    QVERIFY(engine.started);
    engine.runCommand(DebuggerCommand("-stack-list-frames", DroppableResult));
    engine.feed(QByteArray::number(engine.lastToken()) + "^done\n");
    QCOMPARE(messagesOn(ChannelTime).size(), 1);
    // The pattern allows "e" and "-" because a very short time may be printed with an exponent,
    // like 1e-05.
    QVERIFY2(QRegularExpression("^Response time: -stack-list-frames: [0-9.e-]+ s$")
                     .match(messagesOn(ChannelTime).first()).hasMatch(),
             qPrintable(messagesOn(ChannelTime).first()));
    // With time stamps on, the barrier adds a second message, which starts with the time of day
    // down to milliseconds.
    engine.setTokenBarrier();
    const QStringList misc = messagesOn(ChannelMiscInput);
    QCOMPARE(misc.size(), 2);
    QCOMPARE(misc.first(), QString("--- token barrier ---"));
    QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d").match(misc.last()).hasMatch(),
             qPrintable(misc.last()));
}

// Feeds one record of each stream kind: & for gdb's log, ~ for its console, @ for the program.
// Each must reach its own log channel.
void tst_GdbChannel::streams()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    // The "warning: " in front is taken off before the text is passed on.
    engine.feed("&\"warning: Could not load shared library symbols.\\n\"\n");
    QCOMPARE(messagesOn(ChannelAppDebug),
             QStringList{"Could not load shared library symbols.\n"});
    engine.feed("&\"warning: GDB: Failed to set controlling terminal: Invalid argument\\n\"\n");
    QCOMPARE(messagesOn(ChannelWarning),
             QStringList{"Mostly harmless terminal warning suppressed."});
    // Still one message: the terminal warning was replaced by the note, not shown in addition to
    // it.
    QCOMPARE(messagesOn(ChannelAppDebug).size(), 1);

    engine.feed("~\"Reading symbols from /tmp/basic...\\n\"\n");
    QVERIFY(logged(QLatin1String("Reading /tmp/basic...\n..."), ChannelStatusBar));
    engine.feed("~\"[Thread debugging using libthread_db enabled]\\n\"\n");
    QVERIFY(logged(QLatin1String("[Thread debugging using libthread_db enabled]"),
                   ChannelStatusBar));
    engine.feed("@\"program says hi\\n\"\n");
    QCOMPARE(messagesOn(ChannelAppOutput), QStringList{"program says hi\n"});

    TestLib::MessageLog log;
    // Neither a line with an unknown first character nor a bare number is a valid record. They
    // must not change the state.
    engine.feed("!strange\n");
    engine.feed("42\n");
    QCOMPARE(engine.state(), InferiorStopOk);
}

// The text must fill a whole line to count. The \\n in the rows is a backslash and an n, which
// becomes a line break when the engine decodes the string, so "own line" has the phrase on its
// second line.
void tst_GdbChannel::connectionLost_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("lost");

    QTest::newRow("alone") << QByteArray("Remote connection closed") << true;
    QTest::newRow("own line") << QByteArray("Ending\\nRemote connection closed\\n") << true;
    QTest::newRow("quit") << QByteArray("Quit") << true;
    QTest::newRow("in a longer line") << QByteArray("The Remote connection closed today") << false;
    QTest::newRow("prefix of a line") << QByteArray("Quitting") << false;
}

void tst_GdbChannel::connectionLost()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, lost);

    ChannelEngine engine;
    QVERIFY(engine.started);
    // A running program is the case in which a lost connection matters: the state must leave
    // InferiorRunOk if it is lost and stay there if not.
    engine.setState(InferiorRunOk, true);
    engine.feed("&\"" + text + "\"\n");
    QCOMPARE(logged(QLatin1String("NOTE: INFERIOR EXITED")), lost);
    QCOMPARE(engine.state() == InferiorRunOk, !lost);
}

void tst_GdbChannel::pidFromNoise()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    // The number after LWP is taken, not the thread's address in front of it.
    engine.feed("~\"[New Thread 0x7ffff7d8a740 (LWP 4242)]\\n\"\n");
    QCOMPARE(engine.inferiorPid(), qint64(4242));
    QVERIFY(logged(QLatin1String("FOUND PID 4242")));
    // Known now: later noise is not searched.
    engine.feed("~\"[Switching to process 77]\\n\"\n");
    QCOMPARE(engine.inferiorPid(), qint64(4242));
}

// A start text ending in a space says that details must follow; one ending in a full stop is the
// complete message, for output without an address.
void tst_GdbChannel::windowsExceptions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("taskType");

    QTest::newRow("fatal") << QByteArray("gdb: unknown target exception 0xc0000094 at 0x401a2b")
                           << QString("An exception was triggered: ")
                           << int(ProjectExplorer::Task::Error);
    // Same wording as the first row, but this exception code makes the task a warning and not an
    // error.
    QTest::newRow("harmless") << QByteArray("gdb: unknown target exception 0x406d1388 at 0x10")
                              << QString("An exception was triggered: ")
                              << int(ProjectExplorer::Task::Warning);
    QTest::newRow("no address") << QByteArray("gdb: unknown target exception 0xc0000094")
                                << QString("An exception was triggered.")
                                << int(ProjectExplorer::Task::Error);
}

void tst_GdbChannel::windowsExceptions()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, start);
    QFETCH(int, taskType);

    ChannelEngine engine;
    QVERIFY(engine.started);
    engine.feed("~\"" + text + "\"\n");
    QCOMPARE(messagesOn(ChannelMisc).size(), 1);
    const QString shown = messagesOn(ChannelMisc).first();
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    if (start.endsWith(' ')) {
        QVERIFY(shown.endsWith('.'));
        // One more than the start text accounts for the closing full stop, so there must be
        // something between the two.
        QVERIFY(shown.size() > start.size() + 1);
    }
    QCOMPARE(m_tasks.size(), 1);
    QCOMPARE(int(m_tasks.first().type), taskType);
    QCOMPARE(m_tasks.first().category, Core::Id("DebugRuntime"));
    // The task and the log carry the same text, so the user reads one description in both places.
    QCOMPARE(m_tasks.first().description, shown);
}

void tst_GdbChannel::missingDebugInfoIssue()
{
    settingAction(IdentifyDebugInfoPackages)->setValue(true);
    // In this mode the fake's output contains the hint for a missing package, so the replies are
    // read from the process.
    ChannelEngine engine("zypper", true);
    QVERIFY(engine.started);
    bool done = false;
    DebuggerCommand cmd("loadDumpers", ScriptCall, [&](const DebuggerResponse &) { done = true; });
    engine.runCommand(cmd);
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // The library and the command to try come as separate pieces but must end up in a single task,
    // joined by a line break.
    QCOMPARE(m_tasks.size(), 1);
    const ProjectExplorer::Task &task = m_tasks.first();
    QCOMPARE(task.type, ProjectExplorer::Task::Warning);
    QCOMPARE(task.category, Core::Id("Debuginfo"));
    QCOMPARE(task.description,
             QString("Missing debug information for /usr/lib/libfake.so.1\n"
                     "Try: zypper install -C \"debuginfo(build-id)=1234abcd\""));

    // Off: no issue.
    settingAction(IdentifyDebugInfoPackages)->setValue(false);
    // The same engine is used, so the setting has to be looked up when the output arrives and not
    // just when the engine is built.
    engine.feed("&\"Try: zypper install x\\n\"\n");
    QCOMPARE(m_tasks.size(), 1);
}

void tst_GdbChannel::programOutputKeepsCodecState()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    // "é" is C3 A9 in UTF-8, cut between two records.
    engine.feed("@\"caf\\303\"\n");
    // Octal 303 and 251 are the bytes C3 and A9. The decoder has to hold back the first until the
    // second arrives; decoding each record alone would give replacement characters. The messages
    // are joined because the cut between them is of no interest.
    engine.feed("@\"\\251!\\n\"\n");
    QCOMPARE(messagesOn(ChannelAppOutput).join(QString()), QString::fromUtf8("café!\n"));
    // The terminal warning as the program's stream carries it.
    engine.readDebugeeOutput(
            "&\"warning: GDB: Failed to set controlling terminal: Invalid argument\\n\"\n");
    // Still the two messages from before: the terminal warning is swallowed on this path as well.
    QCOMPARE(messagesOn(ChannelAppOutput).size(), 2);
}

void tst_GdbChannel::typedCommands()
{
    ChannelEngine engine;
    QVERIFY(engine.started);
    // A command typed for QML is not gdb's to run, so nothing may be written.
    engine.executeDebuggerCommand(QString::fromUtf8("print \"ü€\""), QmlLanguage);
    QVERIFY(engine.written.isEmpty());
    engine.executeDebuggerCommand(QString::fromUtf8("print \"ü€\""), CppLanguage);
    QCOMPARE(engine.written.size(), 1);
    // Typed text is sent as Latin-1: ü becomes the one byte FC, and €, which Latin-1 does not
    // have, becomes a question mark.
    QVERIFY(engine.written.first().endsWith("print \"\xfc?\"\r\n"));
}

void tst_GdbChannel::watchdogInterval_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("interval");
    // The setting is in seconds and the interval in milliseconds: 20 s would be 20000, below the
    // floor of 40000 set in init(), so the floor is used. 60 s is above it and stays.
    QTest::newRow("20 s is raised to the floor") << 20 << 40000;
    QTest::newRow("60 s") << 60 << 60000;
}

void tst_GdbChannel::watchdogInterval()
{
    QFETCH(int, setting);
    QFETCH(int, interval);

    ChannelEngine engine;
    QVERIFY(engine.started);
    settingAction(WatchdogTimeout)->setValue(setting);
    // A command that expects gdb to exit fixes the interval but does not start the timer. The
    // ordinary command after it does.
    engine.runCommand(DebuggerCommand("-gdb-exit", ExpectsExit));
    QCOMPARE(engine.watchdogInterval(), interval);
    QVERIFY(!engine.m_watchdogTimer.isActive());
    engine.runCommand(DebuggerCommand("-stack-list-frames"));
    QVERIFY(engine.m_watchdogTimer.isActive());
    // Once above 20 s, a later change of the setting leaves the engine alone.
    settingAction(WatchdogTimeout)->setValue(100);
    engine.runCommand(DebuggerCommand("-stack-list-frames"));
    // A setting of 100 would give 100000 if it were read again.
    QCOMPARE(engine.watchdogInterval(), interval);
}

void tst_GdbChannel::watchdogAsksAndKills()
{
    // With a setting of 0 the floor alone decides, so the question comes up after 300 ms and the
    // test need not wait for a realistic time-out.
    GdbEngine::setWatchdogFloorForTesting(300);
    settingAction(WatchdogTimeout)->setValue(0);
    ChannelEngine engine; // nothing of the fake's is read: gdb seems hung
    QVERIFY(engine.started);
    // Nothing pending: a time-out is only noted.
    engine.commandTimeout();
    QVERIFY(logged(QLatin1String("\nNON-CRITICAL TIMEOUT\n")));
    QVERIFY(shownBoxes().isEmpty());
    engine.runCommand(DebuggerCommand("-stack-list-frames"));
    const int token = engine.lastToken();
    QCOMPARE(engine.watchdogInterval(), 300);

    QMessageBox *box = nullptr;
    // The assignment inside the condition is intended: each attempt looks for the box again, and
    // the pointer is set once the wait succeeds.
    QTRY_VERIFY_WITH_TIMEOUT((box = boxTitled("GDB not responding")), 10000);
    QVERIFY(logged(QString::fromLatin1("TIMED OUT WAITING FOR GDB REPLY. COMMANDS STILL IN "
                                       "PROGRESS: \"-stack-list-frames\"")));
    QVERIFY(logged(QString::fromLatin1("%1: -stack-list-frames").arg(token)));
    // The text names the setting in seconds, 0 here, and not the interval really used.
    QVERIFY(box->text().startsWith("The gdb process has not responded to a command within 0 "));
    // Cancel means to go on waiting, so the process must still be there afterwards.
    box->button(QMessageBox::Cancel)->click();
    QTRY_VERIFY(logged(QLatin1String("CONTINUE DEBUGGER AS REQUESTED BY USER")));
    QCOMPARE(engine.gdbProcess().state(), QProcess::Running);

    // New output restarts it; the second question is answered with a kill.
    engine.feed("=thread-group-added,id=\"i1\"\n");
    QTRY_VERIFY_WITH_TIMEOUT((box = boxTitled("GDB not responding")), 10000);
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(logged(QLatin1String("KILLING DEBUGGER AS REQUESTED BY USER")));
    QTRY_COMPARE_WITH_TIMEOUT(engine.gdbProcess().state(), QProcess::NotRunning, 10000);
    QTRY_COMPARE(engine.state(), DebuggerFinished);

}

// Once gdb has ended, the question about it is moot: left open, its "Stop
// debugging" would end the finished session again, or a restarted one.
void tst_GdbChannel::watchdogQuestionEndsWithGdb()
{
    // Same short time-out as in the test before, so that the question is open when gdb ends.
    GdbEngine::setWatchdogFloorForTesting(300);
    settingAction(WatchdogTimeout)->setValue(0);
    ChannelEngine engine;
    QVERIFY(engine.started);
    engine.runCommand(DebuggerCommand("-stack-list-frames"));
    QTRY_VERIFY_WITH_TIMEOUT(boxTitled("GDB not responding"), 10000);

    // Puts the engine where the end of gdb is expected, so the finish is handled as a normal
    // shutdown and not as a crash.
    engine.setState(EngineShutdownRequested, true);
    engine.gdbProcess().kill();
    QVERIFY(engine.gdbProcess().waitForFinished(10000));
    // ChannelEngine itself connects nothing to the end of the process, so the test passes on the
    // exit code and status.
    engine.handleGdbFinished(engine.gdbProcess().exitCode(), engine.gdbProcess().exitStatus());
    QTRY_COMPARE(engine.state(), DebuggerFinished);
    QVERIFY(!boxTitled("GDB not responding"));
    QVERIFY(!logged(QLatin1String("NOTE: ENGINE SHUTDOWN FAILED")));
}

void tst_GdbChannel::watchdogWaitsOutARunningProgram_data()
{
    // Start mode and setting together make the third row the asynchronous one. Only there is gdb
    // expected to answer while the program runs, so only there does the watchdog stay on.
    QTest::addColumn<int>("startMode");
    QTest::addColumn<bool>("targetAsync");
    QTest::addColumn<bool>("behindRun"); // queued behind a continue, else typed while running
    QTest::addColumn<bool>("watching");  // while the program runs

    QTest::newRow("typed while the program runs")
            << int(StartExternalProgram) << false << false << false;
    QTest::newRow("queued behind a continue") << int(StartExternalProgram) << false << true << false;
    QTest::newRow("asynchronous target still answers")
            << int(AttachToRemoteServer) << true << false << true;
}

// Without an asynchronous target gdb reads nothing while the program runs:
// a command queued meanwhile is answered at the next stop, and waiting for
// it is no sign of a hung gdb.
void tst_GdbChannel::watchdogWaitsOutARunningProgram()
{
    QFETCH(int, startMode);
    QFETCH(bool, targetAsync);
    QFETCH(bool, behindRun);
    QFETCH(bool, watching);

    // Set before the engine is built, like the start mode in its parameters, so both hold from the
    // beginning.
    settingAction(TargetAsync)->setValue(targetAsync);
    DebuggerRunParameters rp;
    rp.startMode = startMode;
    ChannelEngine engine(QByteArray(), false, QLatin1String(FAKEGDB), rp);
    QVERIFY(engine.started);
    if (behindRun) {
        // The callback moves the engine to InferiorRunOk while the reply is being handled. "print
        // 32" was written before that, when the program still stood, and becomes a command waiting
        // behind a running program.
        engine.runCommand(DebuggerCommand("-exec-continue", ExpectsRunning,
                                          [&engine](const DebuggerResponse &) {
                                              engine.setState(InferiorRunOk, true);
                                          }));
        const int run = engine.lastToken();
        engine.runCommand(DebuggerCommand("print 32"));
        engine.feed(QByteArray::number(run) + "^running\n*running,thread-id=\"all\"\n");
    } else {
        engine.setState(InferiorRunOk, true);
        engine.executeDebuggerCommand(QLatin1String("info threads"), CppLanguage);
    }
    const int queued = engine.lastToken();
    QCOMPARE(engine.state(), InferiorRunOk);
    // The continue has been answered, so the one command left is the queued one.
    QCOMPARE(engine.m_pendingCommands.keys(), QList<int>{queued});
    QCOMPARE(engine.m_watchdogTimer.isActive(), watching);
    // Output would otherwise restart the watchdog. While a synchronous target runs it must not, or
    // a chatty program would bring up the question about a hung gdb.
    engine.feed("=library-loaded,id=\"/lib/libm.so.6\"\n");
    QCOMPARE(engine.m_watchdogTimer.isActive(), watching);

    // Stopped: gdb reads the command now, and is watched again until it answers.
    engine.setState(InferiorStopOk, true);
    // The state was set by hand, so it takes one more line from gdb for the engine to start
    // watching again.
    engine.feed("=thread-group-added,id=\"i2\"\n");
    QVERIFY(engine.m_watchdogTimer.isActive());
    engine.feed(QByteArray::number(queued) + "^done\n");
    QVERIFY(engine.m_pendingCommands.isEmpty());
    QVERIFY(!engine.m_watchdogTimer.isActive());
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(tst_GdbChannel)

#include "tst_gdbchannel.moc"
