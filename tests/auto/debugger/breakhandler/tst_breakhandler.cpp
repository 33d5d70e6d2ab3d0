// The breakpoint model and the breakpoints' state machine: on their own with a
// recording engine, and inside the program with a real gdb claiming,
// inserting and deleting them.
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>

#include <testlib/debuggertestengine.h>
#include <testlib/gdbtestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <projectexplorer/sessionmanager.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Fields not set here keep their defaults, so a test that copies the result and changes one field
// has exactly one difference.
BreakpointParameters fileAndLine(const QString &file, int line)
{
    BreakpointParameters p(BreakpointByFileAndLine);
    p.fileName = file;
    p.lineNumber = line;
    return p;
}

BreakpointParameters byAddress(quint64 address)
{
    BreakpointParameters p(BreakpointByAddress);
    p.address = address;
    return p;
}

// Appended breakpoints go to the end, so this is the newest one. For an empty model the index is
// -1, and value() then gives an empty handle instead of reading out of range.
Breakpoint last(const BreakHandler &handler)
{
    return handler.allBreakpoints().value(handler.allBreakpoints().size() - 1);
}

// Brings a fresh breakpoint of an engine into a state the way engines do.
void driveTo(const Breakpoint &bp, DebuggerEngine *engine, BreakpointState target)
{
    // The claim itself moves a new breakpoint to "insert requested". It needs one without an
    // engine, as a second claim is refused.
    bp.setEngine(engine);
    if (target == BreakpointInsertRequested)
        return;
    bp.notifyBreakpointInsertProceeding();
    if (target == BreakpointInsertProceeding)
        return;
    // Dead is reached through a failed insertion, so the breakpoint still belongs to the engine.
    if (target == BreakpointDead) {
        bp.notifyBreakpointInsertFailed();
        return;
    }
    bp.notifyBreakpointInsertOk();
    if (target == BreakpointInserted)
        return;
    // Both removal states start from an inserted breakpoint. The removal schedules a sync, which
    // callers wait out before they check anything.
    if (target == BreakpointRemoveRequested || target == BreakpointRemoveProceeding) {
        bp.removeBreakpoint();
        if (target == BreakpointRemoveProceeding)
            bp.notifyBreakpointRemoveProceeding();
        return;
    }
    // Flipping the flag is a change that needs the engine, whatever the flag was. BreakpointNew is
    // no valid target, as it would end up here too; removal() skips the call for it.
    bp.setEnabled(!bp.isEnabled());
    if (target == BreakpointChangeProceeding)
        bp.notifyBreakpointChangeProceeding();
}

// The plugin's synchronisation, as the program installs it.
void restorePluginHook()
{
    // The hook is static and so outlives a test. One that captures a local counter has to be
    // replaced before the counter goes out of scope.
    BreakHandler::setSynchronizeHook([] { synchronizeBreakpoints(); });
}

// Keeps the debug channel and the breakpoint commands of a real session.
class TracingGdbEngine : public TestLib::GdbTestEngine
{
public:
    using GdbTestEngine::GdbTestEngine;

    // In order of arrival, so positions in the list show what happened first.
    QStringList traces;

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        // The base declares this method const, so the list can be extended only through a cast.
        if (channel == ChannelDebug || channel == ChannelOutput)
            const_cast<TracingGdbEngine *>(this)->traces << message;
        // Passed on for every channel, so the base engine still sees the whole traffic.
        GdbTestEngine::showMessage(message, channel, timeout);
    }
};

} // namespace

Q_DECLARE_METATYPE(Debugger::Internal::BreakpointState)
Q_DECLARE_METATYPE(Debugger::Internal::BreakpointParameters)

class tst_BreakHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void transitionTable();
    void notificationsOutOfOrder();
    void claiming();
    void removal_data();
    void removal();
    void changesKeepRemoval_data();
    void changesKeepRemoval();
    void placeChangesReachEngine_data();
    void placeChangesReachEngine();
    void engineEndReleasesOrDeletes();
    void subLocations();
    void hitMessages();
    void commandArguments();

    void appendsShareOneSync();
    void invalidAndDuplicateAdds();
    void session_data();
    void session();
    void sessionRoundTrip();
    void sessionKeepsConditionBytes_data();
    void sessionKeepsConditionBytes();
    void cells();
    void adoptsUnmatchedReport();
    void noEngineNumberFindsNothing();
    void idsSkipZeroAndIdsInUse();
    void markerHelpersRecreateAndDelete();
    void dragLeavesArmedBreakpointToEngine_data();
    void dragLeavesArmedBreakpointToEngine();

    void gdbInsertsAndDeletes();
    void gdbOverloadedFunction();

private:
    // A real gdb session on the fixture, stopped at main, that handles the
    // global model's breakpoints.
    TracingGdbEngine *startAtMain(std::unique_ptr<DebuggerRunControl> *runControl);
    void endSession(std::unique_ptr<DebuggerRunControl> *runControl, TracingGdbEngine *engine);

    QString m_gdb;
};

void tst_BreakHandler::initTestCase()
{
    QVERIFY(breakHandler());
    // Empty if there is no gdb. The tests that need one check this themselves, and the others run
    // without it.
    m_gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
}

void tst_BreakHandler::transitionTable()
{
    // Row n lists the states that may follow state n. Row 5, inserted, allows 3, change requested,
    // and 6, remove requested. The empty row 8 makes dead final.
    const QList<QList<int>> allowed = {
        {1, 8}, {2}, {3, 5, 6, 8}, {4}, {5, 8}, {3, 6}, {7}, {8}, {}};
    for (int from = 0; from <= 8; ++from) {
        for (int to = 0; to <= 8; ++to) {
            // Covers all 81 pairs. No row holds its own number, so staying in a state is not an
            // allowed transition either.
            QCOMPARE(isAllowedTransition(BreakpointState(from), BreakpointState(to)),
                     allowed.at(from).contains(to));
        }
    }
    // One past the last state: reported, and refused as a transition.
    QTest::ignoreMessage(QtDebugMsg, "UNKNOWN BREAKPOINT STATE: 9");
    QVERIFY(!isAllowedTransition(BreakpointState(9), BreakpointNew));

    QCOMPARE(stateDisplayName(3), QString("Change requested"));
    QCOMPARE(stateDisplayName(8), QString("Dead"));
    QCOMPARE(stateDisplayName(9), QString("<invalid state>"));
    // Numbers below and above the range get a text instead of reading outside the names.
    QCOMPARE(stateDisplayName(-1), QString("<invalid state>"));
}

