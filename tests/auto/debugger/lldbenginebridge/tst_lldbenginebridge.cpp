// The LLDB bridge engine with the real lldb and our bridge script on the
// g++ -g -O0 fixtures: a breakpoint stop with stack, locals and memory,
// stepping, registers, disassembly, the stack past 20 frames, the re-sent
// locals fetch, a frame with an unnamed parameter, a stop in a worker thread
// and the choice of another thread, a stop by a signal, the value a step out
// returns, program arguments, the program's environment and the end of the
// program.

#include "../lldbengine2/runenvironment.h"

#include <debugger/breakhandler.h>
#include <debugger/debuggerservices.h>
#include <debugger/disassembleragent.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>
#include <debugger/registerhandler.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <bineditor/bineditorwidget.h>
#include <core/editormanager/editormanager.h>

#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Each test plants its breakpoints in the shared break handler, starts a real LLDB session through
// `BridgeSession` and waits with `stoppedIn` for the expected stop. The engine subclass records
// what passes in both directions: messages in `messages`, commands sent to LLDB in `written`. The
// tests then compare the handlers' contents (stack, locals, threads, registers) with known values,
// and use `lastCall` to see what was asked of the bridge. Answers arrive through the event loop,
// so most checks on data wait with a timeout. The session ends when it leaves the test function,
// before `cleanup` removes the breakpoints.
class BridgeLldb : public LldbEngine
{
public:
    using LldbEngine::LldbEngine;

    QStringList messages; // "channel:text"
    // One entry per write to LLDB, oldest first, without its last byte.
    QList<QByteArray> written;
    // The answer isRegisterViewVisible gives, so a test can have the register view count as
    // visible without opening one.
    bool registerView = false;

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        // The overridden method is const, so recording the message needs the cast.
        const_cast<BridgeLldb *>(this)->messages
            << QString::number(channel) + QLatin1Char(':') + message;
        LldbEngine::showMessage(message, channel, timeout);
    }

    // Returns the newest call of a bridge function with its arguments, or an empty array if there
    // was none. Tests use the empty result to wait until a call has been sent.
    QByteArray lastCall(const QByteArray &function) const
    {
        for (auto it = written.crbegin(); it != written.crend(); ++it) {
            // The opening parenthesis belongs to the prefix, so a function whose name merely
            // begins with the wanted one does not match.
            if (it->startsWith("script theDumper." + function + '('))
                return *it;
        }
        return QByteArray();
    }
    // The last 40 messages, for failure texts. With fewer than 40 the start is negative and mid
    // returns the whole list.
    QString log() const { return messages.mid(messages.size() - 40).join(QLatin1Char('\n')); }

protected:
    void writeToProcess(const QByteArray &data) override
    {
        // Only the record loses its last byte; the engine still writes the data whole.
        written << data.chopped(1);
        LldbEngine::writeToProcess(data);
    }
    bool isRegisterViewVisible() const override { return registerView; }
};

// Owns one engine run. The engine can go away before the session does, so code that may run after
// the program's end must test `guard` before it touches `engine`.
struct BridgeSession : TestLib::EngineSession<BridgeLldb>
{
    // Names of the states entered since start, in order. They are kept here and not read from the
    // engine, so they can still be checked once the engine is gone.
    QStringList states;

    ~BridgeSession()
    {
        // Called in this destructor, while `states` still exists, because the handler connected in
        // start appends to it.
        finish();
        Core::EditorManager::closeAllEditors(false);
    }

