/*
 * Drives a debugger engine through its life cycle with fake back ends and checks its state
 * changes, queued calls, trace messages and diagnostics. The fake engines record each back-end
 * step they override and answer it at once, later or not at all; a run control starts and owns the
 * engine in the tests of whole sessions, while the others force a state directly and look at the
 * next move. Debug output reaches the tests through a message handler, engine messages through a
 * hook that is installed anew for each test. Many steps are queued, so tests either compare the
 * state right after a call or spin the event loop until the step has run.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/stackhandler.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/debuggertestengine.h>

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using ExtensionSystem::PluginManager;
using ProjectExplorer::RunControl;

namespace {

// Lives outside the test class because a Qt message handler is a plain function without an object.
// init() empties it, so a count of matching lines covers the current test row alone.
QStringList s_diagnostics;
QtMessageHandler s_previousHandler = nullptr;

// Keeps debug messages for the tests and passes messages of every type on, so the normal test log
// stays complete. It relies on initTestCase() having stored the handler that was there before.
void collectDiagnostics(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        s_diagnostics << text;
    s_previousHandler(type, context, text);
}

// Answers every step at once with success, as a well-behaved back end would;
// the run ends stopped, and the test decides what happens next.
class SteppingEngine : public TestLib::DebuggerTestEngine
{
public:
    using DebuggerTestEngine::DebuggerTestEngine;

    // One sample per setState() call, forced changes included, in the order in which the calls
    // return.
    QList<int> progress;
    // The indexes asked for through activateFrame(). The current index of the stack handler is
    // left alone, which framesUpAndDownStayOnTheStack() depends on.
    QList<int> frames;

    // The call is noted before the answer, because the answer moves the state machine from within
    // this very call; the record then stays in call order.
    void setupEngine() override { note("setupEngine"); notifyEngineSetupOk(); }
    void setupInferior() override { note("setupInferior"); notifyInferiorSetupOk(); }
    void runEngine() override { note("runEngine"); notifyEngineRunAndInferiorStopOk(); }
    void shutdownInferior() override { note("shutdownInferior"); notifyInferiorShutdownOk(); }
    void shutdownEngine() override { note("shutdownEngine"); notifyEngineShutdownOk(); }
    // The one step left unanswered here: an engine that is interrupted stays in
    // InferiorStopRequested, which engineIllByState() checks.
    void interruptInferior() override { note("interruptInferior"); }
    void activateFrame(int index) override { frames << index; }
    void setState(DebuggerState state, bool forced = false) override
    {
        // The base class goes first, so that the sample taken afterwards belongs to the new state
        // and not to the one just left.
        DebuggerEngine::setState(state, forced);
        progress << progressValue();
    }

private:
    void note(const char *call)
    {
        calls << QLatin1String(call);
    }
};

// Starts and stops like SteppingEngine, but the step given by `hangsIn`
// never answers, as a debugger that fell silent. Abort is the engine core's.
class HangingEngine : public SteppingEngine
{
public:
    // `hangsIn` is compared with the method names passed to hangOr(). Engine and program set-up
    // are inherited and always answer, so a session gets past its start whatever name is given.
    explicit HangingEngine(const QString &hangsIn) : m_hangsIn(hangsIn) {}

    // An interrupt is asked for only when the program runs; from a stopped program the shut-down
    // begins directly. To get stuck in the interrupt, the run therefore has to end in
    // InferiorRunOk instead of InferiorStopOk.
    void runEngine() override
    {
        calls << QLatin1String("runEngine");
        if (m_hangsIn == QLatin1String("interruptInferior"))
            notifyEngineRunAndInferiorRunOk();
        else
            notifyEngineRunAndInferiorStopOk();
    }
    void interruptInferior() override { hangOr("interruptInferior", &DebuggerEngine::notifyInferiorStopOk); }
    void shutdownInferior() override { hangOr("shutdownInferior", &DebuggerEngine::notifyInferiorShutdownOk); }
    void shutdownEngine() override { hangOr("shutdownEngine", &DebuggerEngine::notifyEngineShutdownOk); }
    // The qualified call goes straight to DebuggerEngine and skips any override in the test engine
    // between them.
    void abortDebugger() override { DebuggerEngine::abortDebugger(); }

protected:
    // There is no process to kill, so the request is merely recorded; the test counts these
    // entries to tell the first Abort from the second.
    void killDebuggerProcess() override { calls << QLatin1String("killDebuggerProcess"); }

private:
    // Records the call even when it then stays silent, so a test can wait until the hanging step
    // has really been reached. `answer` is the notification that would complete the step.
    void hangOr(const char *call, void (DebuggerEngine::*answer)())
    {
        calls << QLatin1String(call);
        if (m_hangsIn != QLatin1String(call))
            (this->*answer)();
    }

    QString m_hangsIn;
};

// Answers like SteppingEngine, but the user stops the session right after
// the step given by `quitsAfter` answered, before the next queued step runs.
class QuittingEngine : public SteppingEngine
{
public:
    explicit QuittingEngine(const QString &quitsAfter) : m_quitsAfter(quitsAfter) {}

    // By the time the base version returns, its answer has been handled and the next step is
    // queued. Quitting here thus hits the gap between two steps: after setupEngine the engine is
    // already in InferiorSetupRequested, but setupInferior() has not been called.
    void setupEngine() override { SteppingEngine::setupEngine(); quitIf("setupEngine"); }
    void setupInferior() override { SteppingEngine::setupInferior(); quitIf("setupInferior"); }

private:
    void quitIf(const char *call)
    {
        if (m_quitsAfter == QLatin1String(call))
            quitDebugger();
    }

    // Empty matches no step; the test then stops the session itself.
    QString m_quitsAfter;
};

// Starts like SteppingEngine; the program's and the engine's shut-down are
// answered later from the event loop, as a debugger process answers.
class SlowStoppingEngine : public SteppingEngine
{
public:
    void shutdownInferior() override
    {
        calls << QLatin1String("shutdownInferior");
        // With `this` as context the timer is dropped if the engine is deleted first, so the
        // lambda cannot run on a dead object.
        QTimer::singleShot(0, this, [this] { notifyInferiorShutdownOk(); });
    }
    void shutdownEngine() override
    {
        calls << QLatin1String("shutdownEngine");
        QTimer::singleShot(0, this, [this] { notifyEngineShutdownOk(); });
    }
};

// Runs the event loop until every zero-delay step queued so far has run.
void runQueuedSteps()
{
    // A step may queue its successor, and one pass need not reach a timer that was added during
    // it. Several passes let such chains run out; a chain of more than eight steps could outlast
    // the loop.
    for (int i = 0; i < 8; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

// Qt Test runs the private slots in order and feeds each test from the slot of the same name
// ending in _data, if there is one. init() and cleanup() surround every row, so rows share neither
// settings nor collected messages; the plugin manager and the message handler last for the whole
// run.
class tst_DebuggerEngineStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void transitionTable_data();
    void transitionTable();
    void stateNames();
    void sessionWalksThroughQueuedSteps();
    void startNeedsOneRunControl();
    void setStateReportsUnexpectedTransitions();
    void notificationCornerCases();
    void quitDebuggerByState_data();
    void quitDebuggerByState();
    void engineIllByState_data();
    void engineIllByState();
    void remoteSetup();
    void debuggerProcessFinished();
    void secondAbortEndsAnySession_data();
    void secondAbortEndsAnySession();
    void stopBeforeQueuedStep_data();
    void stopBeforeQueuedStep();
    void secondStopWhileShuttingDown();
    void appChannelsReachRunControl_data();
    void appChannelsReachRunControl();
    void framesUpAndDownStayOnTheStack();
    void inferiorPidNoticedOnce();
    void breakpointSynchronizationTrace();

private:
    // The debug-channel messages of the current test without the lines about state changes, in the
    // order shown.
    QStringList traces() const;

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DebuggerSettings> m_settings;
    // Channel and text of each message seen by the hook. Tests clear it midway to compare just
    // what a later call adds.
    QList<QPair<int, QString>> m_messages;
};

void tst_DebuggerEngineStates::initTestCase()
{
    // Points the standard paths at test locations, so that the user's real configuration is left
    // alone.
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
    // The returned handler is what collectDiagnostics() forwards to, and what cleanupTestCase()
    // puts back.
    s_previousHandler = qInstallMessageHandler(collectDiagnostics);
}

void tst_DebuggerEngineStates::cleanupTestCase()
{
    qInstallMessageHandler(s_previousHandler);
}

void tst_DebuggerEngineStates::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // An INI file in a fresh temporary directory keeps settings from leaking between rows or into
    // the user's own.
    PluginManager::setSettings(new QSettings(m_dir->filePath(QLatin1String("user.ini")),
                                             QSettings::IniFormat));
    m_settings.reset(new DebuggerSettings);
    setDebuggerSettings(m_settings.get());
    m_messages.clear();
    s_diagnostics.clear();
    // The hook captures `this`, so cleanup() has to remove it again. The third argument is
    // ignored.
    setShowMessageHook([this](const QString &message, int channel, int) {
        m_messages.append({channel, message});
    });
}

void tst_DebuggerEngineStates::cleanup()
{
    setShowMessageHook({});
    // The global pointer is cleared before the object behind it is destroyed; the other way round
    // it would dangle for a moment. Likewise the settings are detached before the directory with
    // their file goes.
    setDebuggerSettings(nullptr);
    m_settings.reset();
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

QStringList tst_DebuggerEngineStates::traces() const
{
    QStringList result;
    for (const auto &message : m_messages) {
        // Texts such as "State changed from ..." are left out, while "QUEUE: SETUP ENGINE" stays.
        // A test can thus compare the steps taken without listing each state change between them.
        if (message.first == ChannelDebug && !message.second.startsWith(QLatin1String("State ")))
            result << message.second;
    }
    return result;
}

void tst_DebuggerEngineStates::transitionTable_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("allowed");

    // The numbers are DebuggerState values, for example 0 DebuggerNotReady, 3 EngineSetupOk, 11
    // InferiorRunOk, 14 InferiorStopOk and 22 DebuggerFinished. Written as literals, they also
    // make rows fail when the enumeration is renumbered.
    QTest::newRow("start") << 0 << 1 << true;
    QTest::newRow("not ready cannot finish") << 0 << 22 << false;
    QTest::newRow("setup failed ends") << 2 << 22 << true;
    QTest::newRow("setup ok may shut down") << 3 << 19 << true;
    QTest::newRow("run to unrunnable") << 7 << 9 << true;
    QTest::newRow("run straight to stop") << 7 << 14 << true;
    QTest::newRow("stop ok to itself") << 14 << 14 << true;
    QTest::newRow("running to shutdown ok") << 11 << 18 << true;
    QTest::newRow("running to shutdown failed") << 11 << 17 << false;
    // Unlike InferiorStopOk, the running state may not follow itself. A repeated run notification
    // must therefore leave the state alone, as notificationCornerCases() checks.
    QTest::newRow("running to itself") << 11 << 11 << false;
    QTest::newRow("finished starts again") << 22 << 1 << true;
    QTest::newRow("finished to not ready") << 22 << 0 << false;
}

void tst_DebuggerEngineStates::transitionTable()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, allowed);
    QCOMPARE(isAllowedTransition(DebuggerState(from), DebuggerState(to)), allowed);

    // The table as a whole: 39 planned changes among the 23 states.
    int count = 0;
    // Tries all 23 * 23 = 529 pairs and adds each true as 1. An added or removed transition shows
    // up even if no row names it; swapping one for another leaves the sum at 39, so only the rows
    // can catch that.
    for (int a = 0; a <= DebuggerFinished; ++a) {
        for (int b = 0; b <= DebuggerFinished; ++b)
            count += isAllowedTransition(DebuggerState(a), DebuggerState(b));
    }
    QCOMPARE(count, 39);
    // Asking about known states must not log anything; stateNames() covers the state that does.
    QVERIFY(s_diagnostics.isEmpty());
}

void tst_DebuggerEngineStates::stateNames()
{
    QCOMPARE(stateName(0), "DebuggerNotReady");
    QCOMPARE(stateName(2), "EngineSetupFailed");
    QCOMPARE(stateName(3), "EngineSetupOk");
    QCOMPARE(stateName(22), "DebuggerFinished");
    // 23 is the first value past DebuggerFinished (22) and -1 the first below the range; both must
    // give the fallback text instead of reading outside the names.
    QCOMPARE(stateName(23), "<unknown>");
    QCOMPARE(stateName(-1), "<unknown>");

    // An unknown starting state allows nothing and leaves exactly one debug line, whose state name
    // is again the fallback.
    QVERIFY(!isAllowedTransition(DebuggerState(23), DebuggerNotReady));
    QCOMPARE(s_diagnostics, QStringList("UNKNOWN DEBUGGER STATE: <unknown>"));
}

void tst_DebuggerEngineStates::sessionWalksThroughQueuedSteps()
{
    DebuggerRunParameters rp;
    rp.displayName = QLatin1String("walker");
    auto engine = new SteppingEngine(rp);
    // The run control owns the engine. This pointer turns null when the engine dies, which proves
    // at the end that deleting the run control deletes the engine as well.
    QPointer<SteppingEngine> guard(engine);
    auto runControl = new DebuggerRunControl(nullptr, engine);
    QSignalSpy finished(runControl, &RunControl::finished);

    runControl->start();
    // Nothing but the first state happens before the event loop runs.
    QCOMPARE(engine->state(), EngineSetupRequested);
    QVERIFY(engine->calls.isEmpty());
    // Spins the event loop until the queued steps have run; the engine stops by itself because
    // SteppingEngine answers runEngine() with a stopped program.
    QTRY_COMPARE(engine->state(), InferiorStopOk);
    QCOMPARE(engine->calls, QStringList({"setupEngine", "setupInferior", "runEngine"}));
    QCOMPARE(engine->progress.first(), 200);
    QCOMPARE(engine->progress.last(), 1000);
    // Progress may pause but never go back: equal neighbours pass, a smaller later value fails.
    QVERIFY(std::is_sorted(engine->progress.cbegin(), engine->progress.cend()));

    // "QUEUE: SETUP INFERIOR" belongs in here twice, though the step is called once. The
    // comparison is exact, so any extra or reordered trace message breaks it.
    const QStringList expected = {
        "QUEUE: SETUP ENGINE", "CALL: SETUP ENGINE", "NOTE: ENGINE SETUP OK",
        "QUEUE: SETUP INFERIOR", "QUEUE: SETUP INFERIOR", "CALL: SETUP INFERIOR",
        "NOTE: INFERIOR SETUP OK", "QUEUE: RUN ENGINE", "CALL: RUN ENGINE",
        "NOTE: ENGINE RUN AND INFERIOR STOP OK"};
    QCOMPARE(traces(), expected);
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());

    // Drops the start-up messages, so that the next comparison begins with the quit request.
    m_messages.clear();
    engine->quitDebugger();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(engine->state(), DebuggerFinished);
    QCOMPARE(traces(), QStringList({
        "QUIT DEBUGGER REQUESTED IN STATE 14", "QUEUE: SHUTDOWN INFERIOR",
        "CALL: SHUTDOWN INFERIOR", "INFERIOR SUCCESSFULLY SHUT DOWN", "QUEUE: SHUTDOWN ENGINE",
        "CALL: SHUTDOWN ENGINE", "NOTE: ENGINE SHUTDOWN OK", "QUEUE: FINISH DEBUGGER",
        "NOTE: FINISH DEBUGGER", "HANDLE RUNCONTROL FINISHED"}));
    // Finishing detaches the run control but keeps the engine alive and marked as dying. A regular
    // end is no failure, so the state before failure stays at its initial DebuggerNotReady.
    QVERIFY(!engine->runControl());
    QVERIFY(engine->isDying());
    QCOMPARE(engine->stateBeforeFailure(), DebuggerNotReady);
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());

    delete runControl;
    QVERIFY(guard.isNull());
}

void tst_DebuggerEngineStates::startNeedsOneRunControl()
{
    TestLib::DebuggerTestEngine orphan;
    // Without a run control the start is refused with a soft assert, and the engine goes straight
    // to DebuggerFinished instead of staying half started.
    orphan.startDebugger(nullptr);
    QCOMPARE(orphan.state(), DebuggerFinished);
    QCOMPARE(s_diagnostics.filter(QLatin1String("SOFT ASSERT: \"runControl\"")).size(), 1);

    auto engine = new TestLib::DebuggerTestEngine;
    DebuggerRunControl first(nullptr, engine);
    // Gets an engine of its own, since a run control deletes its engine; sharing one would delete
    // it twice.
    DebuggerRunControl second(nullptr, new TestLib::DebuggerTestEngine);
    first.start();
    QCOMPARE(engine->runControl(), &first);
    engine->startDebugger(&second);
    QCOMPARE(s_diagnostics.filter(QLatin1String("SOFT ASSERT: \"!d->m_runControl\"")).size(), 1);
    // The refused start fails the session of the run control the engine has.
    QCOMPARE(engine->state(), DebuggerFinished);
    QVERIFY(!engine->runControl());
    QVERIFY(!first.isRunning());
}

void tst_DebuggerEngineStates::setStateReportsUnexpectedTransitions()
{
    DebuggerRunParameters rp;
    rp.displayName = QLatin1String("odd");
    TestLib::DebuggerTestEngine engine(rp);
    // Created before the first notification, so that the unexpected change is counted too.
    QSignalSpy changes(&engine, &DebuggerEngine::stateChanged);

    // A notification in the wrong state still moves.
    engine.notifyEngineRunAndInferiorRunOk();
    QCOMPARE(engine.state(), InferiorRunOk);
    QCOMPARE(changes.count(), 1);
    // Comparing with a one-element list also checks that the transition is reported just once. The
    // display name "odd" from the run parameters leads the text and tells which engine is meant.
    QCOMPARE(s_diagnostics.filter(QLatin1String("*** UNEXPECTED STATE TRANSITION: ")),
             QStringList("*** UNEXPECTED STATE TRANSITION: odd State changed from "
                         "DebuggerNotReady(0) to InferiorRunOk(11) [master]"));
    // The one notification is reported twice in different ways: its own precondition fails as a
    // soft assert, and the state change is reported as unexpected. Neither stops the move.
    QCOMPARE(s_diagnostics.filter(QLatin1String("SOFT ASSERT")).size(), 1);
    QVERIFY(s_diagnostics.filter(QLatin1String("SOFT ASSERT")).first()
                .contains(QLatin1String("\"state() == EngineRunRequested\"")));

    s_diagnostics.clear();
    m_messages.clear();
    // The second argument forces the change: the same kind of jump that was reported above now
    // passes without a complaint and is marked BY FORCE in the message.
    engine.setState(EngineSetupOk, true);
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());
    QCOMPARE(m_messages.first(),
             qMakePair(int(ChannelDebug),
                       QString("State changed BY FORCE from InferiorRunOk(11) to "
                               "EngineSetupOk(3) [master]")));

    // A mismatch goes to the error channel with both states as numbers, here 3 for EngineSetupOk
    // where 14 for InferiorStopOk was wanted, together with the given file and line.
    engine.checkState(InferiorStopOk, "here.cpp", 12);
    QCOMPARE(m_messages.last(),
             qMakePair(int(ChannelError),
                       QString("UNEXPECTED STATE: 3  WANTED: 14 IN here.cpp:12")));
}

void tst_DebuggerEngineStates::notificationCornerCases()
{
    TestLib::DebuggerTestEngine engine;

    engine.setState(InferiorRunOk, true);
    m_messages.clear();
    engine.notifyInferiorRunOk();
    QCOMPARE(traces(), QStringList("NOTE: INFERIOR RUN OK - REPEATED."));
    QCOMPARE(m_messages.size(), 1); // no state change, no status text

    // A stop that arrives while dying is forwarded, and the shut-down follows.
    engine.quitDebugger(); // interrupts: InferiorStopRequested
    QCOMPARE(engine.state(), InferiorStopRequested);
    // Forcing the state does not undo the quit request. The engine is running again but still
    // dying, so the next stop comes without an interrupt being pending and has to lead to the
    // shut-down.
    engine.setState(InferiorRunOk, true);
    m_messages.clear();
    engine.notifyInferiorStopOk();
    QCOMPARE(engine.state(), InferiorShutdownRequested);
    QCOMPARE(traces(), QStringList({"NOTE: INFERIOR STOP OK", "NOTE: ... WHILE DYING. ",
                                    "NOTE: ... FORWARDING TO 'STOP OK'. ",
                                    "QUEUE: SHUTDOWN INFERIOR",
                                    "NOTE: ... IGNORING STOP MESSAGE"}));

    // A failed set-up ends without an engine shut-down.
    TestLib::DebuggerTestEngine failing;
    failing.setState(EngineSetupRequested, true);
    // Set up after the forced state, so that the two counted changes are those caused by the
    // failure itself.
    QSignalSpy changes(&failing, &DebuggerEngine::stateChanged);
    failing.notifyEngineSetupFailed();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).value<DebuggerState>(), EngineSetupFailed);
    QCOMPARE(changes.at(1).at(0).value<DebuggerState>(), DebuggerFinished);

    // The program's end resets and shuts the engine down.
    TestLib::DebuggerTestEngine exiting;
    exiting.setState(InferiorRunOk, true);
    exiting.notifyInferiorExited();
    // The state changes at once, but shutdownEngine() is called from the event loop; hence the
    // plain comparison here and the waiting one for the call.
    QCOMPARE(exiting.state(), EngineShutdownRequested);
    QTRY_VERIFY(exiting.calls.contains(QLatin1String("shutdownEngine")));
}

void tst_DebuggerEngineStates::quitDebuggerByState_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // `from` is forced and `to` is the state right after quitDebugger(). Before the program runs,
    // states 3, 4 and 7 skip its shut-down and go to the engine's; a stopped program, state 14, is
    // shut down first.
    QTest::newRow("not ready: program ill") << 0 << int(InferiorShutdownRequested);
    QTest::newRow("setup requested") << 1 << int(DebuggerFinished);
    QTest::newRow("setup ok") << 3 << int(EngineShutdownRequested);
    QTest::newRow("inferior setup") << 4 << int(EngineShutdownRequested);
    QTest::newRow("run requested") << 7 << int(EngineShutdownRequested);
    QTest::newRow("running") << 11 << int(InferiorStopRequested);
    QTest::newRow("stopped") << 14 << int(InferiorShutdownRequested);
    QTest::newRow("stop failed") << 15 << int(InferiorShutdownRequested);
    // Where both numbers are equal, quitting must not move the engine: it has failed to run, is
    // already shutting down or has finished.
    QTest::newRow("run failed: nothing") << 8 << 8;
    QTest::newRow("shutting down: nothing") << 19 << 19;
    QTest::newRow("finished: nothing") << 22 << 22;
}

void tst_DebuggerEngineStates::quitDebuggerByState()
{
    QFETCH(int, from);
    QFETCH(int, to);
    TestLib::DebuggerTestEngine engine;
    engine.setState(DebuggerState(from), true);
    engine.quitDebugger();
    // The event loop has not run since the quit, so this is the immediate reaction and not the
    // result of later queued steps.
    QCOMPARE(int(engine.state()), to);
    // Holds for the rows without a state change too: the wish to finish is recorded even when
    // there is nothing to do.
    QCOMPARE(engine.goalState(), DebuggerFinished);
}

void tst_DebuggerEngineStates::engineIllByState_data()
{
    // An empty `call` means that the calls are not compared for that row.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("call");

    QTest::newRow("running: interrupt") << 11 << int(InferiorStopRequested)
                                        << "interruptInferior";
    QTest::newRow("stop requested: stop failed") << 13 << int(EngineShutdownRequested) << "";
    QTest::newRow("stopped: via shutdown failed") << 14 << int(EngineShutdownRequested) << "";
    QTest::newRow("setup ok") << 3 << int(EngineShutdownRequested) << "";
}

void tst_DebuggerEngineStates::engineIllByState()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, call);
    SteppingEngine engine;
    engine.setState(DebuggerState(from), true);
    s_diagnostics.clear();
    // No event loop runs in this test, so an expected call must come from within the notification
    // itself. That is the case for the interrupt, and as SteppingEngine leaves it unanswered, the
    // state stays at InferiorStopRequested.
    engine.notifyEngineIll();
    QCOMPARE(int(engine.state()), to);
    // The state the trouble began in is kept, even when the engine passes through others on its
    // way to the shut-down.
    QCOMPARE(int(engine.stateBeforeFailure()), from);
    QVERIFY(engine.isDying());
    if (!call.isEmpty())
        QCOMPARE(engine.calls, QStringList(call));
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED STATE TRANSITION")).isEmpty());
}

void tst_DebuggerEngineStates::remoteSetup()
{
    DebuggerRunParameters rp;
    rp.remoteChannel = QLatin1String("host:1234");
    // The placeholder stands here twice, to check that every occurrence is replaced and not just
    // the first.
    rp.processArgs = QLatin1String("-qmljsdebugger=port:%qml_port% %qml_port%");
    TestLib::DebuggerTestEngine engine(rp);
    engine.setState(EngineSetupRequested, true);
    QSignalSpy requested(&engine, &DebuggerEngine::requestRemoteSetup);
    engine.notifyEngineRequestRemoteSetup();
    QCOMPARE(requested.count(), 1);

    RemoteSetupResult result;
    result.success = true;
    result.gdbServerPort = 5555;
    result.qmlServerPort = 7777;
    m_messages.clear();
    // The reported ports replace what was guessed before: "host:1234" becomes "host:5555", and
    // %qml_port% becomes 7777 in the arguments.
    engine.notifyEngineRemoteSetupFinished(result);
    QCOMPARE(traces(),
             QStringList("NOTE: REMOTE SETUP DONE: GDB SERVER PORT: 5555  QML PORT 7777"));
    QCOMPARE(engine.runParameters().remoteChannel, QLatin1String("host:5555"));
    QCOMPARE(engine.runParameters().qmlServerPort, quint16(7777));
    QCOMPARE(engine.runParameters().processArgs,
             QLatin1String("-qmljsdebugger=port:7777 7777"));
    QCOMPARE(engine.state(), EngineSetupRequested); // the engine goes on by itself
    engine.notifyEngineSetupOk();
    QCOMPARE(engine.state(), InferiorSetupRequested);
    QVERIFY(s_diagnostics.filter(QLatin1String("SOFT ASSERT")).isEmpty());

    // A set-up that failed first cancels the request; a late success keeps it so.
    DebuggerRunParameters plain;
    plain.remoteChannel = QLatin1String("pipe");
    TestLib::DebuggerTestEngine late(plain);
    late.setState(EngineSetupRequested, true);
    late.notifyEngineRequestRemoteSetup();
    late.notifyEngineSetupFailed();
    QCOMPARE(late.state(), DebuggerFinished);
    s_diagnostics.clear();
    // `result` still reports success here, but after the cancelled request it must not touch the
    // parameters; the channel stays "pipe".
    late.notifyEngineRemoteSetupFinished(result);
    QCOMPARE(late.runParameters().remoteChannel, QLatin1String("pipe"));
    QVERIFY(s_diagnostics.filter(QLatin1String("SOFT ASSERT")).isEmpty());
    // Cancelled stays: a second request from None would now be unexpected.
    late.setState(EngineSetupRequested, true);
    late.notifyEngineSetupOk(); // expects None or Succeeded
    QCOMPARE(s_diagnostics.filter(QLatin1String("SOFT ASSERT")).size(), 1);
    QVERIFY(s_diagnostics.filter(QLatin1String("remoteSetupState 4")).size() == 1);

    // The ports from before remain in `result`; with success false the trace shows the reason
    // alone.
    result.success = false;
    result.reason = QLatin1String("no server");
    TestLib::DebuggerTestEngine failed(plain);
    failed.setState(EngineSetupRequested, true);
    failed.notifyEngineRequestRemoteSetup();
    m_messages.clear();
    failed.notifyEngineRemoteSetupFinished(result);
    QCOMPARE(traces(), QStringList("NOTE: REMOTE SETUP FAILED: no server"));
}

void tst_DebuggerEngineStates::debuggerProcessFinished()
{
    TestLib::DebuggerTestEngine running;
    running.setState(InferiorRunOk, true);
    // An exit while the program runs ends the session at once, since there is no debugger left to
    // shut down, and is traced as unexpected.
    running.handleDebuggerProcessFinished(0, QProcess::NormalExit, QLatin1String("GDB"));
    QCOMPARE(running.state(), DebuggerFinished);
    QVERIFY(traces().contains(QLatin1String("The GDB process exited somewhat unexpectedly.")));

    TestLib::DebuggerTestEngine stopping;
    stopping.setState(EngineShutdownRequested, true);
    // During the engine's shut-down the exit is what was waited for, so it leads to
    // DebuggerFinished.
    stopping.handleDebuggerProcessFinished(0, QProcess::NormalExit, QLatin1String("GDB"));
    QCOMPARE(stopping.state(), DebuggerFinished);

    TestLib::DebuggerTestEngine stopped;
    stopped.setState(InferiorStopOk, true);
    m_messages.clear();
    // A crash while the program is stopped takes the longer way through the engine's shut-down and
    // tells the user in a message box. Status 1 in the trace is QProcess::CrashExit, 9 the exit
    // code passed in.
    stopped.handleDebuggerProcessFinished(9, QProcess::CrashExit, QLatin1String("GDB"));
    QCOMPARE(traces().first(), QLatin1String("GDB PROCESS FINISHED, status 1, exit code 9"));
    QCOMPARE(stopped.state(), EngineShutdownRequested);
    QMessageBox *box = nullptr;
    // The box is not handed out, so it is looked up among the top-level widgets. A hidden message
    // box does not replace one found earlier.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto candidate = qobject_cast<QMessageBox *>(widget))
            box = candidate->isVisible() ? candidate : box;
    }
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QLatin1String("Unexpected GDB Exit"));
    QCOMPARE(box->text(), QLatin1String("The GDB process terminated."));
    // A modal box run in its own loop would have blocked the handler above until someone closed
    // it.
    QVERIFY(!box->isModal());
    box->close();
}

void tst_DebuggerEngineStates::secondAbortEndsAnySession_data()
{
    // Both the step that stays silent and the entry to wait for in the recorded calls; `stuckIn`
    // is the state the engine then remains in.
    QTest::addColumn<QString>("hangsIn");
    QTest::addColumn<int>("stuckIn");
    QTest::newRow("interrupt") << "interruptInferior" << int(InferiorStopRequested);
    QTest::newRow("kill") << "shutdownInferior" << int(InferiorShutdownRequested);
    QTest::newRow("exit") << "shutdownEngine" << int(EngineShutdownRequested);
}

// Whatever the debugger no longer answers, the first Abort asks for the end
// and waits; the second kills the debugger process and ends the session.
void tst_DebuggerEngineStates::secondAbortEndsAnySession()
{
    QFETCH(QString, hangsIn);
    QFETCH(int, stuckIn);
    auto engine = new HangingEngine(hangsIn);
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    QSignalSpy finished(runControl.get(), &RunControl::finished);
    runControl->start();
    // The row that hangs in the interrupt starts into a running program, the other two into a
    // stopped one.
    QTRY_VERIFY(engine->state() == InferiorStopOk || engine->state() == InferiorRunOk);

    engine->abortDebugger();
    QTRY_COMPARE(int(engine->state()), stuckIn);
    QTRY_VERIFY(engine->calls.contains(hangsIn));
    // Gives a late answer or a queued step one more chance to run; state, signal count and calls
    // must still be those of a session that waits.
    QCoreApplication::processEvents();
    QCOMPARE(int(engine->state()), stuckIn);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!engine->calls.contains(QLatin1String("killDebuggerProcess")));

    engine->abortDebugger();
    // Compared without waiting: the process has to be killed within the second Abort itself, while
    // the end of the session may follow through the event loop.
    QCOMPARE(engine->calls.count(QLatin1String("killDebuggerProcess")), 1);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(engine->state(), DebuggerFinished);
    QVERIFY(traces().contains(QLatin1String("ABORTING DEBUGGER. SECOND TIME.")));
    // Nothing the engine was still waiting for runs after the end.
    QCOMPARE(engine->calls.count(hangsIn), 1);
    QVERIFY(s_diagnostics.filter(QLatin1String("SOFT ASSERT: \"state()")).isEmpty());
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());
}

void tst_DebuggerEngineStates::stopBeforeQueuedStep_data()
{
    QTest::addColumn<QString>("quitsAfter"); // empty: at once after the start
    QTest::addColumn<QStringList>("calls");

    // Stopped before anything was set up, the engine has nothing to shut down, so even
    // shutdownEngine() must not be called. In the other rows the engine is set up but the program
    // was never run, so shutdownInferior() is missing.
    QTest::newRow("before engine set-up") << QString() << QStringList();
    QTest::newRow("before program set-up") << "setupEngine"
                                           << QStringList({"setupEngine", "shutdownEngine"});
    QTest::newRow("before run") << "setupInferior"
                                << QStringList({"setupEngine", "setupInferior", "shutdownEngine"});
}

// A Stop that comes before the next queued step: that step must not set up
// or run anything for a session that is already ending.
void tst_DebuggerEngineStates::stopBeforeQueuedStep()
{
    QFETCH(QString, quitsAfter);
    QFETCH(QStringList, calls);
    auto engine = new QuittingEngine(quitsAfter);
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    QSignalSpy finished(runControl.get(), &RunControl::finished);
    runControl->start();
    // start() has only queued the engine's set-up, so quitting here comes before the first step.
    // In the other rows QuittingEngine quits from inside the step.
    if (quitsAfter.isEmpty())
        engine->quitDebugger();
    QTRY_COMPARE(engine->state(), DebuggerFinished);
    // The engine may reach its end while a timer for the skipped step is still pending. Letting it
    // fire now shows that it neither calls the back end nor finishes the session again.
    runQueuedSteps();
    QCOMPARE(engine->calls, calls);
    QCOMPARE(engine->state(), DebuggerFinished);
    QCOMPARE(finished.count(), 1);
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());
}

// Stop pressed again while the first one is on its way: the program and the
// engine are shut down once, and the session ends once.
void tst_DebuggerEngineStates::secondStopWhileShuttingDown()
{
    auto engine = new SlowStoppingEngine;
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    QSignalSpy finished(runControl.get(), &RunControl::finished);
    runControl->start();
    QTRY_COMPARE(engine->state(), InferiorStopOk);

    // No event loop runs between the two calls, so the second stop surely meets a shut-down that
    // has not been answered yet.
    runControl->stop();
    runControl->stop();
    QTRY_COMPARE(engine->state(), DebuggerFinished);
    runQueuedSteps();
    QCOMPARE(engine->calls, QStringList({"setupEngine", "setupInferior", "runEngine",
                                         "shutdownInferior", "shutdownEngine"}));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(engine->state(), DebuggerFinished);
    QVERIFY(s_diagnostics.filter(QLatin1String("UNEXPECTED")).isEmpty());
    QVERIFY(s_diagnostics.filter(QLatin1String("SOFT ASSERT: \"state()")).isEmpty());
}

void tst_DebuggerEngineStates::appChannelsReachRunControl_data()
{
    QTest::addColumn<int>("channel");
    // The format expected at the run control as a number; the real formats are not negative, so -1
    // is free to mean that nothing is passed on.
    QTest::addColumn<int>("format"); // -1: the log window only

    QTest::newRow("debug trace") << int(ChannelDebug) << -1;
    QTest::newRow("status bar") << int(ChannelStatusBar) << -1;
    QTest::newRow("program output") << int(ChannelAppOutput) << int(Utils::StandardOutputInline);
    QTest::newRow("program errors") << int(ChannelAppError) << int(Utils::StandardErrorInline);
    QTest::newRow("program debug") << int(ChannelAppDebug) << int(Utils::DebugMessage);
}

void tst_DebuggerEngineStates::appChannelsReachRunControl()
{
    QFETCH(int, channel);
    QFETCH(int, format);
    // The rows carry these formats as plain numbers, so their values are fixed here as well.
    QCOMPARE(int(Utils::StandardOutputInline), 5);
    QCOMPARE(int(Utils::StandardErrorInline), 6);
    QCOMPARE(int(Utils::DebugMessage), 2);

    // Without a run control the text is kept and the missing receiver noted.
    TestLib::DebuggerTestEngine alone;
    alone.showMessage(QLatin1String("lonely"), channel);
    QCOMPARE(m_messages.last(), qMakePair(channel, QString("lonely")));
    // The warning is expected for every channel, also for those that would not be passed on to a
    // run control.
    QCOMPARE(s_diagnostics.last(), QLatin1String("Warning: lonely (no active run control)"));

    auto engine = new SteppingEngine;
    DebuggerRunControl runControl(nullptr, engine);
    runControl.start();
    // appendMessage is overloaded, so the three-argument signal has to be picked by type. The spy
    // is created after the start and sees none of the start's own output.
    QSignalSpy output(&runControl, QOverload<ProjectExplorer::RunControl *, const QString &,
                                             Utils::OutputFormat>::of(&RunControl::appendMessage));
    engine->showMessage(QLatin1String("hello"), channel);
    QCOMPARE(m_messages.last(), qMakePair(channel, QString("hello")));
    if (format < 0) {
        QCOMPARE(output.count(), 0);
    } else {
        // Exactly one signal, whose second and third arguments are the unchanged text and the
        // format that belongs to the channel.
        QCOMPARE(output.count(), 1);
        QCOMPARE(output.at(0).at(1).toString(), QLatin1String("hello"));
        QCOMPARE(int(output.at(0).at(2).value<Utils::OutputFormat>()), format);
    }
}

void tst_DebuggerEngineStates::framesUpAndDownStayOnTheStack()
{
    SteppingEngine engine;
    StackFrames frames;
    // Three frames, levels 0 to 2; a caller has the higher index, so 2 is the outermost frame.
    for (int i = 0; i < 3; ++i) {
        StackFrame frame;
        frame.level = QByteArray::number(i);
        frames << frame;
    }
    engine.stackHandler()->setFrames(frames);

    // The test engine only records these; the base moves.
    engine.stackHandler()->setCurrentIndex(2);
    // From the outermost frame the caller would be index 3; the request is held at 2. In the same
    // way the called frame of index 0 stays 0.
    engine.DebuggerEngine::selectCallerFrame();
    engine.stackHandler()->setCurrentIndex(0);
    engine.DebuggerEngine::selectCalledFrame();
    engine.stackHandler()->setCurrentIndex(1);
    engine.DebuggerEngine::selectCallerFrame();
    // Still counted from index 1, as activateFrame() only recorded the 2 before and did not select
    // it; hence 0 and not 1.
    engine.DebuggerEngine::selectCalledFrame();
    QCOMPARE(engine.frames, QList<int>({2, 0, 2, 0}));

    // Without frames there is none to move to.
    engine.frames.clear();
    engine.stackHandler()->removeAll();
    // An empty stack must not lead to a request for index 0 or -1: activateFrame() is not called
    // at all.
    engine.DebuggerEngine::selectCallerFrame();
    engine.DebuggerEngine::selectCalledFrame();
    QCOMPARE(engine.frames, QList<int>());
}

void tst_DebuggerEngineStates::inferiorPidNoticedOnce()
{
    TestLib::DebuggerTestEngine engine;
    engine.notifyInferiorPid(4711);
    // The same pid again is no news, so the trace below holds one line and not two.
    engine.notifyInferiorPid(4711);
    QCOMPARE(engine.inferiorPid(), qint64(4711));
    QCOMPARE(traces(), QStringList("Taking notice of pid 4711"));

    // Zero is stored like any other value but not announced, so the number of traces stays at one.
    engine.notifyInferiorPid(0);
    QCOMPARE(engine.inferiorPid(), qint64(0));
    QCOMPARE(traces().size(), 1);
}

void tst_DebuggerEngineStates::breakpointSynchronizationTrace()
{
    class NoSync : public TestLib::DebuggerTestEngine
    {
    public:
        // Refusing here makes the attempt end after its two trace lines, without any breakpoint
        // being handled.
        bool canSyncBreakpoints() const override { return false; }
    };
    NoSync engine;
    // The qualified call runs the engine core's own version, whatever the test engine may do in
    // its place.
    engine.DebuggerEngine::attemptBreakpointSynchronization();
    QCOMPARE(traces(), QStringList({"ATTEMPT BREAKPOINT SYNCHRONIZATION",
                                    "BREAKPOINT SYNCHRONIZATION NOT POSSIBLE IN CURRENT STATE"}));
}

// Supplies main() with the application object the tests need: the timers and event loops run on
// it, and the message box in debuggerProcessFinished() requires a widget application.
QTEST_MAIN(tst_DebuggerEngineStates)

#include "tst_debuggerenginestates.moc"