void tst_BreakHandler::notificationsOutOfOrder()
{
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    bp.setEngine(&engine);
    QCOMPARE(bp.state(), BreakpointInsertRequested);

    // Insert OK without "proceeding": both checks complain, the state moves.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("SOFT ASSERT: \"b->m_state == assumedCurrent\""));
    // The numbers are the old and the new state: 1 is insert requested, 5 is inserted. The allowed
    // way leads through 2.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^UNEXPECTED BREAKPOINT STATE TRANSITION 1 5$"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"false\""));
    bp.notifyBreakpointInsertOk();
    QCOMPARE(bp.state(), BreakpointInserted);

    // Change that the engine cannot make in place: back to insertion, unchecked.
    bp.setEnabled(false);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    bp.notifyBreakpointChangeProceeding();
    // Leads from state 4 to state 1, a step that the transition table does not list.
    bp.notifyBreakpointNeedsReinsertion();
    QCOMPARE(bp.state(), BreakpointInsertRequested);

    // Empty handles refuse with the assertion and change nothing.
    const Breakpoint none;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"b\""));
    none.notifyBreakpointInsertOk();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"b\""));
    // An empty handle answers with the values of a new breakpoint without an engine, so callers
    // get a usable result after the assertion.
    QCOMPARE(none.state(), BreakpointNew);
    QCOMPARE(none.engine(), nullptr);
    QVERIFY(!none.needsChange());
}

void tst_BreakHandler::claiming()
{
    BreakHandler handler;
    TestLib::DebuggerTestEngine first;
    TestLib::DebuggerTestEngine second;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    BreakpointResponse response;
    response.lineNumber = 9;
    // Left over from before the claim, to see that the claim drops it.
    bp.setResponse(response);

    bp.setEngine(&first);
    QCOMPARE(bp.engine(), &first);
    QCOMPARE(bp.state(), BreakpointInsertRequested);
    QCOMPARE(bp.response().lineNumber, 0); // a claim starts from an empty response
    // The claim moves the breakpoint from one list to the other; it is not in both.
    QCOMPARE(handler.breakpointsOfEngine(&first), Breakpoints{bp});
    QVERIFY(handler.unclaimedBreakpoints().isEmpty());

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"b->m_state == BreakpointNew\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^STATE:  1"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"!b->m_engine\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^NO ENGINE"));
    // The claim is refused because the state is no longer new and because there is an engine
    // already. Both are reported with details, and the first engine stays the owner.
    bp.setEngine(&second);
    QCOMPARE(bp.engine(), &first);
}

void tst_BreakHandler::removal_data()
{
    QTest::addColumn<BreakpointState>("before");
    QTest::addColumn<int>("after"); // -1: deleted
    QTest::addColumn<bool>("warns");
    QTest::addColumn<bool>("syncs");

    // No engine knows a new breakpoint, so it can be deleted without asking for a sync.
    QTest::newRow("new") << BreakpointNew << -1 << false << false;
    // A warning is expected where the transition table has no step to state 6 and the breakpoint
    // is not there already: from 1, 3, 4, 7 and 8. The state becomes 6 all the same.
    QTest::newRow("insert requested") << BreakpointInsertRequested << 6 << true << true;
    QTest::newRow("insert proceeding") << BreakpointInsertProceeding << 6 << false << true;
    QTest::newRow("inserted") << BreakpointInserted << 6 << false << true;
    QTest::newRow("change requested") << BreakpointChangeRequested << 6 << true << true;
    QTest::newRow("change proceeding") << BreakpointChangeProceeding << 6 << true << true;
    // Removing twice is harmless: the request stands, so there is no warning and no second sync.
    QTest::newRow("remove requested") << BreakpointRemoveRequested << 6 << false << false;
    // Falls back from 7 to 6 with a warning, but no new sync is asked for.
    QTest::newRow("remove proceeding") << BreakpointRemoveProceeding << 6 << true << false;
    QTest::newRow("insert failed") << BreakpointDead << 6 << true << true;
}

void tst_BreakHandler::removal()
{
    QFETCH(BreakpointState, before);
    QFETCH(int, after);
    QFETCH(bool, warns);
    QFETCH(bool, syncs);

    int syncCalls = 0;
    // Counts the sync passes in place of the plugin's work, so no real engine claims the test's
    // breakpoints.
    BreakHandler::setSynchronizeHook([&syncCalls] { ++syncCalls; });
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    if (before != BreakpointNew)
        driveTo(bp, &engine, before);
    QCOMPARE(bp.state(), before);
    // Driving the breakpoint may have scheduled a sync of its own. It has to be over before the
    // counter is reset, or it would be counted for the removal.
    QTRY_COMPARE(handler.isSyncScheduled(), false);
    syncCalls = 0;

    if (warns) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("Warning: Cannot remove breakpoint %1 in state '%2'.")
                                            .arg(bp.id().toString(), stateDisplayName(before))));
    }
    bp.removeBreakpoint();
    // Checked before the event loop runs, so this sees the request and not the pass itself.
    QCOMPARE(handler.isSyncScheduled(), syncs);
    if (after == -1) {
        // The state changes at once while the row stays until the event loop runs, so a dead
        // breakpoint can still be listed for a moment.
        QCOMPARE(bp.state(), BreakpointDead);
        QVERIFY(bp.isValid()); // listed until the event loop runs
        QTRY_VERIFY(!bp.isValid());
        QCOMPARE(handler.rowCount(), 0);
    } else {
        QCOMPARE(int(bp.state()), after);
        QTRY_COMPARE(syncCalls, syncs ? 1 : 0);
        QCOMPARE(handler.rowCount(), 1);
    }
    restorePluginHook();
}

void tst_BreakHandler::changesKeepRemoval_data()
{
    QTest::addColumn<BreakpointState>("state");
    QTest::addColumn<QString>("change");

    const QList<QPair<BreakpointState, const char *>> states = {
        {BreakpointRemoveRequested, "remove requested"},
        {BreakpointRemoveProceeding, "remove proceeding"},
        {BreakpointDead, "insert failed"}};
    // Three states with six changes each make 18 rows, with names such as "insert failed, file".
    for (const auto &state : states) {
        for (const char *change : {"enabled", "condition", "ignore", "thread", "parameters",
                                   "file"}) {
            QTest::newRow(qPrintable(QString::fromLatin1("%1, %2").arg(state.second, change)))
                    << state.first << QString::fromLatin1(change);
        }
    }
}

