/*
 * Exercises the debugger engine, its run control, the kit and debugger item registry and the
 * source path widget through Qt Test. The effects an application would show are caught by
 * replacement hooks that write into one string log, so tests can compare order as well as content.
 * The hooks and a fresh settings file are put in place before a test function or data row and
 * taken out afterwards, so tests do not build on each other. A test engine stands in for a real
 * backend: tests force states on it and read back the steps it recorded. Some steps are queued and
 * run only when the event loop spins, so those results are awaited with the QTRY macros.
 */
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/separatedview.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerrunconfigurationaspect.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerruncontrolfactory.h>
#include <debugger/debuggersourcepathmappingwidget.h>

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/debuggertestengine.h>
#include <testlib/messagelog.h>
#include <testlib/modalbox.h>

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using ExtensionSystem::PluginManager;
using ProjectExplorer::RunControl;
using TestLib::DebuggerTestEngine;

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test itself
// but supplies the rows for the slot of the same name without the suffix.
class tst_DebuggerEngine : public QObject
{
    Q_OBJECT

private slots:
    // These three names are special to Qt Test: initTestCase() runs once before the tests, while
    // init() and cleanup() surround each test function, and each row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    void runParametersDefaults();
    void stateChangesRefreshOnlyMasterViews();
    void engineOwnsItsModels();
    void nativeMixedFrame_data();
    void nativeMixedFrame();
    void messagesReachHookAndProgramOutput_data();
    void messagesReachHookAndProgramOutput();
    void localsUpdateFillsTheWatchModel();
    void stopTextsAndBoxes();
    void sessionStartsAndFinishesOnce();
    void stopAsksEngineToExit();
    void engineCreatorErrorsAreCollected();

    void itemManagerFileAndRegistry();
    void kitDebugger();
    void fillParametersFromKit();
    void scheduleDebugRunReportsOrStarts();

    void aspectLanguages();
    void factoryRunsDebugModesOnly();

    void sourcePathMapRoundTrip();
    void sourcePathMapSkipsEmptyAndKeepsLastEqualSource();

private:
    // Created once and kept for the whole run; only the settings it hands out change between
    // tests.
    std::unique_ptr<PluginManager> m_pluginManager;
    // Replaced for each test. The settings file lies in it, and tests build paths in it that must
    // not exist, such as "missing-gdb".
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared log of the hooks, with entries such as "started session" or "message 12 400 text".
    // Tests clear it midway when only later events matter.
    QStringList m_hookCalls;
};

void tst_DebuggerEngine::initTestCase()
{
    // Has to come before anything asks for a standard location, so that the paths resolve to Qt's
    // test directories and not to the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_DebuggerEngine::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The item manager's file is expected under the same directory, so a new directory for each
    // test also means an empty debugger registry.
    PluginManager::setSettings(new QSettings(m_dir->filePath(QLatin1String("user.ini")),
                                             QSettings::IniFormat));
    m_hookCalls.clear();
    // The hooks are global and capture this fixture, so whatever is installed here must be removed
    // in cleanup().
    setUpdateActionStateHook([this](DebuggerEngine *e) {
        m_hookCalls << QLatin1String("updateActionState ") + e->objectName();
    });
    setSessionHooks(
        [this](DebuggerEngine *e) { m_hookCalls << QLatin1String("started ") + e->objectName(); },
        [this](DebuggerEngine *e) { m_hookCalls << QLatin1String("finished ") + e->objectName(); });
    // The engine's traces on the debug channel are the state machine's tests' concern.
    setShowMessageHook([this](const QString &message, int channel, int timeout) {
        if (channel != ChannelDebug) {
            // The text is substituted last, so a "%1" inside a message is left as it is. Channel
            // 12, timeout 300 and "hello" give "message 12 300 hello".
            m_hookCalls << QString::fromLatin1("message %1 %2 %3")
                               .arg(channel).arg(timeout).arg(message);
        }
    });
}

