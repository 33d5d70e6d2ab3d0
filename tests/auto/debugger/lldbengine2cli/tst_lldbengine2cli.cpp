// The command-line LLDB engine on the real lldb with the programs the gdb
// tests debug: breaking at main and at a line, stepping, the stack and
// locals one level at a time, Qt values through the formatter script, the
// program's arguments, output and environment, an interrupt, a continue
// after a stop in a worker thread, and a program LLDB cannot load.

#include "../lldbengine2/recordinglldbengine2.h"
#include "../lldbengine2/runenvironment.h"

#include <debugger/breakhandler.h>
#include <debugger/debuggerservices.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <core/editormanager/editormanager.h>

#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Drives a real LLDB session for each test: a session starts the engine on a program, waits for a
// stop at a file and line, and reads locals and output back from the engine. Breakpoints go into
// the global breakHandler() first, then the program starts, then the test waits, as LLDB's answers
// arrive through the event loop. Tests compare both what the models show and which commands the
// engine wrote. The session is a local of the test function, so its destructor ends the engine
// before cleanup() removes the breakpoints left over.
struct LldbSession : TestLib::EngineSession<RecordingLldbEngine2>
{
    // The engine leaves aborting out: the plain quit ends the session.
    ~LldbSession()
    {
        // A failed QVERIFY returns from the test at once, often with the program still stopped.
        // The quit is only a request, so the event loop has to run until finished() holds.
        if (!finished()) {
            engine->quitDebugger();
            if (!QTest::qWaitFor([this] { return finished(); }, 10000))
                qWarning("The LLDB session did not end.");
        }
        // Also done for sessions that ended by themselves, so that no editor stays open for the
        // next test.
        Core::EditorManager::closeAllEditors(false);
    }

    // The arguments are one string with shell quoting, not a list; the engine splits it.
    // Breakpoints meant for the whole run must be in breakHandler() before this call.
    void start(const QString &program, bool breakOnMain = false,
               const QString &arguments = QString(),
               const Utils::Environment &environment = Utils::Environment::systemEnvironment())
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        rp.masterEngineType = LldbEngineType;
        rp.executable = program;
        rp.processArgs = arguments;
        rp.environment = environment;
        rp.breakOnMain = breakOnMain;
        // An empty path if lldb is not on PATH, which initTestCase() checks before the tests.
        rp.debuggerCommand = QStandardPaths::findExecutable(QLatin1String("lldb"));
        rp.displayName = QLatin1String("lldb test");
        // The qualification is needed: this struct's start() hides the one of the base class.
        EngineSession::start(rp);
    }

    // An empty stack gives a default frame, so callers can test its file, line or function without
    // asking for the size first.
    StackFrame top() const
    {
        return engine->stackHandler()->stackSize() ? engine->stackHandler()->frameAt(0)
                                                   : StackFrame();
    }

    // Waits for state and position together. The state alone is not enough: right after a step it
    // may still be that of the stop before, and the new stack may not have arrived. Only the file
    // name is compared, so the folder LLDB reports does not matter.
    bool stoppedAt(const QString &file, int line, int timeout = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                // The guard comes first, so that the engine is not touched once it is gone while
                // the wait still runs.
                return !guard.isNull() && engine->state() == InferiorStopOk
                       && QFileInfo(top().file).fileName() == file && top().line == line;
            },
            timeout);
    }

    QString local(const QByteArray &iname) const
    {
        const WatchItem *item = engine->watchHandler()->findByIName("local." + iname);
        return item ? item->value : QLatin1String("<none>");
    }

    // Joins the recorded messages of one channel, which read "9:text". The colon belongs to the
    // prefix, so channel 1 does not pick up messages of channel 10. Joining makes the result
    // independent of how the output was cut into pieces. The tests read the program's standard
    // output from 9 and its standard error from 10.
    QString output(int channel) const
    {
        const QString prefix = QString::number(channel) + QLatin1Char(':');
        QString text;
        for (const QString &message : engine->messages) {
            if (message.startsWith(prefix))
                text += message.mid(prefix.size());
        }
        return text;
    }
};