// A breakpoint on its way out is not asked to change: the engine would change
// it instead of deleting it, and the removed breakpoint would stay armed.
void tst_BreakHandler::changesKeepRemoval()
{
    QFETCH(BreakpointState, state);
    QFETCH(QString, change);

    // With an empty hook a scheduled pass has nothing to run, so the state moves only through the
    // calls made here.
    BreakHandler::setSynchronizeHook({});
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    driveTo(bp, &engine, state);
    QCOMPARE(bp.state(), state);
    // driveTo() has asked for a sync on its way to a removal state. It must have passed, or the
    // last check would see that one instead of one caused by the change.
    QTRY_COMPARE(handler.isSyncScheduled(), false);

    if (change == "enabled") {
        bp.setEnabled(false);
    } else if (change == "condition") {
        bp.setCondition("i == 2");
    } else if (change == "ignore") {
        bp.setIgnoreCount(3);
    } else if (change == "thread") {
        bp.setThreadSpec(2);
    } else if (change == "file") {
        BreakpointParameters p = bp.parameters();
        p.fileName = QLatin1String("/src/b.cpp");
        bp.setParameters(p);
    } else {
        // The row "parameters" moves the line from 4 to 5; the row "file" above keeps the line and
        // changes the name.
        BreakpointParameters p = bp.parameters();
        p.lineNumber = 5;
        bp.setParameters(p);
    }
    // The change may be stored, but it must neither move the state nor ask for a sync.
    QCOMPARE(bp.state(), state);
    QVERIFY(!handler.isSyncScheduled());
    restorePluginHook();
}

void tst_BreakHandler::placeChangesReachEngine_data()
{
    QTest::addColumn<BreakpointParameters>("changed");
    QTest::addColumn<bool>("requested");

    const BreakpointParameters original = fileAndLine("/src/a.cpp", 4);
    // Set back to the original before each row, so that differences do not add up.
    BreakpointParameters p = original;
    p.fileName = QLatin1String("/src/b.cpp");
    QTest::newRow("file") << p << true;
    p = original;
    p.pathUsage = UseFullPath;
    QTest::newRow("path usage") << p << true;
    p = original;
    p.type = BreakpointByFunction;
    p.functionName = QLatin1String("main");
    QTest::newRow("type") << p << true;
    // The type is still file and line, so a function name that such a breakpoint does not use
    // counts as a change as well.
    p = original;
    p.functionName = QLatin1String("main");
    QTest::newRow("function") << p << true;
    p = original;
    p.address = 0x401000;
    QTest::newRow("address") << p << true;
    p = original;
    p.oneShot = true;
    QTest::newRow("one shot") << p << true;
    p = original;
    p.tracepoint = true;
    QTest::newRow("tracepoint") << p << true;
    p = original;
    p.module = QLatin1String("libfoo.so");
    QTest::newRow("module") << p << true;
    // Nothing an engine sets.
    p = original;
    p.message = QLatin1String("hit");
    QTest::newRow("message") << p << false;
}

// Only the engine knows where it set the breakpoint: a new place (or kind)
// of an inserted one is a change the engine is asked for.
void tst_BreakHandler::placeChangesReachEngine()
{
    QFETCH(BreakpointParameters, changed);
    QFETCH(bool, requested);

    BreakHandler::setSynchronizeHook({});
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    driveTo(bp, &engine, BreakpointInserted);
    BreakpointResponse response = bp.response();
    // Makes the engine's answer equal to what was asked for. Nothing is left to change then, and
    // the next call brings in the sole difference.
    response.assignParameters(bp.parameters());
    bp.setResponse(response);
    QVERIFY(!bp.needsChange());
    QTRY_COMPARE(handler.isSyncScheduled(), false);

    bp.setParameters(changed);
    // The new parameters are stored in either case; the column decides just whether the engine is
    // asked.
    QVERIFY(bp.parameters() == changed);
    QCOMPARE(bp.state(), requested ? BreakpointChangeRequested : BreakpointInserted);
    QCOMPARE(handler.isSyncScheduled(), requested);
    restorePluginHook();
}

void tst_BreakHandler::engineEndReleasesOrDeletes()
{
    BreakHandler::setSynchronizeHook({});
    BreakHandler *handler = breakHandler();
    // This is the program's own model, so leftovers of other tests are dropped first, and it is
    // cleared again at the end.
    handler->clear();
    TestLib::DebuggerTestEngine engine;

    handler->appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint file = last(*handler);
    handler->appendBreakpointInternal(byAddress(0x401000));
    const Breakpoint address = last(*handler);
    handler->appendBreakpointInternal(fileAndLine("/src/a.cpp", 5));
    const Breakpoint removing = last(*handler);
    handler->appendBreakpointInternal(fileAndLine("/src/a.cpp", 6));
    const Breakpoint beingRemoved = last(*handler);
    handler->appendBreakpointInternal(fileAndLine("/src/a.cpp", 7));
    const Breakpoint other = last(*handler); // never claimed

    for (const Breakpoint &bp : {file, address})
        driveTo(bp, &engine, BreakpointInserted);
    // These two stand for removals that the engine has not finished, one not yet begun and one
    // under way.
    driveTo(removing, &engine, BreakpointRemoveRequested);
    driveTo(beingRemoved, &engine, BreakpointRemoveProceeding);
    BreakpointResponse located;
    located.address = 0x401234;
    located.lineNumber = 4;
    located.fileName = "/src/a.cpp";
    file.setResponse(located);
    // Puts the address into the parameters too, as if it had been learned in the run, so the end
    // has two places to clear.
    BreakpointParameters withAddress = file.parameters();
    withAddress.address = 0x401234;
    file.setParameters(withAddress);
    // A location 2.1 below the breakpoint, which must be gone after the end as well.
    file.insertSubBreakpoint([] { BreakpointResponse r; r.id = BreakpointResponseId(2, 1); return r; }());

    engine.setState(DebuggerFinished, true);

    QCOMPARE(file.state(), BreakpointNew);
    QCOMPARE(file.engine(), nullptr);
    // The address belonged to this run and is dropped. File and line are enough to insert the
    // breakpoint again, so it stays enabled.
    QCOMPARE(file.address(), quint64(0));
    QCOMPARE(file.lineNumber(), 4);
    QVERIFY(file.isEnabled());
    QCOMPARE(file.item()->rowCount(), 0);
    QVERIFY(!file.response().id.isValid());
    QCOMPARE(address.state(), BreakpointNew);
    // An address is all that this breakpoint has. It is kept, but the breakpoint is disabled until
    // the user turns it on again.
    QVERIFY(!address.isEnabled());
    QCOMPARE(address.address(), quint64(0x401000));
    QCOMPARE(other.state(), BreakpointNew);
    // Removed by the user: nobody would ever delete them now.
    QCOMPARE(removing.state(), BreakpointDead);
    QCOMPARE(beingRemoved.state(), BreakpointDead);
    // The rows go through the event loop, after which the three breakpoints not being removed are
    // left in their old order.
    QTRY_VERIFY(!removing.isValid() && !beingRemoved.isValid());
    QCOMPARE(handler->allBreakpoints(), Breakpoints({file, address, other}));

    // An engine deleted without finishing lets its breakpoints go as well.
    auto lost = std::make_unique<TestLib::DebuggerTestEngine>();
    driveTo(other, lost.get(), BreakpointInserted);
    lost.reset();
    QCOMPARE(other.state(), BreakpointNew);
    QVERIFY(handler->unclaimedBreakpoints().contains(other));
    handler->clear();
    restorePluginHook();
}