void tst_DebuggerEngine::cleanup()
{
    setUpdateActionStateHook({});
    setSessionHooks({}, {});
    setShowMessageHook({});
    // One test installs a creator that refers to a local list of its own. Removing it here keeps a
    // later test from calling into a list that is gone, and restores the state without a creator
    // that engineCreatorErrorsAreCollected() begins with.
    setEngineCreator({});
    // The settings are detached while their directory still exists, because QSettings may write
    // its file late.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_DebuggerEngine::runParametersDefaults()
{
    const DebuggerRunParameters rp;
    // The defaults are compared with plain numbers, not enumerators, so a changed enumerator value
    // shows up here too.
    QCOMPARE(rp.startMode, 0);
    QCOMPARE(rp.closeMode, 0);
    // Unset is -1, not 0.
    QCOMPARE(rp.attachPID, qint64(-1));
    QCOMPARE(rp.masterEngineType, 0);
    QCOMPARE(rp.languages, 0);
    QVERIFY(!rp.useTerminal && !rp.continueAfterAttach && !rp.breakOnMain);
    QVERIFY(rp.executable.isEmpty() && rp.projectSourceFiles.isEmpty());
    QVERIFY(!rp.toolChainAbi.isValid());
    QCOMPARE(int(AttachCore), 5);
    QCOMPARE(int(CloseDetach), 2);

    // The lookup by name comes before QVariant::fromValue() below, which would register the type
    // on its own. It succeeds only if the type is already registered under exactly this
    // unqualified name.
    const int type = QMetaType::type("DebuggerRunParameters");
    QVERIFY(type != QMetaType::UnknownType);
    DebuggerRunParameters named;
    named.displayName = QLatin1String("core");
    named.attachPID = 42;
    const QVariant v = QVariant::fromValue(named);
    // The id found by name and the id of the C++ type must be the same, or values stored through
    // one would not be recognised through the other.
    QCOMPARE(v.userType(), type);
    QCOMPARE(v.value<DebuggerRunParameters>().attachPID, qint64(42));
}

void tst_DebuggerEngine::stateChangesRefreshOnlyMasterViews()
{
    DebuggerRunParameters rp;
    rp.displayName = QLatin1String("master");
    DebuggerTestEngine master(rp);
    QCOMPARE(master.objectName(), QLatin1String("master"));
    QCOMPARE(master.state(), DebuggerNotReady);
    QVERIFY(master.isMasterEngine());
    QSignalSpy spy(&master, &DebuggerEngine::stateChanged);

    // Passing true takes the engine straight from DebuggerNotReady to InferiorStopOk, without the
    // steps between.
    master.setState(InferiorStopOk, true);
    master.setState(InferiorStopOk); // the same state is a change all the same
    // Pins the numeric value of InferiorStopOk.
    QCOMPARE(master.state(), DebuggerState(14));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(m_hookCalls, QStringList({"updateActionState master", "updateActionState master"}));

    rp.displayName = QLatin1String("slave");
    DebuggerTestEngine slave(rp);
    // The master has to be set before the state changes; until then the engine counts as a master
    // itself and would add its own entry to the log.
    slave.master = &master;
    QVERIFY(slave.isSlaveEngine());
    slave.setState(InferiorRunOk, true);
    slave.updateViews();
    // Still the two entries of the master: neither the slave's state change nor its explicit
    // updateViews() reached the hook.
    QCOMPARE(m_hookCalls, QStringList({"updateActionState master", "updateActionState master"}));
}

void tst_DebuggerEngine::engineOwnsItsModels()
{
    DebuggerTestEngine first;
    DebuggerTestEngine second;
    const QList<QAbstractItemModel *> models = {
        first.watchModel(), first.modulesModel(), first.registerModel(),
        first.stackModel(), first.threadsModel(), first.sourceFilesModel()};
    // The set drops equal pointers, so two accessors returning the same model would leave fewer
    // than the six entries of the list.
    QSet<QAbstractItemModel *> distinct;
    for (QAbstractItemModel *model : models) {
        QVERIFY(model);
        distinct.insert(model);
    }
    QCOMPARE(distinct.size(), models.size());
    QVERIFY(first.watchHandler() && first.stackHandler() && first.threadsHandler());
    // A second engine must have models of its own; a model shared between engines would mix the
    // data of parallel sessions.
    QVERIFY(first.watchModel() != second.watchModel());
    QVERIFY(first.stackModel() != second.stackModel());
}

void tst_DebuggerEngine::nativeMixedFrame_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<int>("languages");
    QTest::addColumn<QList<int>>("frameLanguages"); // top frame first
    // "active" depends on the settings alone: mixing switched on and both languages requested.
    // "activeFrame" also needs a QML frame on top, which is why "no frames" is true for the first
    // and false for the second.
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("activeFrame");

    const int both = CppLanguage | QmlLanguage;
    QTest::newRow("QML on top") << true << both << QList<int>({QmlLanguage, CppLanguage})
                                << true << true;
    QTest::newRow("C++ on top") << true << both << QList<int>({CppLanguage, QmlLanguage})
                                << true << false;
    QTest::newRow("no frames") << true << both << QList<int>() << true << false;
    // In this row and the next a QML frame is on top, yet both results are false: the frame counts
    // for nothing unless mixing is active.
    QTest::newRow("mixing off") << false << both << QList<int>({QmlLanguage}) << false << false;
    QTest::newRow("C++ only") << true << int(CppLanguage) << QList<int>({QmlLanguage})
                              << false << false;
}