// The breakpoint belongs to the global handler, not to a session, and stays there until it is
// removed, at the latest in cleanup().
void addLineBreakpoint(const QString &file, int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = file;
    params.lineNumber = line;
    breakHandler()->appendBreakpoint(params);
}

} // namespace

// Qt Test runs the private slots in the order declared here, with cleanup() after each test and
// after each data row, also when it failed. The slot ending in _data only fills the table for the
// test of the same name.
class tst_LldbEngine2Cli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void breakAtMainStepAndFinish();
    void localsOneLevelAtATime();
    void childrenBehindPointersAndBases_data();
    void childrenBehindPointersAndBases();
    void qtValues();
    void qtStringLooksLikeLldbLines();
    void argumentsOutputAndEnvironment();
    void runEnvironmentReachesOnlyTheProgram();
    void interruptStopsTheProgram();
    void continueAfterWorkerStopRunsEveryThread();
    void unloadableProgram();
};

void tst_LldbEngine2Cli::initTestCase()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("lldb")).isEmpty(),
                         "lldb");
    // Tools with debuginfod support read their servers from this variable. Without it, no download
    // of debug information can use up the time limits of the waits below.
    qunsetenv("DEBUGINFOD_URLS");
}

void tst_LldbEngine2Cli::cleanup()
{
    // Boxes such as the error box of unloadableProgram() would otherwise still be visible to the
    // next test.
    TestLib::closeBoxes();
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
}

// One walk through a whole run: main, a breakpoint in square, a step over, a step out to sum, a
// look at main's frame, and the exit. Each wait must succeed before the next command, as the
// engine has to be stopped to take it.
void tst_LldbEngine2Cli::breakAtMainStepAndFinish()
{
    LldbSession s;
    addLineBreakpoint(QLatin1String(VORTANE_GDB_BASIC_SOURCE), 7);
    s.start(QLatin1String(VORTANE_GDB_BASIC), true);
    // At main's first line, as under gdb, not in the loader before it.
    QVERIFY2(s.stoppedAt(QLatin1String("basic.cpp"), 21), qPrintable(s.engine->log()));
    QVERIFY(s.top().function.startsWith(QLatin1String("main")));
    const QByteArrayList launch = s.engine->writtenStarting("process launch ");
    QCOMPARE(launch.size(), 1);
    QVERIFY2(!launch.first().contains("--stop-at-entry"), launch.first().constData());
    const int mainBreakpoint = s.engine->written.indexOf("breakpoint set --name main --one-shot true");
    QVERIFY(mainBreakpoint >= 0);
    // The order of the written commands counts: set after the launch, the breakpoint could miss
    // main. The check for >= 0 above is needed, since a missing command has index -1 and would
    // pass here.
    QVERIFY(mainBreakpoint < s.engine->written.indexOf(launch.first()));
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    QCOMPARE(int(bp.state()), int(BreakpointInserted));
    // The breakpoint at main is LLDB's own, gone once hit: the user's list
    // holds only the user's.
    QCOMPARE(breakHandler()->allBreakpoints().size(), 1);

    s.engine->continueInferior();
    QVERIFY2(s.stoppedAt(QLatin1String("basic.cpp"), 7), qPrintable(s.engine->log()));
    QVERIFY(s.top().function.startsWith(QLatin1String("square")));
    QVERIFY(s.top().isUsable());
    // The stack of "thread backtrace": square, sum, main, and what runs main.
    QTRY_VERIFY(s.engine->stackHandler()->stackSize() >= 3);
    QVERIFY(s.engine->stackHandler()->frameAt(1).function.startsWith(QLatin1String("sum")));
    // The line of the call still running in main, the same line as at the first stop.
    QCOMPARE(s.engine->stackHandler()->frameAt(2).line, 21);
    QVERIFY(s.engine->wrote("thread backtrace"));
    QVERIFY(s.engine->wrote("frame variable -T -D0"));
    QTRY_COMPARE(s.local("x"), QLatin1String("0"));

    s.engine->executeNext();
    QVERIFY2(s.stoppedAt(QLatin1String("basic.cpp"), 8), qPrintable(s.engine->log()));
    QTRY_COMPARE(s.local("result"), QLatin1String("0"));
    // The state is already InferiorStopOk before the step out, so waiting for the state alone
    // would end at once. Counting the stop messages before and after shows that one new stop came,
    // and not two.
    const QLatin1String stop("7:NOTE: INFERIOR SPONTANEOUS STOP");
    const int stops = s.engine->messages.count(stop);
    s.engine->executeStepOut();
    QVERIFY(s.engine->wrote("thread step-out"));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return s.engine->state() == InferiorStopOk
                            && s.engine->messages.count(stop) == stops + 1;
                 },
                 15000),
             qPrintable(s.engine->log()));

    // Back in the caller, then main's locals.
    QTRY_VERIFY(s.top().function.startsWith(QLatin1String("sum")));
    // The locals arrive after the stack, so the right function on top does not yet mean the right
    // locals.
    QTRY_COMPARE(s.local("n"), QLatin1String("3"));
    // With sum on top, main is frame 1. The current index changes at once, but main's locals need
    // another answer from LLDB, hence the waiting comparison for argc.
    s.engine->activateFrame(1);
    QVERIFY(s.engine->wrote("frame select 1"));
    QCOMPARE(s.engine->stackHandler()->currentIndex(), 1);
    // No arguments were given, so only the program's name counts.
    QTRY_COMPARE(s.local("argc"), QLatin1String("1"));

    // Read while the breakpoint still exists; the engine's delete command names it "BP" followed
    // by this id.
    const QByteArray id = bp.id().toByteArray();
    bp.removeBreakpoint();
    QTRY_VERIFY(s.engine->wrote("breakpoint delete BP" + id));
    // With the breakpoint removed, further calls of square cannot stop the program on its way to
    // the end.
    s.engine->continueInferior();
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QVERIFY(s.engine->states.contains(QLatin1String("InferiorShutdownOk")));
}