    void start(const QString &lldb, const QString &program, const QString &args = QString(),
               const Utils::Environment &environment = Utils::Environment::systemEnvironment())
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        rp.masterEngineType = LldbEngineType;
        rp.debuggerCommand = lldb;
        rp.executable = program;
        rp.processArgs = args;
        rp.environment = environment;
        rp.displayName = QLatin1String("lldb bridge test");
        // The qualified name is needed: this start hides the one of the base class.
        EngineSession::start(rp);
        // Connected only after the base has started the engine, so states passed during that call
        // are not recorded. There is no context object; the connection lasts as long as the
        // engine.
        QObject::connect(engine, &DebuggerEngine::stateChanged, [this](DebuggerState state) {
            states << QLatin1String(stateName(state));
        });
    }

    // An engine without frames gives a default frame, so callers can compare its function and line
    // without checking first.
    StackFrame top() const
    {
        return engine->stackHandler()->stackSize() ? engine->stackHandler()->frameAt(0)
                                                   : StackFrame();
    }

    bool stoppedIn(const QString &function, int line = 0, int timeout = 15000)
    {
        return QTest::qWaitFor([&] {
            if (guard.isNull() || engine->state() != InferiorStopOk)
                return false;
            const StackFrame frame = top();
            return frame.function.contains(function) && (line == 0 || frame.line == line);
        }, timeout);
    }

    // Looks up a top-level local, "i" as "local.i". A missing item and an empty value both give an
    // empty string, which is why tests first wait for a non-empty one.
    QString local(const char *name) const
    {
        WatchItem *item = engine->watchHandler()->findByIName(QByteArray("local.") + name);
        return item ? item->value : QString();
    }
};

BreakpointParameters lineBreakpoint(const QString &file, int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = file;
    params.lineNumber = line;
    return params;
}

} // namespace

// Qt Test runs initTestCase once before the tests and cleanup after each of them, also after a
// failed one.
class tst_LldbEngineBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stopStackLocalsAndStep();
    void registersAndDisassembly();
    void deepStackAsksForMore();
    void unnamedParameterLeavesTheOtherLocals();
    void workerThreadStopAndThreadChoice();
    void signalStopShowsTheBox();
    void stepOutShowsTheReturnedValue();
    void argumentsAndExit();
    void runEnvironmentReachesOnlyTheProgram();

private:
    // Path of the lldb found by initTestCase; each test starts its session with it.
    QString m_lldb;
};

void tst_LldbEngineBridge::initTestCase()
{
    m_lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
    VORTANE_REQUIRE_TOOL(!m_lldb.isEmpty(), "lldb");
    VORTANE_REQUIRE_TOOL(!lldbPythonPath(m_lldb).isEmpty(), "python3-lldb-14");
    QFile bridge(QLatin1String(":/debugger/python/lldbbridge.py"));
    QVERIFY(bridge.open(QIODevice::ReadOnly));
    // A skip in initTestCase skips all the tests, so a build with a script lacking the class does
    // not fail.
    if (!bridge.readAll().contains("class Dumper"))
        QSKIP("this build's lldbbridge.py has no bridge yet");
}

void tst_LldbEngineBridge::cleanup()
{
    TestLib::closeBoxes();
    // Breakpoints live in the handler and not in the session; one left behind would be there for
    // the next test's program too.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
}

void tst_LldbEngineBridge::stopStackLocalsAndStep()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 15));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_BASIC));
    QVERIFY2(s.stoppedIn(QLatin1String("sum"), 15), qPrintable(s.engine->log()));
    QVERIFY(s.engine->stackHandler()->frameAt(1).function.contains(QLatin1String("main")));
    // The stop is reported before the locals have been fetched, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!s.local("i").isEmpty(), 10000);
    QCOMPARE(s.local("i"), QLatin1String("0"));
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    QCOMPARE(bp.state(), BreakpointInserted);
    QVERIFY(bp.response().id.isValid());

    // The memory of &i in a view of its own; the block starts as a pattern
    // that the bytes read replace.
    const quint64 address = s.engine->watchHandler()->findByIName("local.i")->address;
    QVERIFY(address != 0);
    MemoryViewSetupData data;
    data.startAddress = address;
    data.flags = DebuggerEngine::MemorySeparateView;
    s.engine->openMemoryView(data);
    auto widget = qobject_cast<BinEditor::BinEditorWidget *>(
        s.engine->memoryAgent()->views().value(0)->binEditor());
    QVERIFY(widget);
    // Integer division rounds down to the start of the block. If blocks had 1024 bytes, address
    // 5000 would give 4096, with the variable at offset 904.
    const quint64 blockStart = address / MemoryBlockSize * MemoryBlockSize;
    // The widget counts blocks from its base address: in that example a base of 2048 makes this
    // block 2, while addData below takes the absolute number, 4.
    const int block = int((blockStart - widget->baseAddress()) / MemoryBlockSize);
    widget->addData(blockStart / MemoryBlockSize, QByteArray(MemoryBlockSize, '\xa5'));
    s.engine->fetchMemory(s.engine->memoryAgent(), widget, blockStart, MemoryBlockSize);
    // i is 0, so its four bytes must read as zeros. The pattern contains no zero byte, so this
    // can't hold before the real memory has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(widget->blockData(block).mid(int(address - blockStart), 4),
                              QByteArray(4, '\0'), 10000);
    for (MemoryView *view : s.engine->memoryAgent()->views())
        delete view;

    s.engine->executeNext();
    QVERIFY2(s.stoppedIn(QLatin1String("sum"), 14), qPrintable(s.engine->log()));

    // Sent again by hand, the fetch lets the bridge's exceptions through.
    s.engine->debugLastCommand();
    QVERIFY(s.engine->lastCall("fetchVariables").contains("\"passexceptions\":0"));
}