void tst_BreakHandler::subLocations()
{
    BreakHandler handler;
    // Follows each change of the model and fails the test if signals and structure disagree.
    // Declared after the handler, so it is destroyed before it.
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy expansion(&handler, &Utils::TreeModel::requestExpansion);
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);

    BreakpointResponse location;
    // The first number is the engine's breakpoint, the second the location within it, shown as
    // 3.1.
    location.id = BreakpointResponseId(3, 1);
    location.functionName = "f(int)";
    location.address = 0x1000;
    bp.insertSubBreakpoint(location);
    location.id = BreakpointResponseId(3, 2);
    location.functionName = "f(double)";
    location.address = 0x2000;
    bp.insertSubBreakpoint(location);
    // One request for each new location, both for the row of the parent breakpoint.
    QCOMPARE(expansion.count(), 2);
    QCOMPARE(expansion.first().first().toModelIndex(), handler.index(0, 0));

    // Reported again: updated in place.
    location.address = 0x2abc;
    bp.insertSubBreakpoint(location);
    const QModelIndex row = handler.index(0, 0);
    QCOMPARE(handler.rowCount(row), 2);
    QCOMPARE(handler.index(1, 0, row).data().toString(), QString("3.2"));
    QCOMPARE(handler.index(1, 1, row).data().toString(), QString("f(double)"));
    QCOMPARE(handler.index(1, 4, row).data().toString(), QString("0x2abc"));
    // The first location keeps its own address although both were filled from the same variable,
    // so the model holds copies.
    QCOMPARE(handler.index(0, 4, row).data().toString(), QString("0x1000"));
    // The row of a location does not stand for a breakpoint; only its parent row does.
    QVERIFY(!handler.breakpointForIndex(handler.index(0, 0, row)).isValid());
    QCOMPARE(handler.breakpointForIndex(row), bp);

    // With 0 as the second number the id names the whole breakpoint and no location, so it is
    // refused and the two rows stay.
    location.id = BreakpointResponseId(3, 0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"params.id.isMinor\\(\\)\""));
    bp.insertSubBreakpoint(location);
    QCOMPARE(handler.rowCount(row), 2);

    // Two cells of one row, a location and an invalid index come down to a single breakpoint, so a
    // selection of whole rows does not name it eight times.
    const Breakpoints selected = handler.breakpointsForIndexes(
        {row, handler.index(0, 3), handler.index(0, 0, row), QModelIndex()});
    QCOMPARE(selected, Breakpoints{bp});
}

void tst_BreakHandler::hitMessages()
{
    BreakHandler handler;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint bp = last(handler);
    const QString id = bp.id().toString();
    // An empty handle stands for a breakpoint that the model does not list, and the message then
    // calls it internal.
    const Breakpoint internal;

    // The id in the text is the model's, the number in brackets the engine's. The two are counted
    // separately.
    QCOMPARE(bp.breakpointHitMessage(3, "7"),
             QString("Stopped at breakpoint %1 (3) in thread 7.").arg(id));
    QCOMPARE(internal.breakpointHitMessage(3, "7"),
             QString("Stopped at internal breakpoint 3 in thread 7."));
    QCOMPARE(bp.watchpointAtAddressHitMessage(3, 0xBEEF),
             QString("Data breakpoint %1 (3) at 0xbeef triggered.").arg(id));
    // The thread is mentioned only if one is given; the same call without it leaves that part out.
    QCOMPARE(bp.watchpointAtAddressHitMessage(3, 0xBEEF, "7"),
             QString("Data breakpoint %1 (3) at 0xbeef in thread 7 triggered.").arg(id));
    QCOMPARE(internal.watchpointAtAddressHitMessage(3, 0xBEEF, "7"),
             QString("Internal data breakpoint 3 at 0xbeef in thread 7 triggered."));
    QCOMPARE(bp.watchpointAtExpressionHitMessage(3, "x[1]"),
             QString("Data breakpoint %1 (3) at x[1] triggered.").arg(id));
    // An expression that looks like a placeholder must appear as it is. Filling in the values one
    // after the other would put a later one in its place.
    QCOMPARE(internal.watchpointAtExpressionHitMessage(3, "%1", "7"),
             QString("Internal data breakpoint 3 at %1 in thread 7 triggered."));
}

void tst_BreakHandler::commandArguments()
{
    BreakHandler handler;
    BreakpointParameters p = fileAndLine(QString::fromUtf8("/src/\xc3\xa4.cpp"), 12);
    // The length is given because the text holds a NUL: five characters, the NUL and "tail" make
    // ten.
    p.condition = QByteArray("i > 1\0tail", 10);
    p.ignoreCount = 2;
    handler.appendBreakpointInternal(p);
    const Breakpoint bp = last(handler);
    BreakpointResponse response;
    response.id = BreakpointResponseId(7, 2);
    bp.setResponse(response);

    DebuggerCommand command("insertBreakpoint");
    bp.fillCommandArguments(&command);
    const QJsonObject args = command.args.toObject();
    QCOMPARE(args.value("modelid").toString(), QString::fromLatin1(bp.id().toByteArray()));
    // Just the first number of 7.2 is passed on, since the command concerns the whole breakpoint.
    QCOMPARE(args.value("id").toInt(), 7);
    QCOMPARE(args.value("type").toInt(), 1);
    QCOMPARE(args.value("ignorecount").toInt(), 2);
    // Two hex digits for each byte of "i > 1": 69 for the letter, 20 for a blank, 3e for the sign,
    // 31 for the digit.
    QCOMPARE(args.value("condition").toString(), QString("69203e2031")); // ends at the NUL
    // Every UTF-8 byte of the path travels as one character, so the single letter with the bytes
    // c3 a4 arrives as two.
    QCOMPARE(args.value("file").toString(), QString::fromLatin1("/src/\xc3\xa4.cpp"));
    QCOMPARE(args.value("line").toInt(), 12);
    QCOMPARE(args.value("enabled").toBool(), true);
    QCOMPARE(args.value("oneshot").toBool(), false);
}

