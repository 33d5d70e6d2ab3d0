/*
 * Runs whole debugging sessions through DebuggerRunControl with a scripted engine in place of a
 * real debugger. SessionEngine answers each request at once, so a typical test calls start(),
 * waits for InferiorStopOk, ends the session and then checks signals, output and engine state.
 * init() replaces the stop question and the message box with lambdas that record their texts in
 * m_questions and m_boxes and reply from m_answer and m_boxKeepsShowing. cleanup() takes them out
 * again and clears the breakpoints, which sit in a handler shared by all tests.
 */
#include <debugger/breakhandler.h>
#include <debugger/breakpoint.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>

#include <testlib/deviceenvironment.h>
#include <testlib/insidevortane.h>
#include <testlib/runcontroloutput.h>

#include <utils/macroexpander.h>

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// Walks through a whole session on its own: each step reports success at
// once, the program stops after the run and shuts down when asked.
class SessionEngine : public DebuggerEngine
{
public:
    explicit SessionEngine(const DebuggerRunParameters &parameters) : DebuggerEngine(parameters) {}

    // Notes startDebugger() and setupEngine() in the order they come; the later steps leave no
    // entry.
    QStringList calls;
    // Must be set before the run control starts, since startDebugger() reads it.
    bool failAtOnce = false;
    // Holds breakpoint ids as text. While it is empty the engine accepts every breakpoint.
    QStringList refusedIds;

    bool hasCapability(unsigned) const override { return false; }
    bool acceptsBreakpoint(Breakpoint breakpoint) const override
    { return !refusedIds.contains(breakpoint.id().toString()); }

    // The base class goes first, so the failure comes from an engine that has already been started
    // with its run control. It is reported before this function returns, while the caller is still
    // inside start().
    void startDebugger(DebuggerRunControl *runControl) override
    {
        calls << "startDebugger";
        DebuggerEngine::startDebugger(runControl);
        if (failAtOnce)
            notifyEngineSetupFailed();
    }
    // Each of these steps must report back, or the session would wait at that point. Setup of the
    // engine leads to setup of the program and then to the run; on a stop, shutdown of the program
    // leads to shutdown of the engine.
    void setupEngine() override { calls << "setupEngine"; notifyEngineSetupOk(); }
    void setupInferior() override { notifyInferiorSetupOk(); }
    // Reports the start and the first stop in one call, so the session comes to rest in
    // InferiorStopOk, the state the tests wait for before they act.
    void runEngine() override { notifyEngineRunAndInferiorStopOk(); }
    void shutdownInferior() override { notifyInferiorShutdownOk(); }
    void shutdownEngine() override { notifyEngineShutdownOk(); }
};

// Fills just what the start checks look at and leaves the rest at its default. The start mode is
// an int so that a data column can be passed straight in.
DebuggerRunParameters parameters(int startMode, const QString &executable,
                                 const QString &interpreter = QString())
{
    DebuggerRunParameters rp;
    rp.startMode = startMode;
    rp.executable = executable;
    rp.interpreter = interpreter;
    rp.displayName = QLatin1String("session");
    return rp;
}

} // namespace

class tst_DebuggerRunControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runParametersDefaultsAndCopies();
    void debuggedExecutableFollowsEngine();

    void startChecks_data();
    void startChecks();
    void sessionEndsThroughEngine_data();
    void sessionEndsThroughEngine();
    void synchronousFailure();
    void refusedBreakpointsWarnOnce();
    void promptToStop_data();
    void promptToStop();
    void destructionDeletesEngine();

private:
    // One entry per question: title, text, and then flag or none for whether a pointer to the
    // prompt setting came with it.
    QStringList m_questions;
    QStringList m_boxes;
    bool m_answer = true;
    // What the replaced message box returns; false stands for a user who cleared the check box.
    bool m_boxKeepsShowing = true;
};