void tst_DebuggerEngine::nativeMixedFrame()
{
    QFETCH(bool, mixed);
    QFETCH(int, languages);
    QFETCH(QList<int>, frameLanguages);
    QFETCH(bool, active);
    QFETCH(bool, activeFrame);

    DebuggerRunParameters rp;
    rp.nativeMixedEnabled = mixed;
    rp.languages = languages;
    DebuggerTestEngine engine(rp);
    StackFrames frames;
    for (int language : frameLanguages) {
        StackFrame frame;
        // The size is read before the frame is appended, so levels count up from "0" at the top:
        // QML over C++ becomes levels "0" and "1".
        frame.level = QByteArray::number(frames.size());
        frame.language = language;
        frames << frame;
    }
    engine.stackHandler()->setFrames(frames);
    QCOMPARE(engine.isNativeMixedActive(), active);
    QCOMPARE(engine.isNativeMixedActiveFrame(), activeFrame);
}

void tst_DebuggerEngine::messagesReachHookAndProgramOutput_data()
{
    // Channels are given as raw numbers, so renumbering them fails here. The rows cover both
    // outcomes: 0, 4 and 12 stay with the hook, while 9, 10 and 11 also reach the run control,
    // each with its own format.
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("format"); // -1: not forwarded to the run control

    QTest::newRow("input") << 0 << -1;
    QTest::newRow("error") << 4 << -1;
    QTest::newRow("status line") << 12 << -1;
    QTest::newRow("stdout") << 9 << int(Utils::StandardOutputInline);
    QTest::newRow("stderr") << 10 << int(Utils::StandardErrorInline);
    QTest::newRow("other") << 11 << int(Utils::DebugMessage);
}

void tst_DebuggerEngine::messagesReachHookAndProgramOutput()
{
    QFETCH(int, channel);
    QFETCH(int, format);

    // Allocated on the heap because the run control deletes its engine; an engine on the stack
    // would be destroyed twice.
    auto engine = new DebuggerTestEngine;
    DebuggerRunControl runControl(nullptr, engine);
    QVERIFY(!engine->runControl()); // handed over only at the start
    runControl.start();
    QCOMPARE(engine->runControl(), &runControl);
    // Starting writes entries of its own. The log is cleared and the spy attached only afterwards,
    // so both see just the message sent below.
    m_hookCalls.clear();
    // appendMessage is overloaded, so the signal has to be picked by its argument types: run
    // control, text, format.
    QSignalSpy output(&runControl, QOverload<ProjectExplorer::RunControl *, const QString &,
                                             Utils::OutputFormat>::of(&RunControl::appendMessage));

    engine->showMessage(QLatin1String("hello"), channel, 300);
    // The whole log is compared, so the message must arrive exactly once on whichever channel.
    // Channel 9 gives "message 9 300 hello".
    QCOMPARE(m_hookCalls, QStringList{QString::fromLatin1("message %1 300 hello").arg(channel)});
    if (format < 0) {
        QCOMPARE(output.count(), 0);
    } else {
        QCOMPARE(output.count(), 1);
        QCOMPARE(output.at(0).at(1).toString(), QLatin1String("hello"));
        QCOMPARE(output.at(0).at(2).value<Utils::OutputFormat>(), Utils::OutputFormat(format));
    }
}