void tst_BreakHandler::appendsShareOneSync()
{
    // The hook is shared, so a pass still due in that model would raise the counter below.
    QTRY_VERIFY(!breakHandler()->isSyncScheduled()); // the program's own model is quiet
    int syncCalls = 0;
    BreakHandler::setSynchronizeHook([&syncCalls] { ++syncCalls; });
    // Empties the stored list, so the size checked at the end comes from this test.
    ProjectExplorer::SessionManager::setValue("Breakpoints", QVariant());
    BreakHandler handler;
    // Unlike appendBreakpointInternal(), this asks for a sync, and the list reaches the session
    // without a call to saveSessionData() here.
    handler.appendBreakpoint(fileAndLine("/src/a.cpp", 3));
    handler.appendBreakpoint(fileAndLine("/src/a.cpp", 4));
    QVERIFY(handler.isSyncScheduled());
    // Nothing runs before the event loop turns, which is what lets both appends share one pass.
    QCOMPARE(syncCalls, 0);
    QTRY_COMPARE(syncCalls, 1);
    // Gives a second pass the time to show up, as waiting for the count 1 alone would not notice
    // it.
    QTest::qWait(30);
    QCOMPARE(syncCalls, 1);
    QVERIFY(!handler.isSyncScheduled());
    QCOMPARE(sessionValue("Breakpoints").toList().size(), 2);
    restorePluginHook();
}

void tst_BreakHandler::invalidAndDuplicateAdds()
{
    BreakHandler handler;
    QTest::ignoreMessage(QtWarningMsg,
                         "Not adding invalid breakpoint: Type: 1 FileName: :0 PathUsage: 0 [enabled]");
    // By file and line, but with neither of them, so the breakpoint is refused and no row appears.
    handler.appendBreakpoint(BreakpointParameters(BreakpointByFileAndLine));
    QCOMPARE(handler.rowCount(), 0);

    handler.setWatchpointAtAddress(0x1000, 4);
    QTest::ignoreMessage(QtDebugMsg, "WATCHPOINT EXISTS");
    handler.setWatchpointAtAddress(0x1000, 4);
    // Same address but another size, so this is a new watchpoint. With size 4 and the expression
    // that makes three rows.
    handler.setWatchpointAtAddress(0x1000, 8);
    handler.setWatchpointAtExpression("x");
    QTest::ignoreMessage(QtDebugMsg, "WATCHPOINT EXISTS");
    handler.setWatchpointAtExpression("x");
    QCOMPARE(handler.rowCount(), 3);
    QCOMPARE(handler.index(0, 1).data().toString(), QString("Data at 0x1000"));
    QCOMPARE(handler.index(2, 1).data().toString(), QString("Data at x"));
}

void tst_BreakHandler::session_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("threadSpec");
    QTest::addColumn<int>("pathUsage");

    // The line number is stored as text, and the keys left out give the defaults: enabled, thread
    // -1 and path usage 0.
    QTest::newRow("file and line only")
            << QVariantMap{{"filename", "/src/a.cpp"}, {"linenumber", "12"}}
            << true << 1 << true << -1 << 0;
    // The session stores "disabled", so the meaning turns round: "1" gives an enabled flag of
    // false.
    QTest::newRow("path usage as text")
            << QVariantMap{{"filename", "/src/a.cpp"}, {"linenumber", 3}, {"usefullpath", "2"},
                           {"disabled", "1"}, {"threadspec", "4"}}
            << true << 1 << false << 4 << 2;
    // An explicit type 0 counts like a missing one and gives type 1, by file and line.
    QTest::newRow("type 0 is by file") << QVariantMap{{"type", 0}, {"filename", "a.c"},
                                                      {"linenumber", 1}}
                                       << true << 1 << true << -1 << 0;
    QTest::newRow("address without address") << QVariantMap{{"type", 3}}
                                             << false << 3 << true << -1 << 0;
    // The text gives no usable line, and without one a breakpoint by file and line is invalid.
    QTest::newRow("line not a number") << QVariantMap{{"filename", "a.c"}, {"linenumber", "x"}}
                                       << false << 1 << true << -1 << 0;
}

void tst_BreakHandler::session()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, restored);
    QFETCH(int, type);
    QFETCH(bool, enabled);
    QFETCH(int, threadSpec);
    QFETCH(int, pathUsage);

    setSessionValue("Breakpoints", QVariantList{map});
    BreakHandler handler;
    // Loading replaces the list. If this breakpoint survived, the count would be 2 or 1 instead of
    // 1 or 0.
    handler.appendBreakpointInternal(fileAndLine("/src/old.cpp", 1));
    if (!restored)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not restoring invalid breakpoint: Type: "));
    handler.loadSessionData();
    QCOMPARE(handler.rowCount(), restored ? 1 : 0);
    // Loading fills the model but does not ask for a sync by itself.
    QVERIFY(!handler.isSyncScheduled());
    if (!restored)
        return;
    const BreakpointParameters p = last(handler).parameters();
    QCOMPARE(int(p.type), type);
    QCOMPARE(p.enabled, enabled);
    QCOMPARE(p.threadSpec, threadSpec);
    QCOMPARE(int(p.pathUsage), pathUsage);
}

void tst_BreakHandler::sessionRoundTrip()
{
    BreakHandler handler;
    BreakpointParameters full = fileAndLine("/src/a.cpp", 7);
    full.pathUsage = UseFileName;
    full.condition = "i == 1";
    full.ignoreCount = 3;
    // Thread 0 is a value of its own and not the default, which is -1, so it has to be written and
    // read back.
    full.threadSpec = 0;
    full.oneShot = true;
    full.tracepoint = true;
    full.module = "liba.so";
    full.command = "bt";
    full.message = "hit";
    handler.appendBreakpointInternal(full);
    BreakpointParameters watch(WatchpointAtExpression);
    watch.expression = "x[2]";
    watch.enabled = false;
    handler.appendBreakpointInternal(watch);
    // Larger than the largest signed 64-bit number, so all 64 bits have to survive the way through
    // the session.
    handler.appendBreakpointInternal(byAddress(0xffffffff00001234ull));
    handler.saveSessionData();

    const QVariantList list = sessionValue("Breakpoints").toList();
    QCOMPARE(list.size(), 3);
    const QVariantMap first = list.at(0).toMap();
    QVERIFY(!first.contains("type")); // the default kind is not written
    QCOMPARE(first.value("usefullpath"), QVariant(QString("2")));
    QCOMPARE(first.value("oneshot"), QVariant(QString("1")));
    QCOMPARE(first.value("threadspec"), QVariant(0));
    QCOMPARE(list.at(1).toMap().value("disabled"), QVariant(QString("1")));
    // Values that equal their defaults are left out, so an address breakpoint needs two keys. The
    // map returns them sorted.
    QCOMPARE(list.at(2).toMap().keys(), QStringList({"address", "type"}));

    BreakHandler restored;
    restored.loadSessionData();
    QCOMPARE(restored.rowCount(), 3);
    const Breakpoints all = restored.allBreakpoints();
    QCOMPARE(all.at(0).parameters(), full);
    QCOMPARE(all.at(0).expression(), QString());
    // The watchpoint must come back with its own expression, while the first breakpoint has none.
    QCOMPARE(all.at(1).expression(), QString("x[2]"));
    QVERIFY(!all.at(1).isEnabled());
    QCOMPARE(all.at(2).address(), 0xffffffff00001234ull);
}