// The recorders and replies are members and keep their values from one data row to the next, so
// they are reset here before each run.
void tst_DebuggerRunControl::init()
{
    // QSignalSpy stores the argument of stateChanged as a QVariant, which needs the type to be
    // registered before the spy is made.
    qRegisterMetaType<DebuggerState>();
    m_questions.clear();
    m_boxes.clear();
    m_answer = true;
    m_boxKeepsShowing = true;
    // The hook belongs to the class, not to one run control, so it serves whichever instance a
    // test creates. It captures this and must not outlive the test object; cleanup() removes it.
    DebuggerRunControl::setStopQuestion([this](const QString &title, const QString &text,
                                               bool *optionalPrompt) {
        // Only the presence of the pointer is recorded, not the value it points to.
        m_questions << title + QLatin1Char('|') + text
                           + (optionalPrompt ? QLatin1String("|flag") : QLatin1String("|none"));
        return m_answer;
    });
    DebuggerRunControl::setCheckableInformation([this](const QString &title, const QString &text,
                                                       const QString &checkBoxText, bool checked) {
        m_boxes << title + QLatin1Char('|') + text + QLatin1Char('|') + checkBoxText
                       + (checked ? QLatin1String("|checked") : QLatin1String("|unchecked"));
        return m_boxKeepsShowing;
    });
}

// Runs after a failed test as well, so neither the hooks nor leftover breakpoints reach the next
// row. A leftover breakpoint could change the boxes a later test counts.
void tst_DebuggerRunControl::cleanup()
{
    DebuggerRunControl::setStopQuestion({});
    DebuggerRunControl::setCheckableInformation({});
    if (BreakHandler *handler = breakHandler())
        handler->clear();
}

void tst_DebuggerRunControl::runParametersDefaultsAndCopies()
{
    const DebuggerRunParameters fresh;
    // QCOMPARE wants the same type on both sides, hence the casts here and below: the record keeps
    // its enumerations as plain ints.
    QCOMPARE(fresh.attachPID, qint64(-1));
    QCOMPARE(fresh.startMode, int(NoStartMode));
    QCOMPARE(fresh.closeMode, int(CloseKill));
    QCOMPARE(fresh.masterEngineType, int(NoEngineType));
    QCOMPARE(fresh.cppEngineType, int(NoEngineType));
    QCOMPARE(fresh.languages, int(NoLanguage));
    QVERIFY(!fresh.toolChainAbi.isValid());
    QCOMPARE(fresh.toolChainAbi.wordWidth(), 0u);
    QVERIFY(fresh.device.isNull());

    // A copy shares the device; dropping the copy leaves it to the original.
    QPointer<QObject> alive;
    DebuggerRunParameters original;
    {
        // The inner scope drops the local pointer, so from its end on the record alone keeps the
        // device alive.
        auto device = IDevice::Ptr(new TestLib::TestDevice(QLatin1String("board")));
        original.device = device;
    }
    original.environment.set(QLatin1String("KEY"), QLatin1String("value"));
    original.sourcePathMap.insert(QLatin1String("/build"), QLatin1String("/home/src"));
    {
        // Covers the copy constructor, and the assignment operator further down. Three records
        // share the device inside this block and one after it, which must still find it alive.
        DebuggerRunParameters copy = original;
        QCOMPARE(copy.device.data(), original.device.data());
        QCOMPARE(copy.environment.value(QLatin1String("KEY")), QLatin1String("value"));
        QCOMPARE(copy.sourcePathMap, original.sourcePathMap);
        DebuggerRunParameters assigned;
        assigned = copy;
        QCOMPARE(assigned.device.data(), original.device.data());
    }
    QVERIFY(original.device);
    QCOMPARE(original.device->displayName(), QLatin1String("board"));
}

// The variables belong to the global expander and follow the engine registered last.
void tst_DebuggerRunControl::debuggedExecutableFollowsEngine()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    const QString filePath = QLatin1String("%{DebuggedExecutable:FilePath}");
    const QString fileName = QLatin1String("%{DebuggedExecutable:FileName}");

    auto first = std::make_unique<SessionEngine>(parameters(StartProjectProgram, "/opt/a/first"));
    registerDebuggedExecutableVariables(first.get());
    QCOMPARE(expander->expand(filePath), QLatin1String("/opt/a/first"));

    auto second = std::make_unique<SessionEngine>(parameters(StartProjectProgram, "/opt/b/second"));
    registerDebuggedExecutableVariables(second.get());
    QCOMPARE(expander->expand(fileName), QLatin1String("second"));
    // Deleting the older engine must not empty the variables, since the second engine has taken
    // them over.
    first.reset();
    QCOMPARE(expander->expand(filePath), QLatin1String("/opt/b/second"));

    // Gone engine: every variable is empty rather than stale.
    second.reset();
    QCOMPARE(expander->expand(filePath), QString());
    QCOMPARE(expander->expand(QLatin1String("%{DebuggedExecutable:Path}")), QString());
}