void tst_LldbEngineBridge::registersAndDisassembly()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 7));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_BASIC));
    // Set before the stop, so the engine already finds the register view visible when it handles
    // it.
    s.engine->registerView = true;
    QVERIFY2(s.stoppedIn(QLatin1String("square"), 7), qPrintable(s.engine->log()));
    s.engine->reloadRegisters();
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->registerHandler()->rowCount() > 0, 10000);

    // The agent asks for the lines of its new location itself.
    DisassemblerAgent agent(s.engine);
    agent.setLocation(Location(s.top(), false));
    QTRY_VERIFY_WITH_TIMEOUT(!s.engine->lastCall("fetchDisassembler").isEmpty(), 10000);
    // The call alone doesn't show that an answer came. The brace after the bracket asks for at
    // least one line in the list.
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->messages.join(QLatin1Char('\n')).contains(
                                 QLatin1String("lines=[{")), 10000);
}

void tst_LldbEngineBridge::deepStackAsksForMore()
{
    const QString source = QLatin1String(VORTANE_GDB_DEEP_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 12));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_DEEP));
    QVERIFY2(s.stoppedIn(QLatin1String("recurse"), 12), qPrintable(s.engine->log()));
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->stackHandler()->stackSize(), 20, 10000);
    QVERIFY(s.engine->stackHandler()->canExpand());
    // Frames 0 to 19 are loaded, so index 20 lies just past them and asks for more instead of
    // choosing a frame.
    s.engine->activateFrame(20);
    // Checked without waiting: the request has to be written during activateFrame.
    QVERIFY(s.engine->lastCall("fetchStack").contains("\"stacklimit\":203"));
    // 31 calls of ours and those of the C library below main, all of them.
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->stackHandler()->stackSize() > 32, 10000);
    QVERIFY(!s.engine->stackHandler()->canExpand());
}

void tst_LldbEngineBridge::unnamedParameterLeavesTheOtherLocals()
{
    const QString source = QLatin1String(VORTANE_LLDB_UNNAMED_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 4));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_LLDB_UNNAMED));
    QVERIFY2(s.stoppedIn(QLatin1String("second"), 4), qPrintable(s.engine->log()));
    QTRY_VERIFY2_WITH_TIMEOUT(!s.local("b").isEmpty(), qPrintable(s.engine->log()), 10000);
    // second(1, 2) passes 1 to the parameter without a name, so b must be 2.
    QCOMPARE(s.local("b"), QLatin1String("2"));
    QVERIFY2(!s.engine->log().contains(QLatin1String("Error:")), qPrintable(s.engine->log()));
}