// The dialog keeps conditions as UTF-8; a saved session must give back the
// same bytes, or the restored condition never matches again.
void tst_BreakHandler::sessionKeepsConditionBytes_data()
{
    QTest::addColumn<QByteArray>("condition");

    QTest::newRow("ascii") << QByteArray("i == 1");
    // Two letters of two bytes each that Latin-1 also has. The literal is split because the "e"
    // would otherwise be read as a further hex digit of \x9f.
    QTest::newRow("latin1-range") << QByteArray("s == \"Gr\xc3\xbc\xc3\x9f" "e\"");
    // The euro sign, three bytes long, has no place in Latin-1, so a detour through that encoding
    // would lose it.
    QTest::newRow("beyond-latin1") << QByteArray("s == \"\xe2\x82\xac\"");
}

void tst_BreakHandler::sessionKeepsConditionBytes()
{
    QFETCH(QByteArray, condition);

    BreakHandler handler;
    BreakpointParameters p = fileAndLine("/src/a.cpp", 7);
    p.condition = condition;
    handler.appendBreakpointInternal(p);
    handler.saveSessionData();

    BreakHandler restored;
    restored.loadSessionData();
    QCOMPARE(restored.rowCount(), 1);
    QCOMPARE(restored.allBreakpoints().at(0).condition(), condition);
}

void tst_BreakHandler::cells()
{
    BreakHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TestLib::DebuggerTestEngine engine;
    BreakpointParameters p = fileAndLine("/src/a.cpp", 4);
    p.condition = "a<b";
    handler.appendBreakpointInternal(p);
    const Breakpoint bp = last(handler);
    const auto cell = [&handler](int column, int role = Qt::DisplayRole) {
        return handler.index(0, column).data(role);
    };

    QCOMPARE(handler.columnCount(), 8);
    QCOMPARE(handler.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Ignore"));
    QCOMPARE(cell(0).toString(), bp.id().toString());
    QCOMPARE(cell(6), QVariant(QString())); // no ignore count: empty, not 0
    // The default thread of -1 is shown as a word, not as a number.
    QCOMPARE(cell(7).toString(), QString("(all)"));
    QVERIFY(!cell(0, Qt::ForegroundRole).isValid());

    bp.setEngine(&engine);
    bp.notifyBreakpointInsertProceeding();
    // Grey marks a breakpoint that the engine has not confirmed yet; once it is inserted the
    // colour goes back to the default.
    QCOMPARE(cell(2, Qt::ForegroundRole).value<QColor>(), QColor(140, 140, 140));

    BreakpointResponse r;
    // The answer differs from the request in file, line, spacing of the condition and ignore
    // count. Each cell below thus shows which of the two it took its value from.
    r.fileName = "/build/src/a.cpp";
    r.lineNumber = 5;
    r.condition = "a < b";
    r.ignoreCount = 2;
    r.address = 0x4011ab;
    bp.setResponse(r);
    bp.notifyBreakpointInsertOk();
    QVERIFY(!cell(0, Qt::ForegroundRole).isValid());
    QCOMPARE(cell(2).toString(), QString("/build/src/a.cpp"));
    QCOMPARE(cell(3).toInt(), 5);
    QCOMPARE(cell(3, BreakHandler::RawRole).toInt(), 4);
    QCOMPARE(cell(4).toString(), QString("0x4011ab"));
    QCOMPARE(cell(6).toInt(), 2);
    QCOMPARE(cell(5, BreakHandler::RawRole).toByteArray(), QByteArray("a<b"));
    // The negation binds before the comparison, so this asks for needsChange() to be true: 0 was
    // requested and 2 reported.
    QVERIFY(!bp.needsChange() == false); // the ignore counts differ
    // Equal keys mean that both calls return the same icon data instead of painting it anew.
    QCOMPARE(bp.icon().cacheKey(), handler.allBreakpoints().first().icon().cacheKey());

    // The summary escapes what comes from files and the engine.
    const QString summary = bp.item()->toToolTip();
    // This is the requested condition, with no blanks; the engine's version would read a &lt; b.
    QVERIFY(summary.contains("a&lt;b"));
    QVERIFY(!summary.contains("a<b"));
    // The state appears as its number and its name.
    QVERIFY(summary.contains("5   (Breakpoint inserted)"));
}

void tst_BreakHandler::adoptsUnmatchedReport()
{
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint mine = last(handler);

    BreakpointResponse report;
    // Same file and line as the breakpoint in the model, so the report belongs to it. Its number
    // is taken over and no second row appears.
    report.assignParameters(fileAndLine("/src/a.cpp", 4));
    report.id = BreakpointResponseId(6);
    report.lineNumber = 4;
    handler.adoptEngineBreakpoint(report, &engine);
    QCOMPARE(handler.rowCount(), 1);
    QCOMPARE(mine.response().id, BreakpointResponseId(6));

    BreakpointResponse stranger;
    stranger.type = BreakpointByFunction;
    stranger.functionName = "g";
    stranger.id = BreakpointResponseId(9);
    // No row asks for function g, so one is added. It starts as inserted and belongs to the
    // engine, since the engine has it already.
    handler.adoptEngineBreakpoint(stranger, &engine);
    QCOMPARE(handler.rowCount(), 2);
    const Breakpoint adopted = last(handler);
    QCOMPARE(adopted.state(), BreakpointInserted);
    QCOMPARE(adopted.engine(), &engine);
    QCOMPARE(adopted.functionName(), QString("g"));
    // The number of a location, 9.1, leads to breakpoint 9, to which it would belong.
    QCOMPARE(handler.breakpointByResponseId(BreakpointResponseId(9, 1)), adopted);
    // The engine reported both breakpoints itself, so there is nothing left to ask it for.
    QVERIFY(!handler.isSyncScheduled());
}

// Engine number 0 names no breakpoint, least of all one no engine has numbered.
void tst_BreakHandler::noEngineNumberFindsNothing()
{
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 4));
    const Breakpoint unclaimed = last(handler);
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 5));
    const Breakpoint pending = last(handler);
    // Claimed and on its way, but without a number from the engine, so its response still has the
    // default id.
    driveTo(pending, &engine, BreakpointInsertProceeding);
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 6));
    const Breakpoint numbered = last(handler);
    driveTo(numbered, &engine, BreakpointInsertProceeding);
    BreakpointResponse response = numbered.response();
    response.id = BreakpointResponseId(3);
    numbered.setResponse(response);

    QVERIFY(!handler.breakpointByResponseId(BreakpointResponseId()).isValid());
    // Text that is empty or no number must not match the two breakpoints without a number, while
    // "3" finds the one that has it.
    QVERIFY(!handler.breakpointByResponseId(BreakpointResponseId(QByteArray())).isValid());
    QVERIFY(!handler.breakpointByResponseId(BreakpointResponseId(QByteArray("x"))).isValid());
    QCOMPARE(handler.breakpointByResponseId(BreakpointResponseId(QByteArray("3"))), numbered);
    QVERIFY(unclaimed.isValid());
}