// Children are fetched on demand: a struct first shows only that it has some, and expanding it
// asks LLDB for exactly one more level.
void tst_LldbEngine2Cli::localsOneLevelAtATime()
{
    LldbSession s;
    addLineBreakpoint(QLatin1String(VORTANE_GDB_LOCALS_SOURCE), 33);
    s.start(QLatin1String(VORTANE_GDB_LOCALS));
    QVERIFY2(s.stoppedAt(QLatin1String("locals.cpp"), 33), qPrintable(s.engine->log()));
    QTRY_COMPARE(s.local("i"), QLatin1String("42"));
    QCOMPARE(s.local("c"), QLatin1String("'x'"));
    WatchItem *point = s.engine->watchHandler()->findByIName("local.point");
    QVERIFY(point);
    QVERIFY(point->hasChildren);
    // hasChildren is set while there are no rows yet; the view can offer to expand the item, and
    // nothing has been read for it.
    QCOMPARE(point->rowCount(), 0);

    s.engine->expandWatchItem("local.point");
    // Checked without waiting: expandWatchItem() has to write the command before it returns. -D1
    // limits the answer to one level.
    QVERIFY(s.engine->wrote("frame variable point -T -D1 -P1"));
    QTRY_COMPARE(s.local("point.x"), QLatin1String("3"));
    QCOMPARE(s.local("point.name"), QLatin1String("\"origin\""));
    // The shown value has quotes around it, the value for editing is the bare text.
    QCOMPARE(s.engine->watchHandler()->findByIName("local.point.name")->editvalue,
             QByteArray("origin"));
    // One level only, and the other locals stay.
    QCOMPARE(s.local("i"), QLatin1String("42"));
    // LLDB shows a char array as its text.
    QVERIFY(s.local("text").startsWith(QLatin1String("\"hello")));
}

