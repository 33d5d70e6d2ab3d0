// Run control of the gdb engine: what each operation sends, where the token
// barrier falls, how gdb's replies move the state, the interrupt, and a few
// runs of real gdb on the test programs.
#include <debugger/contextdata.h>
#include <debugger/debuggeractions.h>
#include <debugger/stackhandler.h>

#include <projectexplorer/devicesupport/desktopdevice.h>
#include <utils/savedaction.h>

#include <testlib/gdbrecordingengine.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;

namespace {

using Operation = std::function<void(GdbEngine *)>;

// The tests give a full path, while the commands expected later name only the file:
// "/src/dir/basic.cpp" and 13 must turn into "basic.cpp":13.
ContextData fileContext(const QString &file, int line)
{
    ContextData data;
    data.type = LocationByFile;
    data.fileName = file;
    data.lineNumber = line;
    return data;
}

ContextData addressContext(quint64 address)
{
    ContextData data;
    data.type = LocationByAddress;
    data.address = address;
    return data;
}

// Sent commands with the bridge calls' tokens written as T.
QByteArrayList withoutBridgeTokens(QByteArrayList commands)
{
    // A bridge call carries its token inside the argument text, and that number depends on what
    // was sent before. Replaced, "token":17 and "token":42 both read "token":T and can be compared
    // with a fixed string.
    static const QRegularExpression token("\"token\":\\d+");
    for (QByteArray &line : commands)
        line = QString::fromLatin1(line).replace(token, "\"token\":T").toLatin1();
    return commands;
}

// Whether each sent command starts with the expected one, in order.
bool sentInOrder(const QByteArrayList &sent, const QByteArrayList &expected)
{
    // The counts must agree, so an empty expected list means that nothing may have been sent. A
    // prefix is enough for each line because calls such as fetchVariables carry long arguments
    // that the tests leave open.
    if (sent.size() != expected.size())
        return false;
    for (int i = 0; i < sent.size(); ++i) {
        if (!sent.at(i).startsWith(expected.at(i)))
            return false;
    }
    return true;
}

Operation operationNamed(const QString &name)
{
    if (name == "step")
        return [](GdbEngine *e) { e->executeStep(); };
    if (name == "next")
        return [](GdbEngine *e) { e->executeNext(); };
    if (name == "stepi")
        return [](GdbEngine *e) { e->executeStepI(); };
    if (name == "nexti")
        return [](GdbEngine *e) { e->executeNextI(); };
    if (name == "finish")
        return [](GdbEngine *e) { e->executeStepOut(); };
    if (name == "return")
        return [](GdbEngine *e) { e->executeReturnFromFunction(); };
    if (name == "continue")
        return [](GdbEngine *e) { e->continueInferior(); };
    if (name == "runToLine")
        return [](GdbEngine *e) { e->executeRunToLine(fileContext("/src/dir/basic.cpp", 13)); };
    if (name == "runToAddress")
        return [](GdbEngine *e) { e->executeRunToLine(addressContext(0x401a2f)); };
    if (name == "runToFunction")
        return [](GdbEngine *e) { e->executeRunToFunction("sum"); };
    if (name == "jump")
        return [](GdbEngine *e) { e->executeJumpToLine(fileContext("/src/dir/basic.cpp", 13)); };
    // An unknown name gives an empty std::function, and calling that throws
    // std::bad_function_call. A new operation in a data table therefore needs its branch here
    // first.
    return {};
}

// A recording engine together with the settings it runs under. The tests set its state by hand and
// play gdb's replies to it, so no program has to be debugged.
struct Session
{
    explicit Session(const DebuggerRunParameters &rp = parameters())
    {
        engine.reset(new GdbRecordingEngine(rp));
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        return rp;
    }

    // Puts the engine where the run control operations start from: stopped, with the start-up
    // done. On false the state was not touched, so callers have to check the result before they go
    // on.
    bool stoppedWithSink()
    {
        if (!engine->startSink())
            return false;
        engine->setState(InferiorStopOk, true);
        engine->setFullStartDone(true);
        return true;
    }

    // Declared before the engine, so it is constructed first and destroyed last; the engine lives
    // entirely within the lifetime of the settings.
    TestLib::GdbTestSettings settings;
    std::unique_ptr<GdbRecordingEngine> engine;
};

} // namespace