void tst_DebuggerEngine::localsUpdateFillsTheWatchModel()
{
    DebuggerTestEngine engine;
    QSignalSpy completed(&engine, &DebuggerEngine::stackFrameCompleted);
    GdbMi all;
    // A reply as the engine receives it, with one local variable, type sizes of which the second
    // is empty, and the Qt namespace prefix.
    all.parseTextAsTuple("data=[{iname=\"local.x\",name=\"x\",value=\"1\",type=\"int\"}],"
                         "typeinfo=[{name=\"696e74\",size=\"4\"},{name=\"6c6f6e67\",size=\"\"}],"
                         "qtnamespace=\"Q::\"");
    engine.updateLocalsView(all);

    // The variable sits below a top-level item, hence the recursive search. It ends at the first
    // hit, so a size of 1 means that the item exists.
    const QModelIndexList found = engine.watchModel()->match(
                engine.watchModel()->index(0, 0), ItemINameRole,
                QByteArray("local.x"), 1, Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // Column 1 of the same row holds the value.
    QCOMPARE(found.first().sibling(found.first().row(), 1).data()
                 .toString(), QLatin1String("1"));
    QCOMPARE(engine.qtNamespace(), QByteArray("Q::"));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(m_hookCalls.filter(QLatin1String("Rebuild Watchmodel")).size(), 1);
    // Only the start is compared, as the rest of this message is not fixed. It goes to channel 1
    // with the timeout -1.
    QVERIFY(m_hookCalls.filter(QLatin1String("Rebuild Watchmodel")).first()
                .startsWith(QLatin1String("message 1 -1 <Rebuild Watchmodel ")));
    QVERIFY(m_hookCalls.contains(QLatin1String("message 12 400 Finished retrieving data")));

    // A partial update leaves the frame incomplete.
    GdbMi partial;
    partial.parseTextAsTuple("data=[],partial=\"1\"");
    engine.updateLocalsView(partial);
    // Still the one signal from the full update. The partial reply names no namespace either, and
    // the earlier one must survive that.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(engine.qtNamespace(), QByteArray("Q::"));
}

void tst_DebuggerEngine::stopTextsAndBoxes()
{
    QCOMPARE(DebuggerEngine::msgInterrupted(), QLatin1String("Interrupted."));
    QCOMPARE(DebuggerEngine::msgStopped(), QLatin1String("Stopped."));
    // Text given by the caller is quoted; without it the message is just "Stopped.".
    QCOMPARE(DebuggerEngine::msgStopped(QLatin1String("x")), QLatin1String("Stopped: \"x\"."));
    QCOMPARE(DebuggerEngine::msgStoppedBySignal(QLatin1String("Segfault"),
                                                QLatin1String("SIGSEGV")),
             QLatin1String("Stopped: Segfault (Signal SIGSEGV)."));
    // The sentence reverses the arguments: the description comes first in the call, the thread id
    // first in the text.
    QCOMPARE(DebuggerEngine::msgStoppedByException(QLatin1String("boom"), QLatin1String("3")),
             QLatin1String("Stopped in thread 3 by: boom."));

    // What the debugger names is shown, never read as markup.
    DebuggerTestEngine engine;
    // The empty first argument has to appear as the placeholder " <Unknown> ", the second as
    // literal text with its angle brackets escaped.
    engine.showSignalReceivedBox(QString(), QLatin1String("<b>SIGX</b>"));
    QMessageBox *box = nullptr;
    // The call does not return the box, so it is looked up among the visible top-level widgets by
    // its title.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto candidate = qobject_cast<QMessageBox *>(widget);
        if (candidate && candidate->isVisible()
                && candidate->windowTitle() == QLatin1String("Signal Received"))
            box = candidate;
    }
    QVERIFY(box);
    // A box that is not modal lets showSignalReceivedBox() return at once; a blocking one would
    // hold up the test.
    QVERIFY(!box->isModal());
    QVERIFY(box->text().contains(QLatin1String("<td>&lt;b&gt;SIGX&lt;/b&gt;</td>")));
    QVERIFY(box->text().contains(QLatin1String("<td> &lt;Unknown&gt; </td>")));
    box->close();
}