// The workers stop at the breakpoint while main waits for them: the thread
// that stopped is the current one, with its own frame's locals.
void tst_LldbEngineBridge::workerThreadStopAndThreadChoice()
{
    const QString source = QLatin1String(VORTANE_GDB_NAMEDTHREADS_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 17));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_NAMEDTHREADS));
    QVERIFY2(s.stoppedIn(QLatin1String("work"), 17), qPrintable(s.engine->log()));
    ThreadsHandler *threads = s.engine->threadsHandler();
    // Thread data is fetched after the stop as well; main and at least one worker must be listed.
    QTRY_VERIFY_WITH_TIMEOUT(threads->threadCount() >= 2, 10000);
    const ThreadId stopped = threads->currentThread();
    const QString name = threads->thread(stopped).name;
    QVERIFY2(name.startsWith(QLatin1String("worker-")), qPrintable(name));
    QTRY_VERIFY2_WITH_TIMEOUT(!s.local("n").isEmpty(), qPrintable(s.engine->log()), 10000);
    // The prefix "worker-" has 7 characters, so a thread named "worker-2" must show n as 2. This
    // ties the locals to the thread that stopped.
    QCOMPARE(s.local("n"), name.mid(7));
    // NoneType in the log would come from a Python error about a None value.
    QVERIFY2(!s.engine->log().contains(QLatin1String("NoneType")), qPrintable(s.engine->log()));

    // Main, chosen in the Threads view.
    ThreadId other;
    for (int row = 0; row < threads->threadCount(); ++row) {
        const ThreadId id = threads->threadAt(row);
        // Main is recognised by lacking the workers' prefix. Without such a thread the id stays
        // invalid and the check below fails.
        if (!threads->thread(id).name.startsWith(QLatin1String("worker-")))
            other = id;
    }
    QVERIFY(other.isValid());
    s.engine->selectThread(other);
    // The handler switches at once; the command to LLDB and the new stack follow later, so those
    // are waited for.
    QCOMPARE(threads->currentThread(), other);
    const QByteArray wanted = "\"thread\":" + QByteArray::number(other.raw());
    QTRY_VERIFY2_WITH_TIMEOUT(s.engine->lastCall("activateFrame").contains(wanted),
                              s.engine->lastCall("activateFrame").constData(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.top().function.contains(QLatin1String("work")), 10000);
}

void tst_LldbEngineBridge::signalStopShowsTheBox()
{
    // No breakpoint here: the program's own crash has to bring the stop.
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_CRASH));
    QVERIFY2(s.stoppedIn(QLatin1String("crash"), 8), qPrintable(s.engine->log()));
    QTRY_VERIFY_WITH_TIMEOUT(TestLib::visibleBox(QLatin1String("Signal Received")), 10000);
    const QString text = TestLib::visibleBox(QLatin1String("Signal Received"))->text();
    QVERIFY2(text.contains(QLatin1String("<td>SIGSEGV</td>")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("<td>Segmentation fault</td>")), qPrintable(text));
    // The list is searched for a whole entry, so both the channel number and the text must match
    // exactly.
    QVERIFY(s.engine->messages.contains(QLatin1String("7:HANDLING SIGNAL SIGSEGV")));
}

void tst_LldbEngineBridge::stepOutShowsTheReturnedValue()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    breakHandler()->appendBreakpoint(lineBreakpoint(source, 7));
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_BASIC));
    // The third call squares 2.
    for (int call = 0; call < 3; ++call) {
        // The first stop comes from the start of the program; only the later ones need a continue.
        if (call > 0)
            s.engine->continueInferior();
        QVERIFY2(s.stoppedIn(QLatin1String("square"), 7), qPrintable(s.engine->log()));
        // Function and line are the same in every round, so x is what tells the calls apart: 0, 1,
        // then 2.
        QTRY_COMPARE_WITH_TIMEOUT(s.local("x"), QString::number(call), 10000);
    }

    s.engine->executeStepOut();
    QVERIFY2(s.stoppedIn(QLatin1String("sum"), 15), qPrintable(s.engine->log()));
    WatchHandler *handler = s.engine->watchHandler();
    QTRY_VERIFY2_WITH_TIMEOUT(handler->findByIName("return.0"), qPrintable(s.engine->log()),
                              10000);
    // The call left was the one with x = 2, so it returned 2 * 2 = 4.
    QCOMPARE(handler->findByIName("return.0")->value, QLatin1String("4"));
    QCOMPARE(handler->findByIName("return.0")->nameText(), QLatin1String("returned value"));

    // Gone after the next step, as under gdb.
    s.engine->executeNext();
    QVERIFY2(s.stoppedIn(QLatin1String("sum"), 14), qPrintable(s.engine->log()));
    // Waiting for i as well makes sure the new locals are there; otherwise a list just emptied for
    // the update would pass too.
    QTRY_VERIFY_WITH_TIMEOUT(!s.local("i").isEmpty() && !handler->findByIName("return.0"),
                             10000);
}