// The first group of tests plays gdb's side by hand and checks exact commands, tokens and states.
// The interrupt tests signal a real shell process, and the realGdb tests run the whole chain with
// gdb and a compiled program. Qt Test calls a slot ending in _data first and then runs the slot of
// the same name once for each row.
class tst_GdbExecution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void commandsAndBarrier_data();
    void commandsAndBarrier();
    void runToFunctionRefusesLineBreaks_data();
    void runToFunctionRefusesLineBreaks();
    void replies_data();
    void replies();
    void executionErrorIsPlainText();
    void interruptBeforePid();
    void interruptThroughDevice();
    void interruptWithoutDevice_data();
    void interruptWithoutDevice();

    void realGdbRunControl();
    void realGdbInterruptsSleeper();
    void realGdbAnswersTypedCommandAtTheStop();
};

void tst_GdbExecution::initTestCase()
{
    // Moves the writable standard paths to test locations, which keeps the user's own
    // configuration out of the run.
    QStandardPaths::setTestModeEnabled(true);
    // gdb inherits this environment. With the variable set it could ask debuginfod servers for
    // debug information, which makes the timed waits depend on the network.
    qunsetenv("DEBUGINFOD_URLS");
    // An ignored SIGINT is inherited by child processes, as happens when the test is started in
    // the background of a shell script. A POSIX shell cannot trap a signal that was ignored when
    // it started, so the interrupt tests would wait in vain for exit code 42.
    signal(SIGINT, SIG_DFL);
}

// Runs after each test function and data row, failed ones included. A box left open would
// otherwise be found by the next test that looks for one of the same title, and the watchdog floor
// is set on the class, so it outlives a single engine.
void tst_GdbExecution::cleanup()
{
    TestLib::closeMessageBoxes();
    GdbEngine::setWatchdogFloorForTesting(40000);
}

void tst_GdbExecution::commandsAndBarrier_data()
{
    QTest::addColumn<QString>("operation");
    // The complete list of commands, compared for equality after the bridge tokens are replaced;
    // an extra command fails the row just as a missing one does.
    QTest::addColumn<QByteArrayList>("expected");
    // How many of the sent lines are at or below the barrier afterwards;
    // -1: the barrier did not move.
    QTest::addColumn<int>("belowBarrier");
    QTest::addColumn<QByteArray>("resuming"); // answered with running, if any
    QTest::addColumn<bool>("qmlTopFrame");    // a native-mixed session stopped in QML

    QTest::newRow("step") << "step" << QByteArrayList{"-exec-step"} << 0 << QByteArray("-exec-step") << false;
    QTest::newRow("next") << "next" << QByteArrayList{"-exec-next"} << 0 << QByteArray("-exec-next") << false;
    QTest::newRow("stepi") << "stepi" << QByteArrayList{"-exec-step-instruction"} << 0
                           << QByteArray("-exec-step-instruction") << false;
    QTest::newRow("nexti") << "nexti" << QByteArrayList{"-exec-next-instruction"} << 0
                           << QByteArray("-exec-next-instruction") << false;
    // finish works on the selected frame, so frame 0 is selected first. Only that line ends up
    // below the barrier: with tokens 5, 6 and 7 for the three lines and the barrier at 6, the
    // count is 1.
    QTest::newRow("finish: frame selection before the barrier")
            << "finish" << QByteArrayList{"-stack-select-frame 0", "-exec-finish", "print 32"} << 1
            << QByteArray("-exec-finish") << false;
    QTest::newRow("return") << "return" << QByteArrayList{"-exec-return"} << 0 << QByteArray() << false;
    QTest::newRow("continue") << "continue" << QByteArrayList{"-exec-continue"} << 0
                              << QByteArray("-exec-continue") << false;
    QTest::newRow("run to line")
            << "runToLine" << QByteArrayList{"tbreak \"basic.cpp\":13", "continue"} << 0
            << QByteArray("continue") << false;
    // The address goes out in hexadecimal behind an asterisk, which is how gdb tells an address
    // from a line or function name.
    QTest::newRow("run to address")
            << "runToAddress" << QByteArrayList{"tbreak *0x401a2f", "continue"} << 0
            << QByteArray("continue") << false;
    QTest::newRow("run to function")
            << "runToFunction" << QByteArrayList{"-break-insert -t \"sum\"", "-exec-continue"} << 0
            << QByteArray("-exec-continue") << false;
    // With -1 the test asks for an unchanged barrier and leaves out the late reply, which is only
    // played for operations that move it.
    QTest::newRow("jump: no barrier")
            << "jump" << QByteArrayList{"tbreak \"basic.cpp\":13", "jump\"basic.cpp\":13"} << -1
            << QByteArray("jump") << false;

    // The script bridge steps a QML frame; no value to print after it.
    const QByteArray bridge = "python theDumper.";
    // The resuming column holds just the beginning of the call, as the full text contains a token
    // that is not known in advance.
    QTest::newRow("step in QML") << "step"
            << QByteArrayList{bridge + "executeStep({\"token\":T})"} << 0
            << bridge + "executeStep" << true;
    QTest::newRow("next in QML") << "next"
            << QByteArrayList{bridge + "executeNext({\"token\":T})"} << 0
            << bridge + "executeNext" << true;
    QTest::newRow("finish in QML") << "finish"
            << QByteArrayList{"-stack-select-frame 0", bridge + "executeStepOut({\"token\":T})"} << 1
            << bridge + "executeStepOut" << true;
    QTest::newRow("continue in QML") << "continue"
            << QByteArrayList{bridge + "executeContinue({\"token\":T})"} << 0
            << bridge + "executeContinue" << true;
    QTest::newRow("stepi in QML stays native") << "stepi"
            << QByteArrayList{"-exec-step-instruction"} << 0
            << QByteArray("-exec-step-instruction") << true;
}