void tst_DebuggerEngine::sessionStartsAndFinishesOnce()
{
    DebuggerRunParameters rp;
    rp.displayName = QLatin1String("session");
    rp.startMode = StartExternalProgram;
    auto engine = new DebuggerTestEngine(rp);
    // Becomes null when the engine is deleted, which shows at the end who owns it.
    QPointer<DebuggerTestEngine> guard(engine);
    auto runControl = new DebuggerRunControl(nullptr, engine);
    QCOMPARE(runControl->displayName(), QLatin1String("session"));
    // Hooks and run control report into one log, so the order shows.
    connect(runControl, QOverload<ProjectExplorer::RunControl *, const QString &,
                                  Utils::OutputFormat>::of(&RunControl::appendMessage),
            this, [this](ProjectExplorer::RunControl *, const QString &text, Utils::OutputFormat) {
                m_hookCalls << QLatin1String("output ") + text.trimmed();
            });
    connect(runControl, &RunControl::started, this, [this] { m_hookCalls << "signal started"; });
    connect(runControl, &RunControl::finished, this, [this] { m_hookCalls << "signal finished"; });

    QVERIFY(!runControl->isRunning());
    // Running and EngineSetupRequested are visible as soon as start() returns, but setupEngine()
    // waits for the event loop, which QTRY_COMPARE spins.
    runControl->start();
    QVERIFY(runControl->isRunning());
    QCOMPARE(engine->state(), EngineSetupRequested);
    QVERIFY(engine->calls.isEmpty()); // the set-up step is queued
    QTRY_COMPARE(engine->calls, QStringList{"setupEngine"});
    // The session hook runs before the started signal, and the views are refreshed before the
    // first output appears.
    QCOMPARE(m_hookCalls, (QStringList{"started session", "signal started",
                                       "updateActionState session", "output Debugging starts"}));

    // The engine gives up; the finish step reaches the run control once.
    m_hookCalls.clear();
    // notifyEngineShutdownOk() answers a shutdown request, so the engine is put into that state
    // first.
    engine->setState(EngineShutdownRequested, true);
    engine->notifyEngineShutdownOk();
    QCOMPARE(engine->state(), DebuggerFinished);
    // The engine is finished at once, but the run control learns of it through a queued step, so
    // this has to be awaited.
    QTRY_VERIFY(!runControl->isRunning());
    // The filter keeps what contains "finish" and drops the view refreshes. The output must come
    // before the hook, and the hook before the signal.
    QCOMPARE(m_hookCalls.filter(QLatin1String("finish")),
             (QStringList{"output Debugging has finished", "finished session", "signal finished"}));
    QVERIFY(!engine->runControl());

    // Finishing a second time still refreshes the views, once for each state change, but must not
    // report another end of the session. The short wait gives a queued finish step time to show up
    // in the log.
    m_hookCalls.clear();
    engine->setState(InferiorStopOk, true);
    engine->setState(DebuggerFinished, true);
    QTest::qWait(20);
    QCOMPARE(m_hookCalls,
             (QStringList{"updateActionState session", "updateActionState session"}));

    // Deleting the run control takes the engine with it.
    delete runControl;
    QVERIFY(guard.isNull());
}

void tst_DebuggerEngine::stopAsksEngineToExit()
{
    auto engine = new DebuggerTestEngine;
    DebuggerRunControl runControl(nullptr, engine);
    runControl.start();
    // Forced before the event loop has run the queued set-up step, so the program counts as
    // running without a real start.
    engine->setState(InferiorRunOk, true);
    // A running program is interrupted first; the rest of the way is queued.
    QCOMPARE(runControl.stop(), RunControl::StopPending);
    QCOMPARE(engine->state(), InferiorStopRequested);
    QVERIFY(engine->isDying());
    // Plays the backend's answer to the interrupt. Because the engine is dying, it goes on to shut
    // down the program and does not rest in the stopped state.
    engine->notifyInferiorStopOk();
    QCOMPARE(engine->state(), InferiorShutdownRequested);
    // Only the presence of the step is checked, since the set-up step queued by start() may be
    // recorded as well.
    QTRY_VERIFY(engine->calls.contains(QLatin1String("shutdownInferior")));
}