void tst_LldbEngineBridge::argumentsAndExit()
{
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_OUTPUT), QLatin1String("'a b' c"));
    QTRY_VERIFY_WITH_TIMEOUT(!s.engine->lastCall("setupInferior").isEmpty(), 15000);
    // The quotes keep "a b" together as one argument. Each argument is sent as hex, so the list
    // reads ["612062","63"], and spaces or quotes need no escaping.
    QVERIFY(s.engine->lastCall("setupInferior")
                .contains("\"processargs\":[\"" + QByteArray("a b").toHex() + "\",\""
                          + QByteArray("c").toHex() + "\"]"));
    // The program's output comes before its end.
    QTRY_VERIFY2_WITH_TIMEOUT(s.guard && s.engine->messages.join(QLatin1Char('\n'))
                                             .contains(QLatin1String("arg [a b]")),
                              qPrintable(s.guard ? s.engine->log() : QString()), 15000);
    // Read from the recorded states because the engine may be gone by now. Either state counts as
    // the end of the program.
    QTRY_VERIFY_WITH_TIMEOUT(s.states.contains(QLatin1String("InferiorExited"))
                                 || s.states.contains(QLatin1String("InferiorShutdownOk")),
                             15000);
}

// LLDB runs with the IDE's environment; the program, a grandchild of LLDB
// under lldb-server, with the run environment and nothing of LLDB's own.
void tst_LldbEngineBridge::runEnvironmentReachesOnlyTheProgram()
{
    // Without HOME in the system environment, its absence from the program would prove nothing.
    QVERIFY(Utils::Environment::systemEnvironment().hasKey(QLatin1String("HOME")));
    // Two names to unset: the list must keep both.
    const Utils::Environment environment = LldbTest::runEnvironment(
        {QLatin1String("VORTANE_TEST_MARKER=1"), QLatin1String("-HOME"),
         QLatin1String("-PYTHONPATH")});
    BridgeSession s;
    s.start(m_lldb, QLatin1String(VORTANE_GDB_SLEEPER), QString(), environment);
    // The bridge's answer to the run names the program.
    static const QRegularExpression pid(QLatin1String("pid=\"(\\d+)\",state="));
    QRegularExpressionMatch match;
    // `match` is captured by reference, so the successful match is still there after the wait. The
    // guard is tested in each round, since the engine may end meanwhile.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     if (!s.guard)
                         return false;
                     const QString log = s.engine->messages.join(QLatin1Char('\n'));
                     match = pid.match(log);
                     return match.hasMatch() && log.contains(QLatin1String("sleeping"));
                 },
                 15000),
             qPrintable(s.guard ? s.engine->log() : QString()));
    const qint64 program = match.captured(1).toLongLong();
    // Two steps up from the program: its parent is lldb-server, and that one's parent is LLDB,
    // which this test process started itself.
    const qint64 lldb = LldbTest::parentProcess(LldbTest::parentProcess(program));
    QCOMPARE(LldbTest::parentProcess(lldb), QCoreApplication::applicationPid());

    QStringList wanted = environment.toStringList();
    wanted.sort();
    // The lists are compared whole and in order, hence the sort. A variable too many fails as well
    // as one missing.
    QCOMPARE(LldbTest::processEnvironment(program), wanted);
    QCOMPARE(LldbTest::processEnvironment(lldb), LldbTest::lldbEnvironment(lldbPythonPath(m_lldb)));
}

int main(int argc, char **argv)
{
    tst_LldbEngineBridge test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbenginebridge.moc"