// A row lists the items to expand in order, the command the last expansion must write, and a child
// to read with its value from children.cpp. Plain members are reached with "frame variable"; a
// base class part needs a cast, so it and all below it go through "expression".
void tst_LldbEngine2Cli::childrenBehindPointersAndBases_data()
{
    QTest::addColumn<QByteArrayList>("expanded");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<QString>("value");
    // holder is a pointer, so the item holder.inner becomes holder->inner in the command.
    QTest::newRow("member behind a pointer")
        << QByteArrayList{"holder", "holder.inner"}
        << QByteArray("frame variable holder->inner -T -D1 -P1") << QByteArray("holder.inner.y")
        << QStringLiteral("2");
    // A base class part has the class name as its item name. LLDB needs it as a cast to a
    // reference, which keeps to the same object instead of copying the part.
    QTest::newRow("base part")
        << QByteArrayList{"derived", "derived.Base"}
        << QByteArray("expression -T -D1 -P1 -- ((Base &)derived)") << QByteArray("derived.Base.b")
        << QStringLiteral("7");
    // The cast is kept for deeper levels: derived.Base.bp becomes ((Base &)derived).bp.
    QTest::newRow("member of a base part")
        << QByteArrayList{"derived", "derived.Base", "derived.Base.bp"}
        << QByteArray("expression -T -D1 -P1 -- ((Base &)derived).bp")
        << QByteArray("derived.Base.bp.x") << QStringLiteral("1");
    // shape is declared as Shape * but points to a Circle. A Shape part below it exists only
    // because the object is shown with its real type; the pointer is dereferenced before the cast.
    QTest::newRow("base part behind a pointer")
        << QByteArrayList{"shape", "shape.Shape"}
        << QByteArray("expression -T -D1 -P1 -- ((Shape &)*shape)")
        << QByteArray("shape.Shape.sides") << QStringLiteral("3");
    QTest::newRow("member of a base part behind a pointer")
        << QByteArrayList{"shape", "shape.Shape", "shape.Shape.origin"}
        << QByteArray("expression -T -D1 -P1 -- ((Shape &)*shape).origin")
        << QByteArray("shape.Shape.origin.x") << QStringLiteral("1");
}

void tst_LldbEngine2Cli::childrenBehindPointersAndBases()
{
    QFETCH(QByteArrayList, expanded);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, child);
    QFETCH(QString, value);
    LldbSession s;
    addLineBreakpoint(QLatin1String(VORTANE_LLDB_CHILDREN_SOURCE), 15);
    s.start(QLatin1String(VORTANE_LLDB_CHILDREN));
    QVERIFY2(s.stoppedAt(QLatin1String("children.cpp"), 15), qPrintable(s.engine->log()));
    for (const QByteArray &iname : expanded) {
        // Each level comes from the answer to the one before.
        QTRY_VERIFY2(s.engine->watchHandler()->findByIName("local." + iname),
                     qPrintable(s.engine->log()));
        s.engine->expandWatchItem("local." + iname);
    }
    QVERIFY(s.engine->wrote(command));
    QTRY_COMPARE(s.local(child), value);
    // The value alone could be right after a failed first attempt; an error from LLDB anywhere in
    // the session fails the test too.
    QVERIFY2(!s.engine->log().contains(QLatin1String("error:")), qPrintable(s.engine->log()));
}