// Leaves two droppable requests unanswered, runs the operation, then compares what was sent and
// where the barrier stands. After that it plays a late answer to the first request and, for
// operations that resume the program, the two running records.
void tst_GdbExecution::commandsAndBarrier()
{
    QFETCH(QString, operation);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, belowBarrier);
    QFETCH(QByteArray, resuming);
    QFETCH(bool, qmlTopFrame);

    DebuggerRunParameters rp = Session::parameters();
    // Both languages are enabled in every row, so the language of the top frame is the one thing
    // that decides between a plain gdb command and a bridge call.
    rp.nativeMixedEnabled = true;
    rp.languages = CppLanguage | QmlLanguage;
    Session s(rp);
    QVERIFY(s.stoppedWithSink());
    GdbRecordingEngine &e = *s.engine;
    StackFrame frame;
    frame.function = "f";
    frame.language = qmlTopFrame ? QmlLanguage : CppLanguage;
    e.stackHandler()->setFrames({frame});
    // A droppable request of the last stop, still unanswered.
    bool staleDelivered = false;
    e.runCommand(DebuggerCommand("-thread-info", DroppableResult,
                                 [&staleDelivered](const DebuggerResponse &) { staleDelivered = true; }));
    // Has to be read before the list is cleared below; the late reply needs this number to be
    // matched to its request.
    const int staleToken = GdbRecordingEngine::tokenOf(e.sent.last());
    // Another droppable request behind it.
    e.runCommand(DebuggerCommand("-stack-list-frames", DroppableResult));
    // From here on the list holds only what the operation itself sends, which is what the rows
    // describe.
    e.sent.clear();
    const int barrierBefore = e.tokenBarrier();

    operationNamed(operation)(&e);

    QCOMPARE(withoutBridgeTokens(e.commands()), expected);
    QCOMPARE(e.state(), InferiorRunRequested);
    if (belowBarrier < 0) {
        QCOMPARE(e.tokenBarrier(), barrierBefore);
    } else {
        int below = 0;
        // Adds 1 for each command whose token is smaller than the barrier. An expected 0 therefore
        // means that the barrier was raised before the first command of the operation took its
        // token.
        for (const QByteArray &line : e.sent)
            below += GdbRecordingEngine::tokenOf(line) < e.tokenBarrier();
        QCOMPARE(below, belowBarrier);
        // The reply belongs to the time before the program was resumed. Its token lies below the
        // barrier, so the callback must not run: thread data of the old stop would otherwise be
        // shown for the new one.
        e.handleResponse(QByteArray::number(staleToken) + "^done,threads=[]");
        QVERIFY(!staleDelivered);
    }

    if (resuming.isEmpty())
        return; // answered with done, see replies()
    // gdb first acknowledges the command with a result record and then reports the running threads
    // with an asynchronous one. The state is checked after both, as in a real session.
    e.reply(resuming, "^running");
    e.handleResponse("*running,thread-id=\"all\"");
    QCOMPARE(e.state(), InferiorRunOk);
}