// Only a project start with neither executable nor interpreter is refused; attaching needs no
// executable. The words before the colon in the output give the kind of message.
void tst_DebuggerRunControl::startChecks_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<bool>("engineStarted");
    QTest::addColumn<QStringList>("output");

    const QStringList starts = {QLatin1String("normal: Debugging starts\n")};
    // A refused start still prints the closing line, so the output ends as it does after a real
    // session.
    QTest::newRow("project-no-executable")
        << int(StartProjectProgram) << QString() << QString() << false
        << QStringList({QLatin1String("error: No executable specified.\n"),
                        QLatin1String("normal: Debugging has finished\n")});
    QTest::newRow("project-script-only")
        << int(StartProjectProgram) << QString() << QString("/usr/bin/python3") << true << starts;
    QTest::newRow("project-executable")
        << int(StartProjectProgram) << QString("/bin/true") << QString() << true << starts;
    QTest::newRow("attach-no-executable")
        << int(AttachExternal) << QString() << QString() << true << starts;
}

void tst_DebuggerRunControl::startChecks()
{
    QFETCH(int, startMode);
    QFETCH(QString, executable);
    QFETCH(QString, interpreter);
    QFETCH(bool, engineStarted);
    QFETCH(QStringList, output);

    // A refused breakpoint shows which starts look at breakpoints at all.
    BreakHandler *handler = breakHandler();
    QVERIFY(handler);
    BreakpointParameters bp(BreakpointByFileAndLine);
    bp.fileName = QLatin1String("/src/main.cpp");
    bp.lineNumber = 3;
    handler->appendBreakpoint(bp);

    // The run control takes the engine over and deletes it in its destructor, so the raw pointer
    // is good only while runControl exists.
    auto engine = new SessionEngine(parameters(startMode, executable, interpreter));
    // The id can be read only after the breakpoint has been added, as it comes from the handler's
    // list.
    engine->refusedIds = QStringList({handler->allBreakpoints().first().id().toString()});
    DebuggerRunControl runControl(nullptr, engine);
    // The log and both spies must be connected before start(): a refused start has emitted
    // everything by the time that call returns.
    TestLib::RunControlOutput log(&runControl);
    QSignalSpy started(&runControl, &RunControl::started);
    QSignalSpy finished(&runControl, &RunControl::finished);

    runControl.start();

    // No waiting here: started() and the first output come from within start(), and a refused
    // start emits started() as well.
    QCOMPARE(started.count(), 1);
    QCOMPARE(log.lines, output);
    // On refusal the engine must be left alone: no startDebugger(), still DebuggerNotReady, and no
    // box, so breakpoints were not looked at either.
    if (!engineStarted) {
        QCOMPARE(finished.count(), 1);
        QVERIFY(!runControl.isRunning());
        QVERIFY(!engine->calls.contains(QLatin1String("startDebugger")));
        QCOMPARE(engine->state(), DebuggerNotReady);
        QVERIFY(m_boxes.isEmpty());
        return;
    }
    QVERIFY(runControl.isRunning());
    QCOMPARE(engine->calls.first(), QLatin1String("startDebugger"));
    // The breakpoint is refused in every row, yet the box comes up only for a project start;
    // attaching passes it over.
    QCOMPARE(m_boxes.size(), startMode == StartProjectProgram ? 1 : 0);
    QTRY_COMPARE(engine->state(), InferiorStopOk);
    // stop() only begins the shutdown, which the engine completes later. Waiting for finished()
    // also makes sure that the run control is not destroyed in the middle of a session.
    QCOMPARE(runControl.stop(), RunControl::StopPending);
    QTRY_COMPARE(finished.count(), 1);
}

void tst_DebuggerRunControl::sessionEndsThroughEngine_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::newRow("stop") << false;
    QTest::newRow("inferior-exited") << true;
}