void tst_DebuggerEngine::engineCreatorErrorsAreCollected()
{
    QString error;
    DebuggerRunParameters rp;
    // No creator is installed at this point; the function must return null and give a reason.
    QVERIFY(!createDebuggerRunControl(rp, nullptr, &error, ProjectExplorer::Constants::DEBUG_RUN_MODE));
    QVERIFY(!error.isEmpty());

    setEngineCreator([](const DebuggerRunParameters &, QStringList *errors) -> DebuggerEngine * {
        *errors << QLatin1String("first") << QLatin1String("second");
        return nullptr;
    });
    QVERIFY(!createDebuggerRunControl(rp, nullptr, &error, ProjectExplorer::Constants::DEBUG_RUN_MODE));
    // The creator's errors are joined by line breaks and followed by a closing line with the
    // engine type. The text of the earlier failure is replaced, not extended.
    QCOMPARE(error, QLatin1String("first\nsecond\n"
                                  "Unable to create a debugger engine of the type \"No engine\""));

    setEngineCreator([](const DebuggerRunParameters &p, QStringList *) -> DebuggerEngine * {
        return new DebuggerTestEngine(p);
    });
    rp.displayName = QLatin1String("made");
    // The caller owns the returned run control, and through it the engine.
    std::unique_ptr<DebuggerRunControl> rc(
        createDebuggerRunControl(rp, nullptr, &error, ProjectExplorer::Constants::DEBUG_RUN_MODE));
    QVERIFY(rc);
    QCOMPARE(rc->engine()->objectName(), QLatin1String("made"));
    QCOMPARE(rc->runMode(), Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE));
}

void tst_DebuggerEngine::itemManagerFileAndRegistry()
{
    // While it lives, this object is the instance behind the static functions, so each test that
    // uses them creates one first.
    DebuggerItemManager manager;
    manager.restoreDebuggers();
    QCOMPARE(DebuggerItemManager::instance(), &manager);
    QCOMPARE(manager.settingsFileName(), m_dir->path() + QLatin1String("/vortane/debuggers.xml"));
    QVERIFY(DebuggerItemManager::debuggers().isEmpty());

    // Attached after restoring, so the count at the end covers only the three changes made here:
    // adding, renaming and removing.
    QSignalSpy changed(&manager, &DebuggerItemManager::debuggersChanged);
    DebuggerItem item;
    item.setUnexpandedDisplayName(QLatin1String("System GDB"));
    item.setEngineType(GdbEngineType);
    item.setCommand(Utils::FileName::fromString("gdb"));
    const QVariant id = DebuggerItemManager::registerDebugger(item);
    QVERIFY(id.isValid());
    QVERIFY(DebuggerItemManager::findById(id));
    QCOMPARE(DebuggerItemManager::findById(id)->displayName(), QLatin1String("System GDB"));
    QVERIFY(DebuggerItemManager::findById(id)->isValid());

    // With the known id set, registering updates the existing entry: the same id comes back and
    // the list stays at one item.
    item.setId(id);
    item.setUnexpandedDisplayName(QLatin1String("Renamed"));
    QCOMPARE(DebuggerItemManager::registerDebugger(item), id);
    QCOMPARE(DebuggerItemManager::debuggers().size(), 1);
    QCOMPARE(DebuggerItemManager::findById(id)->displayName(), QLatin1String("Renamed"));

    DebuggerItemManager::deregisterDebugger(id);
    QVERIFY(!DebuggerItemManager::findById(id));
    QCOMPARE(changed.count(), 3);
}

void tst_DebuggerEngine::kitDebugger()
{
    // Declared before the kit so that the manager outlives it.
    DebuggerItemManager manager;
    ProjectExplorer::Kit kit(Core::Id("Test.Kit"));

    QCOMPARE(DebuggerKitInformation::displayString(&kit), QLatin1String("No Debugger"));
    QCOMPARE(DebuggerKitInformation::displayString(nullptr), QLatin1String("No Debugger"));
    QVERIFY(!DebuggerKitInformation::isValidDebugger(&kit));
    {
        // Asking for the engine type of a kit without a debugger gives 0 and a soft assertion. The
        // block limits the log to that one call.
        TestLib::MessageLog log;
        QCOMPARE(DebuggerKitInformation::engineType(&kit), 0);
        QCOMPARE(log.softAssertions(), QStringList{"item"});
    }

    DebuggerItem cdb;
    cdb.setUnexpandedDisplayName(QLatin1String("Console"));
    cdb.setEngineType(CdbEngineType);
    // The test program itself serves as the command: an absolute path that exists and can be
    // executed on any platform, so the item validates without the real debugger.
    cdb.setCommand(Utils::FileName::fromString(QCoreApplication::applicationFilePath()));
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(cdb));
    QVERIFY(DebuggerKitInformation::debugger(&kit));
    QCOMPARE(DebuggerKitInformation::engineType(&kit), 4);
    QVERIFY(DebuggerKitInformation::isValidDebugger(&kit));
    QVERIFY(DebuggerKitInformation::displayString(&kit).contains(QLatin1String("CDB Engine")));

    // A debugger whose absolute command cannot run has a configuration error.
    DebuggerItem broken;
    broken.setEngineType(GdbEngineType);
    broken.setCommand(Utils::FileName::fromString(m_dir->filePath("missing-gdb")));
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(broken));
    QVERIFY(!DebuggerKitInformation::isValidDebugger(&kit));
    QCOMPARE(DebuggerKitInformation().validate(&kit).size(), 1);
}