// gdb reads its input line by line, so the text behind a line break in the name would count as a
// command of its own.
void tst_GdbExecution::runToFunctionRefusesLineBreaks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << QString("f\nshell touch X");
    QTest::newRow("carriage return") << QString("f\rshell touch X");
    // Put together from pieces because a QString made from a C string literal ends at the first
    // nul, which would reduce the name to "f".
    QTest::newRow("nul") << (QString("f") + QChar(0) + QString("shell touch X"));
}

void tst_GdbExecution::runToFunctionRefusesLineBreaks()
{
    QFETCH(QString, name);
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->executeRunToFunction(name);
    // The name has to be refused before anything happens: no command goes out and the engine stays
    // stopped. Had it already moved to InferiorRunRequested, no reply would ever bring it back.
    QVERIFY(s.engine->sent.isEmpty());
    QCOMPARE(s.engine->state(), InferiorStopOk);
    QVERIFY(s.engine->loggedContaining("REFUSED", ChannelError));
}

// Each row starts one operation, answers one of its commands and names the state, the follow-up
// commands and the status text that must result.
void tst_GdbExecution::replies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("command");  // the command answered
    QTest::addColumn<QByteArray>("reply");    // after the token
    // Stored as int, so the state enum needs no metatype declaration for the data table; the test
    // casts the engine's state in the same way.
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArrayList>("thenSent"); // beginnings of the commands sent
    QTest::addColumn<QString>("status");      // a status text shown, or empty

    const QByteArrayList none;
    // The stack request as a session without native-mixed debugging sends it. Unlike in the
    // commandsAndBarrier test, the default parameters are used here, hence the 0.
    const QByteArray stackCall = "python theDumper.fetchStack({\"limit\":20,\"nativemixed\":0,"
                                 "\"token\":T})";
    // Without line information gdb cannot step by source line, so the engine retries by
    // instruction. The program is still meant to move, and the state remains InferiorRunRequested
    // instead of falling back to a stop.
    QTest::newRow("step without bounds falls back to stepi")
            << "step" << QByteArray("-exec-step")
            << QByteArray("^error,msg=\"Cannot find bounds of current function\"")
            << int(InferiorRunRequested) << QByteArrayList{"-exec-step-instruction"} << "";
    QTest::newRow("step into unreadable memory falls back to stepi")
            << "step" << QByteArray("-exec-step")
            << QByteArray("^error,msg=\"Cannot access memory at address 0x0\"")
            << int(InferiorRunRequested) << QByteArrayList{"-exec-step-instruction"} << "";
    QTest::newRow("next on a memory error falls back to nexti")
            << "next" << QByteArray("-exec-next")
            << QByteArray("^error,msg=\"Error accessing memory address 0x10: Input/output error.\"")
            << int(InferiorRunRequested) << QByteArrayList{"-exec-next-instruction"} << "";
    // The same message as for step above, with a different outcome: continue has no
    // instruction-wise variant to fall back to, so nothing is sent and the state stays as it is.
    QTest::newRow("continue into unreadable memory waits for the record")
            << "continue" << QByteArray("-exec-continue")
            << QByteArray("^error,msg=\"Cannot access memory at address 0x0\"")
            << int(InferiorRunRequested) << none << "";
    QTest::newRow("continue without bounds is stopped again")
            << "continue" << QByteArray("-exec-continue")
            << QByteArray("^error,msg=\"Cannot find bounds of current function\"")
            << int(InferiorStopOk) << QByteArrayList{stackCall} << "Stopped.";
    QTest::newRow("finish in the outermost frame")
            << "finish" << QByteArray("-exec-finish")
            << QByteArray("^error,msg=\"\\\"finish\\\" not meaningful in the outermost frame.\"")
            << int(InferiorStopOk) << none
            << "\"finish\" not meaningful in the outermost frame.";
    QTest::newRow("a done step changes nothing")
            << "step" << QByteArray("-exec-step") << QByteArray("^done")
            << int(InferiorStopOk) << none << "";
    // gdb answers -exec-return with done and the new frame, without any running record. The engine
    // has to treat this reply as the stop itself and ask for libraries, stack, threads and
    // variables again, in this order.
    QTest::newRow("return done is a stop and a refresh")
            << "return" << QByteArray("-exec-return")
            << QByteArray("^done,frame={level=\"0\",func=\"main\"}")
            << int(InferiorStopOk)
            << QByteArrayList{"info shared", stackCall, "-thread-info",
                              "python theDumper.fetchVariables("}
            << "";
    QTest::newRow("return refused")
            << "return" << QByteArray("-exec-return")
            << QByteArray("^error,msg=\"Can not force return with void function.\"")
            << int(InferiorStopOk) << none << "";
    QTest::newRow("jump done")
            << "jump" << QByteArray("jump") << QByteArray("^done")
            << int(InferiorStopOk) << none << "Jumped. Stopped";
    QTest::newRow("jump refused")
            << "jump" << QByteArray("jump")
            << QByteArray("^error,msg=\"No line 13 in the current file.\"")
            << int(InferiorStopOk) << none << "Cannot jump. Stopped. No line 13 in the current file.";
    // The reply reports the target in the status bar but is not a stop by itself. No stopped
    // record is played here, so the state ends at InferiorRunOk.
    QTest::newRow("run to line reached")
            << "runToLine" << QByteArray("continue") << QByteArray("^done")
            << int(InferiorRunOk) << none << "Target line hit. Stopped";
}