void tst_BreakHandler::idsSkipZeroAndIdsInUse()
{
    BreakHandler handler;
    BreakpointParameters p(BreakpointByFunction);
    p.functionName = "main";
    handler.appendBreakpointInternal(p);
    // Stays in the model throughout, so its id is taken when the counter comes round to it.
    const Breakpoint kept = last(handler);
    const BreakpointModelId keptId = kept.id();
    // A full turn of the 16-bit counter with the first one still there.
    for (int i = 0; i < 0x10001; ++i) {
        // The loop makes 65537 rounds, one more than a 16-bit counter has values. The counter so
        // passes both 0 and the id of the first breakpoint.
        handler.appendBreakpointInternal(p);
        const Breakpoint added = last(handler);
        // An id of 0 would be invalid, so the counter has to step over it.
        QVERIFY(added.id().isValid());
        if (added.id() == keptId)
            QFAIL("an id in use was handed out again");
        // Deleted at once, so the model never holds more than the kept breakpoint and one other.
        handler.deletionHelper(added.id());
    }
    QCOMPARE(handler.allBreakpoints(), Breakpoints{kept});
}

void tst_BreakHandler::markerHelpersRecreateAndDelete()
{
    BreakHandler handler;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 10));
    handler.appendBreakpointInternal(fileAndLine("/src/b.cpp", 1));
    const Breakpoint moved = handler.allBreakpoints().first();
    const BreakpointModelId oldId = moved.id();
    moved.item()->changeLineNumberFromMarker(20);
    QTRY_VERIFY(!moved.isValid());
    // The new breakpoint is at the end, behind the one in b.cpp, and not in the old one's row.
    const Breakpoint again = last(handler);
    QCOMPARE(handler.rowCount(), 2);
    QCOMPARE(again.lineNumber(), 20);
    QVERIFY(again.id() != oldId);
    QCOMPARE(again.state(), BreakpointNew);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"b\""));
    // The id is no longer in use, so the call is reported and deletes nothing.
    handler.deletionHelper(oldId);
    QCOMPARE(handler.rowCount(), 2);
}

void tst_BreakHandler::dragLeavesArmedBreakpointToEngine_data()
{
    QTest::addColumn<BreakpointState>("before");
    QTest::addColumn<bool>("engineDeletes"); // else gone at once

    // Claimed, but insertion has not begun, so the engine has nothing to delete.
    QTest::newRow("insert requested") << BreakpointInsertRequested << false;
    // The engine may have set it already, so it is treated like an inserted one.
    QTest::newRow("insert proceeding") << BreakpointInsertProceeding << true;
    QTest::newRow("inserted") << BreakpointInserted << true;
    QTest::newRow("remove requested") << BreakpointRemoveRequested << true;
    // The insertion failed, so nothing is armed and the row can go at once.
    QTest::newRow("insert failed") << BreakpointDead << false;
}

// A breakpoint the engine has armed must be deleted by the engine when its
// mark is dragged away, or the program still stops at the old line.
void tst_BreakHandler::dragLeavesArmedBreakpointToEngine()
{
    QFETCH(BreakpointState, before);
    QFETCH(bool, engineDeletes);

    BreakHandler::setSynchronizeHook({});
    BreakHandler handler;
    TestLib::DebuggerTestEngine engine;
    handler.appendBreakpointInternal(fileAndLine("/src/a.cpp", 10));
    const Breakpoint moved = last(handler);
    driveTo(moved, &engine, before);
    QTRY_COMPARE(handler.isSyncScheduled(), false);

    moved.item()->changeLineNumberFromMarker(20);
    // Counts the breakpoints apart from the old one: 2 - 1 if the engine still has to delete it, 1
    // - 0 if it is gone. Either way one is left, the new one.
    QTRY_COMPARE(handler.allBreakpoints().size() - (moved.isValid() ? 1 : 0), 1);
    const Breakpoint again = last(handler);
    QVERIFY(again != moved);
    QCOMPARE(again.lineNumber(), 20);
    QCOMPARE(again.state(), BreakpointNew);
    // The new breakpoint has no engine yet and waits for a pass to be claimed.
    QVERIFY(handler.isSyncScheduled());
    if (!engineDeletes) {
        QVERIFY(!moved.isValid());
        QCOMPARE(handler.rowCount(), 1);
        restorePluginHook();
        return;
    }
    QVERIFY(moved.isValid());
    QCOMPARE(moved.state(), BreakpointRemoveRequested);
    QCOMPARE(moved.engine(), &engine);
    // The old breakpoint stays listed until the engine is done, but its mark is gone, so the
    // editor shows just the new line.
    QVERIFY(!moved.item()->marker());

    // The engine's deletion ends it as any removal does.
    moved.notifyBreakpointRemoveProceeding();
    // Goes from remove requested through remove proceeding to dead, after which the row disappears
    // with the event loop.
    moved.notifyBreakpointRemoveOk();
    QTRY_VERIFY(!moved.isValid());
    QCOMPARE(handler.allBreakpoints(), Breakpoints{again});
    restorePluginHook();
}

// --- with gdb

TracingGdbEngine *tst_BreakHandler::startAtMain(std::unique_ptr<DebuggerRunControl> *runControl)
{
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    rp.displayName = QLatin1String("fixture");
    auto engine = new TracingGdbEngine(rp, m_gdb);
    // A breakpoint of the engine's own, outside the model. It takes number 1 in gdb, so the
    // model's breakpoints start at 2.
    engine->breakpoints << QLatin1String("main");
    engine->handlesBreakpoints = true;
    runControl->reset(new DebuggerRunControl(nullptr, engine));
    (*runControl)->start();
    // The start is not finished at this point. Callers have to wait for the stop at main before
    // they rely on it.
    return engine;
}