void tst_LldbEngine2Cli::qtValues()
{
    LldbSession s;
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    // Lets the Qt program start on a machine without a display.
    environment.set(QLatin1String("QT_QPA_PLATFORM"), QLatin1String("offscreen"));
    addLineBreakpoint(QLatin1String(VORTANE_GDB_QTLOCALS_SOURCE), 25);
    s.start(QLatin1String(VORTANE_GDB_QTLOCALS), false, QString(), environment);
    QVERIFY2(s.stoppedAt(QLatin1String("qtlocals.cpp"), 25), qPrintable(s.engine->log()));
    // Waits for one local as a sign that the answer with the locals has arrived; the plain
    // comparisons after it rely on that.
    QTRY_VERIFY2(s.local("bytes") != QLatin1String("<none>"), qPrintable(s.engine->log()));
    // The zero byte is added as a QChar, as a literal passed to QLatin1String would end there.
    QCOMPARE(s.local("bytes"), QLatin1String("\"abc") + QChar(0) + QLatin1String("def\""));
    const WatchItem *bytes = s.engine->watchHandler()->findByIName("local.bytes");
    // The length is given for the same reason: 3 letters, the zero byte and 3 letters make 7.
    QCOMPARE(bytes->editvalue, QByteArray("abc\0def", 7));
    // The bytes have their rows without being expanded, unlike the list and the vector below.
    QCOMPARE(bytes->rowCount(), 7);
    auto byte = [bytes](int i) {
        auto child = static_cast<const WatchItem *>(bytes->child(i));
        return child->iname + '=' + child->value.toUtf8();
    };
    // A printable byte shows its number and character, the zero byte only its number. These names
    // have no dot before the bracket, while those in the list do: "bytes[0]" but "list.[2]".
    QCOMPARE(byte(0), QByteArray("local.bytes[0]=97 'a'"));
    QCOMPARE(byte(3), QByteArray("local.bytes[3]=0"));
    QCOMPARE(s.local("string"), QString::fromUtf8("\"Grüße\""));
    QCOMPARE(s.local("list"), QLatin1String("size=3"));

    s.engine->expandWatchItem("local.list");
    QTRY_COMPARE(s.local("list.[2]"), QLatin1String("3"));
    s.engine->expandWatchItem("local.vector");
    QTRY_COMPARE(s.local("vector.[1]"), QLatin1String("\"yz\""));
    QCOMPARE(s.local("map"), QLatin1String("size=1"));
}

// The program's text is data: quotes and line breaks in a QString reach the
// engine escaped, as LLDB writes a char *, not as lines of LLDB's own.
void tst_LldbEngine2Cli::qtStringLooksLikeLldbLines()
{
    LldbSession s;
    addLineBreakpoint(QLatin1String(VORTANE_LLDB_QTSTRINGS_SOURCE), 14);
    s.start(QLatin1String(VORTANE_LLDB_QTSTRINGS));
    QVERIFY2(s.stoppedAt(QLatin1String("qtstrings.cpp"), 14), qPrintable(s.engine->log()));
    // Also ends when the session finishes: if the line about the exit in the text were taken for
    // LLDB's own, the session would end. The state check below then fails without waiting for the
    // time limit.
    QVERIFY2(QTest::qWaitFor([&] { return s.local("after") == QLatin1String("7") || s.finished(); },
                             15000),
             qPrintable(s.engine->log()));
    QCOMPARE(s.engine->state(), InferiorStopOk);
    // Each quote in the text comes back as \", each line break as \n in two characters, and the
    // backslash at the end doubled, all between the outer quotes.
    QCOMPARE(s.local("text"), QLatin1String("\"say \\\"hi\\\"\\nProcess 1 exited with status = 0"
                                            "\\n(int) z = 1\\\\\""));
    // The last line of the text reads like a variable; no such local may appear.
    QCOMPARE(s.local("z"), QLatin1String("<none>"));
}