// Takes the token of the command under test, clears the list so that only commands caused by the
// reply are left, and then hands the reply to the engine as if gdb had written it.
void tst_GdbExecution::replies()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    QFETCH(int, state);
    QFETCH(QByteArrayList, thenSent);
    QFETCH(QString, status);

    Session s;
    QVERIFY(s.stoppedWithSink());
    GdbRecordingEngine &e = *s.engine;
    operationNamed(operation)(&e);
    const int token = e.tokenOfCommand(command);
    // A token that is not positive means the operation never sent the command, and the reply would
    // be matched to nothing.
    QVERIFY(token > 0);
    e.sent.clear();
    // Applies to the one row where a step is answered with done. The state is set back by hand, as
    // the stop record would have done, so the row shows that the later reply leaves it alone.
    if (reply == "^done" && operation == "step") {
        // The stop came before the reply.
        e.setState(InferiorStopOk, true);
    }
    // gdb repeats the token in front of its reply, so token 7 and "^done" become "7^done".
    e.handleResponse(QByteArray::number(token) + reply);

    QCOMPARE(int(e.state()), state);
    // Waits instead of checking once, because follow-up commands may be sent only after control
    // returns to the event loop.
    QTRY_VERIFY2(sentInOrder(withoutBridgeTokens(e.commands()), thenSent),
                 withoutBridgeTokens(e.commands()).join('\n').constData());
    if (!status.isEmpty())
        QVERIFY2(e.logged(status, ChannelStatusBar), qPrintable(status));
    // The errors in this table are expected ones: they end in a fallback, a stop or a status text,
    // never in a box the user has to close.
    QVERIFY(!TestLib::visibleMessageBox("Execution Error"));
}

// Plays two errors one after the other. The first is known to the engine and leaves the session
// stopped and usable; the second is unknown and ends it.
void tst_GdbExecution::executionErrorIsPlainText()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    GdbRecordingEngine &e = *s.engine;
    e.executeStep();
    // The tags in the message are there to be seen. gdb's text can contain names from the program,
    // such as template arguments in angle brackets, and rich text would swallow or format them.
    e.reply("-exec-step", "^error,msg=\"Cannot execute this command while the selected thread "
                          "is running.<b>x</b>\"");
    QCOMPARE(e.state(), InferiorStopOk);
    QMessageBox *box = TestLib::visibleMessageBox("Execution Error");
    QVERIFY(box);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(box->text().endsWith("running.<b>x</b>"));
    QVERIFY(!e.isDying());

    // An unknown error leaves the program unusable.
    box->close();
    // Only possible because the first error left the engine in InferiorStopOk. The first box is
    // closed before this so that the check below can find only a new one.
    e.continueInferior();
    e.reply("-exec-continue", "^error,msg=\"Something broke\"");
    QVERIFY(TestLib::visibleMessageBox("Execution Error"));
    QVERIFY(e.isDying());
}