void tst_DebuggerEngine::fillParametersFromKit()
{
    DebuggerItemManager manager;
    ProjectExplorer::Kit kit(Core::Id("Test.Kit"));
    DebuggerRunParameters rp;
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi(); // no tool chains here
    QString error;
    QVERIFY(!fillParameters(&rp, nullptr, &error));
    QCOMPARE(error, QLatin1String("No kit found."));
    // C++ debugging asks for a kit debugger that validates.
    DebuggerItem missing;
    missing.setEngineType(GdbEngineType);
    missing.setCommand(Utils::FileName::fromString(m_dir->filePath("missing-gdb")));
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(missing));
    // Requesting C++ is what makes the broken command matter; fillParameters() then fails with a
    // message.
    rp.languages = CppLanguage;
    QVERIFY(!fillParameters(&rp, &kit, &error));
    QVERIFY(!error.isEmpty());
    // Taken back so that the next command is not validated: /usr/bin/gdb need not exist on the
    // machine running the test.
    rp.languages = NoLanguage;

    DebuggerItem gdb;
    gdb.setEngineType(GdbEngineType);
    gdb.setCommand(Utils::FileName::fromString("/usr/bin/gdb"));
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(gdb));
    QVERIFY(fillParameters(&rp, &kit, &error));
    QCOMPARE(rp.debuggerCommand, QLatin1String("/usr/bin/gdb"));
    QCOMPARE(rp.masterEngineType, int(GdbEngineType));

    // A chosen engine stays; the debugger is always the kit's.
    DebuggerRunParameters own;
    own.toolChainAbi = rp.toolChainAbi;
    // Both fields are filled in beforehand to show the difference: "mine" is overwritten by the
    // kit's command, while the engine type is kept.
    own.debuggerCommand = QLatin1String("mine");
    own.masterEngineType = CdbEngineType;
    QVERIFY(fillParameters(&own, &kit, &error));
    QCOMPARE(own.debuggerCommand, QLatin1String("/usr/bin/gdb"));
    QCOMPARE(own.masterEngineType, int(CdbEngineType));
}

void tst_DebuggerEngine::scheduleDebugRunReportsOrStarts()
{
    DebuggerItemManager manager;
    DebuggerRunParameters rp;
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi();
    rp.startMessage = QLatin1String("Attaching to 42...");

    // No kit given and none to choose.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    QVERIFY(!scheduleDebugRun(rp, nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 10000);
    QCOMPARE(seen->text, QLatin1String("No kit found."));
    // A run that fails for want of a kit must not announce its start message.
    QVERIFY(m_hookCalls.isEmpty());

    ProjectExplorer::Kit kit(Core::Id("Test.Kit"));
    DebuggerItem gdb;
    gdb.setEngineType(GdbEngineType);
    gdb.setCommand(Utils::FileName::fromString("gdb"));
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(gdb));
    QStringList created;
    setEngineCreator([&created](const DebuggerRunParameters &p, QStringList *) -> DebuggerEngine * {
        created << p.debuggerCommand;
        return new DebuggerTestEngine(p);
    });
    // Without an output pane the run control is dropped; no dangling result.
    QVERIFY(!scheduleDebugRun(rp, &kit));
    // The command was already filled in from the kit when the creator was called.
    QCOMPARE(created, QStringList{"gdb"});
    // The start message is the only entry, so the session itself never started.
    QCOMPARE(m_hookCalls, QStringList{"message 0 -1 Attaching to 42..."});
}