void tst_LldbEngine2Cli::argumentsOutputAndEnvironment()
{
    LldbSession s;
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    // The program inherits its environment through LLDB, so a variable missing from the run
    // environment has to be removed by a command of its own.
    environment.unset(QLatin1String("HOME"));
    s.start(QLatin1String(VORTANE_GDB_OUTPUT), false,
            QLatin1String("one 'a b' 'q\"z' 'back\\slash'"), environment);
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QCOMPARE(s.engine->writtenStarting("settings append target.unset-env-vars").value(0),
             QByteArray("settings append target.unset-env-vars HOME"));
    // HOME is the only difference to the system environment, so nothing has to be set.
    QVERIFY(s.engine->writtenStarting("settings set target.env-vars").isEmpty());
    QCOMPARE(s.output(9), QLatin1String("argc 4\narg [one]\narg [a b]\narg [q\"z]\n"
                                        "arg [back\\slash]\n"));
    QCOMPARE(s.output(10), QLatin1String("to standard error\n"));
    const QByteArray launch = s.engine->writtenStarting("process launch ").value(0);
    // The engine takes the shell quoting apart and writes LLDB's: 'q"z' becomes "q\"z", and the
    // single backslash in 'back\slash' is doubled. The word without special characters stays bare.
    QVERIFY2(launch.endsWith(" -- one \"a b\" \"q\\\"z\" \"back\\\\slash\""), launch.constData());
    QVERIFY(s.engine->outputFolder().isEmpty());
}

// LLDB runs with the IDE's environment; the program, a grandchild of LLDB
// under lldb-server, with the run environment and nothing of LLDB's own.
void tst_LldbEngine2Cli::runEnvironmentReachesOnlyTheProgram()
{
    // Leaving HOME out proves something only if it is set here to begin with.
    QVERIFY(Utils::Environment::systemEnvironment().hasKey(QLatin1String("HOME")));
    // NAME=value sets a variable, a leading minus removes one.
    const Utils::Environment environment = LldbTest::runEnvironment(
        {QLatin1String("VORTANE_TEST_MARKER=1"), QLatin1String("PYTHONPATH=/program/python"),
         QLatin1String("-HOME")});
    LldbSession s;
    s.start(QLatin1String(VORTANE_GDB_SLEEPER), false, QString(), environment);
    // Output from the program shows that it runs its own code by now, so its process has the final
    // environment.
    QVERIFY2(QTest::qWaitFor([&] { return s.output(9).contains(QLatin1String("sleeping")); },
                             15000),
             qPrintable(s.engine->log()));
    const qint64 program = s.engine->inferiorPid();
    QVERIFY(program > 0);
    // Two steps up: from the program to lldb-server, and from there to lldb. The next check
    // confirms the chain, since lldb's own parent must be this test.
    const qint64 lldb = LldbTest::parentProcess(LldbTest::parentProcess(program));
    QCOMPARE(LldbTest::parentProcess(lldb), QCoreApplication::applicationPid());

    // The lists are compared entry by entry, so the order must not differ by chance.
    QStringList wanted = environment.toStringList();
    wanted.sort();
    QCOMPARE(LldbTest::processEnvironment(program), wanted);
    // PYTHONPATH was set for the program; had it reached LLDB, this comparison would fail.
    QCOMPARE(LldbTest::processEnvironment(lldb),
             LldbTest::lldbEnvironment(lldbPythonPath(s.engine->runParameters().debuggerCommand)));
}

void tst_LldbEngine2Cli::interruptStopsTheProgram()
{
    LldbSession s;
    s.start(QLatin1String(VORTANE_GDB_SLEEPER));
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorRunOk; }, 15000),
             qPrintable(s.engine->log()));
    // The program writes to terminals that only this user reads.
    QVERIFY(s.engine->outputFolder().isEmpty());
    // Split at spaces, the command has --stdout as word 4, and the terminals for output and errors
    // as words 5 and 7.
    const QByteArrayList launch = s.engine->writtenStarting("process launch ").value(0).split(' ');
    QCOMPARE(launch.value(4), QByteArray("--stdout"));
    for (const QByteArray &terminal : {launch.value(5), launch.value(7)}) {
        const QFileDevice::Permissions permissions = QFileInfo(QString::fromLocal8Bit(terminal))
                                                         .permissions();
        // Reading by the group and reading or writing by others must be off; writing by the group
        // is not part of the mask.
        QCOMPARE(int(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                    | QFileDevice::WriteOther)),
                 0);
        QVERIFY(permissions & QFileDevice::ReadOwner);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s.output(9).contains(QLatin1String("sleeping")), 5000);
    QVERIFY(s.engine->inferiorPid() > 0);

    s.engine->requestInterruption();
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorStopOk; }, 10000),
             qPrintable(s.engine->log()));
    QTRY_VERIFY(s.engine->stackHandler()->stackSize() > 0);

    // Left out: the state stays and LLDB gets nothing.
    const int written = s.engine->written.size();
    // Must exist before the call, as it has to catch the warning the call gives.
    TestLib::MessageLog log;
    s.engine->executeStepI();
    QCOMPARE(s.engine->state(), InferiorStopOk);
    QCOMPARE(s.engine->written.size(), written);
    QVERIFY(log.warnings().contains(QLatin1String("LldbEngine2::executeStepI not yet implemented")));
}