// A process id of 0 stands for "not known yet". For kill() it would mean the caller's whole
// process group, the test included, so the request must end in a log line and leave the state
// unchanged.
void tst_GdbExecution::interruptBeforePid()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->setState(InferiorStopRequested, true);
    s.engine->interruptLocalInferior(0);
    QVERIFY(s.engine->logged("TRYING TO INTERRUPT INFERIOR BEFORE PID WAS OBTAINED", ChannelError));
    QCOMPARE(s.engine->state(), InferiorStopRequested);
}

void tst_GdbExecution::interruptThroughDevice()
{
    const QString sh = QStandardPaths::findExecutable("sh");
    VORTANE_REQUIRE_TOOL(!sh.isEmpty(), "sh");
    QProcess program;
    // The shell exits with 42 only if SIGINT reaches it, which makes the exit code the proof of
    // delivery. The sleeps are short because a shell runs its trap only after the current
    // foreground command has ended.
    program.start(sh, {"-c", "trap 'exit 42' INT; echo ready; while :; do sleep 0.05; done"});
    QVERIFY(program.waitForStarted());
    // "ready" is printed after the trap is set. A signal sent earlier would simply end the shell,
    // and the exit code would not be 42.
    QVERIFY(program.waitForReadyRead(10000));

    DebuggerRunParameters rp = Session::parameters();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(e.startSink());
    e.notifyInferiorPid(program.processId());
    e.setState(InferiorStopRequested, true);
    e.interruptInferior();

    QVERIFY(e.logged("TRYING TO INTERRUPT INFERIOR", ChannelDebug));
    QVERIFY(e.logged(QString("Interrupted %1").arg(program.processId()), ChannelDebug));
    // With a device the engine is stopped as soon as the interrupt has been delivered, without any
    // record from gdb. Compare the test without a device, where the state stays at
    // InferiorStopRequested.
    QCOMPARE(e.state(), InferiorStopOk);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 42);
    QVERIFY(e.sent.isEmpty());
}

// The start mode decides whether the process id belongs to this machine. For a remote server the
// same number may name an unrelated local process.
void tst_GdbExecution::interruptWithoutDevice_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<bool>("local");
    QTest::newRow("local program") << int(StartExternalProgram) << true;
    QTest::newRow("remote server") << int(AttachToRemoteServer) << false;
}

// A local program is interrupted all the same; a remote one cannot be, and
// nothing reaches the missing device.
void tst_GdbExecution::interruptWithoutDevice()
{
    QFETCH(int, startMode);
    QFETCH(bool, local);
    const QString sh = QStandardPaths::findExecutable("sh");
    VORTANE_REQUIRE_TOOL(!sh.isEmpty(), "sh");
    QProcess program;
    program.start(sh, {"-c", "trap 'exit 42' INT; echo ready; while :; do sleep 0.05; done"});
    QVERIFY(program.waitForStarted());
    QVERIFY(program.waitForReadyRead(10000));

    DebuggerRunParameters rp = Session::parameters();
    rp.startMode = startMode;
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(e.startSink());
    e.notifyInferiorPid(program.processId());
    e.setState(InferiorStopRequested, true);
    e.interruptInferior();
    if (local) {
        QVERIFY(e.logged(QString("Interrupted %1").arg(program.processId()), ChannelDebug));
        // The stop itself comes as gdb's record.
        QCOMPARE(e.state(), InferiorStopRequested);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 42);
    } else {
        QVERIFY(e.logged("NOTE: INFERIOR STOP FAILED", ChannelDebug));
        // Nothing has signalled the shell in this case, and it loops forever. It is ended here
        // because a QProcess destroyed while its program runs prints a warning and blocks.
        program.kill();
        program.waitForFinished(10000);
    }
}

// --- real gdb

namespace {

// The recording engine that also tells whether its watchdog runs.
class WatchedEngine : public GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;
    bool watching() const { return m_watchdogTimer.isActive(); }
};