// Stopping by hand and the program exiting by itself must leave the same traces: one finished(),
// the same two lines, and the engine in DebuggerFinished.
void tst_DebuggerRunControl::sessionEndsThroughEngine()
{
    QFETCH(bool, byExit);

    auto engine = new SessionEngine(parameters(StartProjectProgram, "/bin/true"));
    DebuggerRunControl runControl(nullptr, engine);
    QCOMPARE(runControl.displayName(), QLatin1String("session"));
    TestLib::RunControlOutput log(&runControl);
    QSignalSpy finished(&runControl, &RunControl::finished);
    QSignalSpy states(&runControl, &DebuggerRunControl::stateChanged);

    runControl.start();
    QTRY_COMPARE(engine->state(), InferiorStopOk);
    QVERIFY(runControl.isRunning());
    // The first recorded change is the first step of the engine, so the run control passes states
    // on from the very start.
    QCOMPARE(states.first().first().value<DebuggerState>(), EngineSetupRequested);

    if (byExit) {
        runControl.notifyInferiorExited();
    } else {
        QCOMPARE(runControl.stop(), RunControl::StopPending);
    }
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(engine->state(), DebuggerFinished);
    QVERIFY(!runControl.isRunning());
    QCOMPARE(states.last().first().value<DebuggerState>(), DebuggerFinished);
    QCOMPARE(log.lines, QStringList({QLatin1String("normal: Debugging starts\n"),
                                     QLatin1String("normal: Debugging has finished\n")}));
    // The engine still exists here, as the run control owns it, but it has let go of its run
    // control once the session is over.
    QVERIFY(!engine->runControl());
}