void tst_DebuggerEngine::aspectLanguages()
{
    DebuggerRunConfigurationAspect aspect(nullptr);
    // Automatic without a project debugs neither language.
    QVERIFY(!aspect.useCppDebugger());
    QVERIFY(!aspect.useQmlDebugger());

    aspect.setUseCppDebugger(EnabledLanguage);
    aspect.setUseQmlDebugger(DisabledLanguage);
    QVERIFY(aspect.useCppDebugger());
    QVERIFY(!aspect.useQmlDebugger());

    QVariantMap map;
    aspect.toMap(map);
    DebuggerRunConfigurationAspect restored(nullptr);
    restored.fromMap(map);
    QCOMPARE(restored.cppDebuggerStatus(), EnabledLanguage);
    QCOMPARE(restored.qmlDebuggerStatus(), DisabledLanguage);
    std::unique_ptr<DebuggerRunConfigurationAspect> copy(aspect.clone(nullptr));
    QCOMPARE(copy->cppDebuggerStatus(), EnabledLanguage);

    // The automatic choice is stored under its own key.
    map.insert(QLatin1String("RunConfiguration.UseCppDebuggerAuto"), true);
    restored.fromMap(map);
    QCOMPARE(restored.cppDebuggerStatus(), AutoEnabledLanguage);
}

void tst_DebuggerEngine::factoryRunsDebugModesOnly()
{
    DebuggerRunControlFactory factory(this);
    // Without a run configuration even the debug mode is refused.
    QVERIFY(!factory.canRun(nullptr, ProjectExplorer::Constants::DEBUG_RUN_MODE));
    // The caller owns the new aspect.
    std::unique_ptr<ProjectExplorer::IRunConfigurationAspect> aspect(
        factory.createRunConfigurationAspect(nullptr));
    QVERIFY(qobject_cast<DebuggerRunConfigurationAspect *>(aspect.get()));
}

void tst_DebuggerEngine::sourcePathMapRoundTrip()
{
    DebuggerSourcePathMappingWidget widget;
    QMap<QString, QString> map;
    // Inserted in reverse on purpose: QMap sorts by key, so "/build/a" must end up in the first
    // row.
    map.insert(QLatin1String("/build/b"), QLatin1String("/src/b"));
    map.insert(QLatin1String("/build/a"), QLatin1String("/src/a"));
    widget.setSourcePathMap(map);
    auto view = widget.findChild<QTreeView *>(QLatin1String("sourcePathMappingView"));
    QVERIFY(view);
    QAbstractItemModel *table = view->model();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->index(0, 0).data().toString(), QLatin1String("/build/a")); // map order
    QCOMPARE(widget.sourcePathMap(), map);

    // Setting a map replaces the rows, and an empty one clears them. The model object stays the
    // same, so the pointer taken above can still be used.
    widget.setSourcePathMap({});
    QCOMPARE(table->rowCount(), 0);
}

void tst_DebuggerEngine::sourcePathMapSkipsEmptyAndKeepsLastEqualSource()
{
    DebuggerSourcePathMappingWidget widget;
    auto view = widget.findChild<QTreeView *>(QLatin1String("sourcePathMappingView"));
    QVERIFY(view);
    // "Add" allows one unfinished row at a time, so the rows go in through the model.
    auto table = qobject_cast<SourcePathMappingModel *>(view->model());
    QVERIFY(table);
    // Reading the rows from top to bottom, the second and third are skipped for an empty side, and
    // the last overwrites "/first" with "/second", leaving one pair.
    const QList<QPair<QString, QString>> rows = {
        {"/a", "/first"}, {"", "/no-source"}, {"/b", ""}, {"/a", "/second"}};
    for (const auto &row : rows)
        table->addMapping(row.first, row.second);
    // All four rows stay in the table; they are sorted out only when the map is read.
    QCOMPARE(table->rowCount(), 4);
    QMap<QString, QString> expected;
    expected.insert(QLatin1String("/a"), QLatin1String("/second"));
    QCOMPARE(widget.sourcePathMap(), expected);
}

// Creates the application object that the widgets and message boxes need. The moc output is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_DebuggerEngine)

#include "tst_debuggerengine.moc"