// Drives a real gdb on one of the test programs. A test calls start(), waits for
// stoppedAndRefreshed(), and then repeats three steps: clear the records, run an operation, wait
// again.
struct RealGdb
{
    explicit RealGdb(const QString &program)
    {
        DebuggerRunParameters rp = Session::parameters();
        rp.executable = program;
        rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
        engine.reset(new WatchedEngine(rp));
    }

    // The pointer is declared with the base type, but the constructor stores a WatchedEngine in
    // it, so the cast holds as long as nobody replaces the engine.
    bool watching() const { return static_cast<const WatchedEngine *>(engine.get())->watching(); }

    // Returns once gdb runs and the commands are queued, not when the breakpoint is reached. The
    // temporary breakpoint has to be set before -exec-run, or the program could run past it. The
    // argument 3 comes back as the exit code at the end of the run control test.
    bool start(const QByteArray &breakAt)
    {
        if (!engine->startGdb(engine->runParameters().executable))
            return false;
        // The stack comes from our bridge, as in a session.
        engine->loadBridge(VORTANE_BRIDGE_DIR);
        engine->runCommand(DebuggerCommand("-break-insert -t " + breakAt));
        engine->runCommand(DebuggerCommand("-exec-arguments 3"));
        engine->runCommand(DebuggerCommand("-exec-run"));
        return true;
    }

    // The last place shown, as "file:line".
    QString lastLocation() const
    {
        if (engine->locations.isEmpty())
            return QString();
        const Location &l = engine->locations.last();
        return QFileInfo(l.fileName()).fileName() + ':' + QString::number(l.lineNumber());
    }

    // The state alone turns to stopped before the stack and the variables have been requested. The
    // last command must therefore be one that closes the refresh; an operation started earlier
    // would mix its commands with those still going out.
    bool stoppedAndRefreshed() const
    {
        return engine->state() == InferiorStopOk && engine->stackHandler()->stackSize() > 0
                && !engine->commands().isEmpty()
                && (engine->commands().last().startsWith("-stack-select-frame ")
                    || engine->commands().last().startsWith("python theDumper.fetchVariables("));
    }

    // Needed before each operation: the old list still ends with the closing command of the last
    // refresh, and the old location would pass for the new one.
    void clearRecords()
    {
        engine->locations.clear();
        engine->sent.clear();
    }

    TestLib::GdbTestSettings settings;
    std::unique_ptr<GdbRecordingEngine> engine;
};

} // namespace

// One session in which each step starts where the last one ended, so the order matters: main at
// 21, sum at 13 and 14, square at 7, back to sum, a jump to 13, then square once more. The line
// numbers are those of basic.cpp and must follow any change to that program.
void tst_GdbExecution::realGdbRunControl()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    RealGdb gdb(QLatin1String(VORTANE_GDB_BASIC));
    GdbRecordingEngine &e = *gdb.engine;
    QVERIFY(gdb.start("main"));

    // Stop at main: the first stop also loads the libraries.
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 15000);
    QVERIFY(gdb.engine->bridgeLoaded);
    QVERIFY(e.commands().contains("sharedlibrary .*"));
    QCOMPARE(gdb.lastLocation(), QString("basic.cpp:21"));
    QCOMPARE(e.stackHandler()->currentFrame().function, QString("main"));
    QVERIFY(e.threadsHandler()->threadCount() >= 1);

    // Step into sum().
    gdb.clearRecords();
    e.executeStep();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QCOMPARE(gdb.lastLocation(), QString("basic.cpp:13"));

    // Next stays in sum().
    gdb.clearRecords();
    e.executeNext();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QCOMPARE(gdb.lastLocation(), QString("basic.cpp:14"));

    // Run to line 7, inside square().
    gdb.clearRecords();
    e.executeRunToLine(fileContext(QLatin1String(VORTANE_GDB_BASIC_SOURCE), 7));
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QCOMPARE(gdb.lastLocation(), QString("basic.cpp:7"));
    QCOMPARE(e.stackHandler()->currentFrame().function, QString("square"));

    // Finish back into sum(), with the value's history name noted.
    gdb.clearRecords();
    e.executeStepOut();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    // The frames' answer may come after the locals' request went out.
    QTRY_COMPARE_WITH_TIMEOUT(e.stackHandler()->currentFrame().function, QString("sum"), 10000);

    // Jump back to the start of sum().
    gdb.clearRecords();
    e.executeJumpToLine(fileContext(QLatin1String(VORTANE_GDB_BASIC_SOURCE), 13));
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QCOMPARE(gdb.lastLocation(), QString("basic.cpp:13"));

    // Run to a function, then return from it at once.
    gdb.clearRecords();
    e.executeRunToFunction("square");
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QCOMPARE(e.stackHandler()->currentFrame().function, QString("square"));
    gdb.clearRecords();
    e.executeReturnFromFunction();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(e.stackHandler()->currentFrame().function, QString("sum"), 10000);

    // The program's argument is its exit code.
    e.continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(e.logged("Application exited with exit code 3", ChannelStatusBar),
                             10000);
    QVERIFY(!TestLib::visibleMessageBox("Execution Error"));
}