// The worker stops while main waits for it: main's lines after the continue
// show that the whole program runs again, not only the stopped thread.
void tst_LldbEngine2Cli::continueAfterWorkerStopRunsEveryThread()
{
    LldbSession s;
    addLineBreakpoint(QLatin1String(VORTANE_LLDB_WORKERSTOP_SOURCE), 12);
    s.start(QLatin1String(VORTANE_LLDB_WORKERSTOP));
    QVERIFY2(s.stoppedAt(QLatin1String("workerstop.cpp"), 12), qPrintable(s.engine->log()));
    QVERIFY(s.top().function.startsWith(QLatin1String("work")));
    // main still waits for the worker, so nothing printed so far; output seen later must come from
    // after the continue.
    QVERIFY(s.output(9).isEmpty());
    // Removed before continuing, so that the breakpoint cannot stop the program again before main
    // prints.
    breakHandler()->allBreakpoints().value(0).removeBreakpoint();

    // The launch has already added run states, so only the difference counts: one continue must
    // add exactly one.
    const int runStates = s.engine->states.count(QLatin1String("InferiorRunOk"));
    s.engine->continueInferior();
    // Running once LLDB says so, not before.
    QCOMPARE(s.engine->state(), InferiorRunRequested);
    QVERIFY2(QTest::qWaitFor([&] { return s.output(9).contains(QLatin1String("main round 1\n")); },
                             15000),
             qPrintable(s.engine->log()));
    QCOMPARE(s.engine->state(), InferiorRunOk);
    QVERIFY(s.engine->wrote("process continue"));
    QCOMPARE(s.engine->states.count(QLatin1String("InferiorRunOk")), runStates + 1);

    s.engine->requestInterruption();
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorStopOk; }, 10000),
             qPrintable(s.engine->log()));
    QTRY_VERIFY(s.engine->stackHandler()->stackSize() > 0);

    // Quits from a stop and waits here, instead of leaving it to the destructor, so that the
    // shutdown states can be checked.
    s.engine->quitDebugger();
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QVERIFY(s.engine->states.contains(QLatin1String("InferiorShutdownOk")));
    QVERIFY(!s.engine->states.contains(QLatin1String("InferiorShutdownFailed")));
}

void tst_LldbEngine2Cli::unloadableProgram()
{
    LldbSession s;
    const QString missing = QLatin1String("/nonexistent/lldbcli/program");
    s.start(missing);
    // Nobody quits this session; the failed setup has to end it by itself.
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QVERIFY(s.engine->states.contains(QLatin1String("InferiorSetupFailed")));
    // Waits, as the box may appear only after the session has finished. It has to pass on LLDB's
    // own message with the path.
    QTRY_VERIFY(TestLib::visibleBoxTexts().contains(
        QLatin1String("LLDB Error: error: unable to find executable for '") + missing
        + QLatin1Char('\'')));
}

// The tests need the breakpoint handler and editor manager of the running application, so they
// start through the test library's helper and not through a plain Qt Test main.
int main(int argc, char **argv)
{
    tst_LldbEngine2Cli test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbengine2cli.moc"