// Covers an engine that fails while start() is still on the stack, so the run control has to
// notice that the session ended before start() has returned.
void tst_DebuggerRunControl::synchronousFailure()
{
    auto engine = new SessionEngine(parameters(StartProjectProgram, "/bin/true"));
    engine->failAtOnce = true;
    DebuggerRunControl runControl(nullptr, engine);
    TestLib::RunControlOutput log(&runControl);
    QSignalSpy finished(&runControl, &RunControl::finished);

    runControl.start();

    // The failure line stands where "Debugging starts" would otherwise be; that line must not
    // appear for a session that is already over.
    QCOMPARE(log.lines, QStringList({QLatin1String("normal: Debugging has failed\n"),
                                     QLatin1String("normal: Debugging has finished\n")}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!runControl.isRunning());
    QVERIFY(!engine->runControl());
    // The engine winds down through the event loop after the run control has finished. Counting
    // finished() again afterwards proves that this late end does not emit it a second time.
    QTRY_COMPARE(engine->state(), DebuggerFinished);
    QCOMPARE(finished.count(), 1);
}

// The cleared check box stays in force as long as the program runs. QTest runs test functions in
// the order they are declared, so startChecks(), which expects a box, has to stay ahead of this
// one.
void tst_DebuggerRunControl::refusedBreakpointsWarnOnce()
{
    BreakHandler *handler = breakHandler();
    QVERIFY(handler);
    for (int line = 1; line <= 4; ++line) {
        BreakpointParameters bp(BreakpointByFileAndLine);
        bp.fileName = QLatin1String("/src/main.cpp");
        bp.lineNumber = line;
        bp.enabled = line != 3;
        handler->appendBreakpoint(bp);
    }
    const Breakpoints all = handler->allBreakpoints();
    QCOMPARE(all.size(), 4);
    // Ids are taken from the handler instead of being written out, so the test does not depend on
    // where its numbering starts.
    const QString id1 = all.at(0).id().toString();
    const QString id3 = all.at(2).id().toString();
    const QString id4 = all.at(3).id().toString();

    const QString warning = QLatin1String(
        "Some breakpoints cannot be handled by the debugger languages currently active, and will "
        "be ignored.\nAffected are breakpoints %1, %2").arg(id1, id4);
    // Built in the form the lambda in init() records: title, text, check box text and initial
    // state, parted by bars.
    const QString box = QLatin1String("Debugger|") + warning
                        + QLatin1String("|&Show this message again.|checked");

    // The third one is refused too, but disabled: it is never named.
    auto startOnce = [&] {
        // The macros inside the lambda return from the lambda only. Its last wait is needed
        // because the run control is local and would otherwise be destroyed while its session is
        // still running.
        auto engine = new SessionEngine(parameters(StartProjectProgram, "/bin/true"));
        engine->refusedIds = QStringList({id1, id3, id4});
        DebuggerRunControl runControl(nullptr, engine);
        runControl.start();
        QTRY_COMPARE(engine->state(), InferiorStopOk);
        runControl.stop();
        QTRY_VERIFY(!runControl.isRunning());
    };

    startOnce();
    QCOMPARE(m_boxes, QStringList({box}));
    // The log gets the warning on every start, box or not.
    LogWindow *log = dd->m_logWindow;
    QVERIFY(log);
    // Takes what follows the line break, the sentence that names the breakpoints; with ids 1 and 4
    // it would be "Affected are breakpoints 1, 4".
    const QString logged = warning.section(QLatin1Char('\n'), 1);
    QTRY_VERIFY(log->outputContents().contains(logged));
    // Other text in the log may match already, so the count before this test is kept. The 1 taken
    // off is the first start's own entry: a count of 1 now gives 0, and four starts end at 4.
    const int loggedBefore = log->outputContents().count(logged) - 1;
    startOnce();
    QCOMPARE(m_boxes.size(), 2);

    // Cleared check box: silent until the program ends.
    m_boxKeepsShowing = false;
    // This third start still shows the box, whose reply is now false; the fourth start stays
    // silent. Hence three boxes against four log entries.
    startOnce();
    QCOMPARE(m_boxes.size(), 3);
    startOnce();
    QCOMPARE(m_boxes.size(), 3);
    QTRY_COMPARE(log->outputContents().count(logged) - loggedBefore, 4);
}

void tst_DebuggerRunControl::promptToStop_data()
{
    QTest::addColumn<int>("prompt"); // -1 no flag, 0 flag off, 1 flag on
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("result");

    // The user's answer is false here while the result is true, which proves that with the flag
    // off nobody is asked and the stop goes ahead.
    QTest::newRow("flag-off") << 0 << false << false << true;
    QTest::newRow("no-flag-stop") << -1 << true << true << true;
    QTest::newRow("no-flag-cancel") << -1 << false << true << false;
    QTest::newRow("flag-on-cancel") << 1 << false << true << false;
}

void tst_DebuggerRunControl::promptToStop()
{
    QFETCH(int, prompt);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, result);

    auto engine = new SessionEngine(parameters(StartProjectProgram, "/bin/true"));
    DebuggerRunControl runControl(nullptr, engine);
    runControl.start();
    QTRY_COMPARE(engine->state(), InferiorStopOk);
    // Ends the session however the function is left, by the early return or by a failed check. It
    // is declared after runControl and so runs before the run control is destroyed.
    auto stop = qScopeGuard([&] {
        runControl.stop();
        QTRY_VERIFY(!runControl.isRunning());
    });

    m_answer = answer;
    // The flag must be a variable because its address is passed on; for -1 the pointer is null
    // instead.
    bool flag = prompt == 1;
    QCOMPARE(runControl.promptToStop(prompt < 0 ? nullptr : &flag), result);
    if (!asked) {
        QVERIFY(m_questions.isEmpty());
        return;
    }
    QCOMPARE(m_questions,
             QStringList(QLatin1String(
                             "Close Debugging Session|A debugging session is still in progress. "
                             "Terminating the session in the current state can leave the target "
                             "in an inconsistent state. Would you still like to terminate it?|")
                         + (prompt < 0 ? QLatin1String("none") : QLatin1String("flag"))));
}

// The engine here is never started, so ownership has to hold for a run control that is thrown away
// unused. QPointer turns null when the engine is deleted.
void tst_DebuggerRunControl::destructionDeletesEngine()
{
    auto engine = new SessionEngine(parameters(StartProjectProgram, "/bin/true"));
    QPointer<DebuggerEngine> guard(engine);
    auto runControl = std::make_unique<DebuggerRunControl>(nullptr, engine);
    QCOMPARE(runControl->engine(), engine);
    runControl.reset();
    QVERIFY(guard.isNull());
}

int main(int argc, char **argv)
{
    // The object lives in main() for the whole run, which the lambdas set in init() need since
    // they hold a pointer to it.
    tst_DebuggerRunControl test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerruncontrol.moc"