void tst_GdbExecution::realGdbInterruptsSleeper()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    RealGdb gdb(QLatin1String(VORTANE_GDB_SLEEPER));
    GdbRecordingEngine &e = *gdb.engine;
    // Switched on so that the missing "Signal Received" box below means something: the engine must
    // recognise its own interrupt even when boxes for signals are wanted.
    settingAction(UseMessageBoxForSignals)->setValue(true);
    QVERIFY(gdb.start("main"));
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 15000);
    QVERIFY(gdb.engine->bridgeLoaded);
    QVERIFY(e.inferiorPid() > 0);

    e.continueInferior();
    // The program must really be running before the records are cleared; what is recorded
    // afterwards then belongs to the interrupt alone.
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorRunOk, 10000);
    gdb.clearRecords();
    e.requestInterruption();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    QVERIFY(e.logged("SIGINT CONSIDERED HARMLESS. CONTINUING.", ChannelDebug));
    QVERIFY(!TestLib::visibleMessageBox("Signal Received"));
    // Inside the C library: the first frame with a readable source is current.
    QCOMPARE(e.stackHandler()->currentFrame().function, QString("main"));
    // Mostly in the sleep; on a loaded machine the interrupt may still find
    // the program printing its first line.
    const QString location = gdb.lastLocation();
    QVERIFY2(QRegularExpression("^sleeper\\.cpp:(7|8|10)$").match(location).hasMatch(),
             qPrintable(location));

    // It goes on after the interrupt.
    e.continueInferior();
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorRunOk, 10000);
}

// gdb reads a command typed while the program runs only once it stops: the
// wait is no sign of a hung gdb.
void tst_GdbExecution::realGdbAnswersTypedCommandAtTheStop()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    RealGdb gdb(QLatin1String(VORTANE_GDB_SLEEPER));
    GdbRecordingEngine &e = *gdb.engine;
    // Whether the typed command arms the watchdog is asked of the timer
    // itself: a short floor would also time the real gdb's start-up.
    settingAction(WatchdogTimeout)->setValue(0);
    QVERIFY(gdb.start("main"));
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 15000);
    // A timeout setting of 0 is not used as it is: the interval is raised to the floor.
    QCOMPARE(e.watchdogInterval(), GdbEngine::watchdogFloor());

    e.continueInferior();
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorRunOk, 10000);
    e.executeDebuggerCommand(QLatin1String("print 6*7"), CppLanguage);
    // Read right after the command was sent and before the records are cleared, because the answer
    // is recognised by this token after the stop.
    const int typed = GdbRecordingEngine::tokenOf(e.sent.last());
    QVERIFY(!gdb.watching());

    gdb.clearRecords();
    e.requestInterruption();
    QTRY_VERIFY_WITH_TIMEOUT(gdb.stoppedAndRefreshed(), 10000);
    // The answer arrives with the token of the typed command, for example "31^done" for token 31,
    // and only after the interrupt has stopped the program.
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(QString::number(typed) + "^done", ChannelOutput), 10000);
    // The command text contains 6*7 but not 42, so a match can only come from gdb's evaluation and
    // not from an echo of the input.
    QVERIFY(e.loggedContaining("= 42", ChannelOutput));
    QVERIFY(!TestLib::visibleMessageBox("GDB not responding"));
}

QTEST_MAIN(tst_GdbExecution)

#include "tst_gdbexecution.moc"