void tst_BreakHandler::endSession(std::unique_ptr<DebuggerRunControl> *runControl,
                                  TracingGdbEngine *engine)
{
    // Set up before the engine is asked to quit, so the signal cannot be missed.
    QSignalSpy finished(runControl->get(), &ProjectExplorer::RunControl::finished);
    engine->quitDebugger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(engine->state(), DebuggerFinished);
    // Done after the session has finished. The callers do not use the engine pointer after this.
    runControl->reset();
}

void tst_BreakHandler::gdbInsertsAndDeletes()
{
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    // Without the plugin's hook a scheduled pass would not reach the engine, and the breakpoint
    // would stay new.
    restorePluginHook();
    BreakHandler *handler = breakHandler();
    handler->clear();
    std::unique_ptr<DebuggerRunControl> runControl;
    TracingGdbEngine *engine = startAtMain(&runControl);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    // The first line of f's body, by file name: a cached build may have
    // recorded the fixture's source under another folder.
    const QString source = QLatin1String("gdbfixture.cpp");
    BreakpointParameters first = fileAndLine(source, 8);
    first.pathUsage = UseFileName;
    handler->appendBreakpoint(first);
    handler->appendBreakpoint(byAddress(0)); // refused by the model, logged
    // The address 0 was refused, so the last breakpoint is still the one by file and line.
    const Breakpoint bp = last(*handler);
    // The append has only scheduled the pass; the claim comes when the event loop runs.
    QCOMPARE(bp.state(), BreakpointNew);
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);

    const int sync = engine->traces.indexOf("ATTEMPT BREAKPOINT SYNCHRONIZATION");
    // State 0 is new. The position in the list shows that the claim happened within the pass and
    // not before it.
    const int claim = engine->traces.indexOf(
        QString("TAKING OWNERSHIP OF BREAKPOINT %1 IN STATE 0").arg(bp.id().toString()));
    QVERIFY(sync >= 0);
    QVERIFY(claim > sync);
    QCOMPARE(bp.engine(), engine);
    // Just the file name is sent, as asked for by the path usage. If there was no command, value()
    // gives an empty text and the comparison fails.
    QCOMPARE(engine->breakpointCommands.value(0),
             "-break-insert " + source.toUtf8() + ":8");
    const BreakpointResponse response = bp.response();
    QCOMPARE(response.id, BreakpointResponseId(2)); // gdb's 1 is the engine's own on main
    QVERIFY(!response.pending);
    QVERIFY(response.address != 0);
    const QModelIndex row = handler->index(0, 0);
    QVERIFY(response.fileName.endsWith("/gdbfixture.cpp"));
    QCOMPARE(handler->index(0, 2).data().toString(), response.fileName);
    QCOMPARE(handler->index(0, 3).data().toInt(), 8);
    QVERIFY(!handler->index(0, 4).data().toString().isEmpty());
    // Inserted and not pending, so the grey of an unconfirmed breakpoint must be gone.
    QVERIFY(!row.data(Qt::ForegroundRole).isValid());

    engine->continueInferior();
    // The first stop is the one at main, the second the one at the new breakpoint.
    QTRY_COMPARE_WITH_TIMEOUT(engine->stops.size(), 2, 10000);
    QCOMPARE(engine->stops.last()["bkptno"].data(), QByteArray("2"));
    QCOMPARE(engine->stops.last()["frame"]["line"].toInt(), 8);

    // Disabling goes through a change.
    bp.setEnabled(false);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    // Comes back to inserted through change requested and change proceeding. The number 2 stays,
    // because gdb changes the breakpoint in place.
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);
    QCOMPARE(engine->breakpointCommands.value(1), QByteArray("-break-disable 2"));
    QVERIFY(!bp.response().enabled);

    bp.removeBreakpoint();
    QCOMPARE(bp.state(), BreakpointRemoveRequested);
    // The row goes only after gdb has confirmed the deletion, so the command is in the list by
    // then.
    QTRY_VERIFY_WITH_TIMEOUT(!bp.isValid(), 10000);
    QCOMPARE(engine->breakpointCommands.value(2), QByteArray("-break-delete 2"));
    QCOMPARE(handler->rowCount(), 0);

    // Kept over the end: New again, with file and line; an address one disabled.
    BreakpointParameters second = fileAndLine(source, 9);
    second.pathUsage = UseFileName;
    handler->appendBreakpoint(second);
    const Breakpoint byFile = last(*handler);
    QTRY_COMPARE_WITH_TIMEOUT(byFile.state(), BreakpointInserted, 10000);
    handler->appendBreakpoint(byAddress(byFile.response().address));
    const Breakpoint atAddress = last(*handler);
    QTRY_COMPARE_WITH_TIMEOUT(atAddress.state(), BreakpointInserted, 10000);
    endSession(&runControl, engine);
    QCOMPARE(byFile.state(), BreakpointNew);
    QCOMPARE(byFile.lineNumber(), 9);
    // The engine has ended, so the handle must not lead to it any more.
    QCOMPARE(byFile.engine(), nullptr);
    QCOMPARE(atAddress.state(), BreakpointNew);
    QVERIFY(!atAddress.isEnabled());
    handler->clear();
}

void tst_BreakHandler::gdbOverloadedFunction()
{
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    restorePluginHook();
    BreakHandler *handler = breakHandler();
    handler->clear();
    std::unique_ptr<DebuggerRunControl> runControl;
    TracingGdbEngine *engine = startAtMain(&runControl);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    BreakpointParameters p(BreakpointByFunction);
    // The fixture has two functions of this name, so gdb answers with one breakpoint at two
    // places.
    p.functionName = "f";
    handler->appendBreakpoint(p);
    const Breakpoint bp = last(*handler);
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);
    QVERIFY(bp.response().multiple);

    const QModelIndex row = handler->index(0, 0);
    QCOMPARE(handler->rowCount(row), 2);
    // Numbered after their parent, which is breakpoint 2 because 1 is the engine's own on main.
    QCOMPARE(handler->index(0, 0, row).data().toString(), QString("2.1"));
    QCOMPARE(handler->index(1, 0, row).data().toString(), QString("2.2"));
    const QStringList functions = {handler->index(0, 1, row).data().toString(),
                                   handler->index(1, 1, row).data().toString()};
    QCOMPARE(functions, QStringList({"f(int)", "f(double)"}));
    QVERIFY(handler->index(0, 4, row).data().toString().startsWith("0x"));

    endSession(&runControl, engine);
    QCOMPARE(handler->rowCount(handler->index(0, 0)), 0); // locations go with the engine
    handler->clear();
}

// A main() of its own instead of the usual macro, because the tests need the running program with
// its global breakpoint model and its plugin hook.
int main(int argc, char *argv[])
{
    tst_BreakHandler test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_breakhandler.moc"
