/*
 * Drives debugger sessions from start to finish with test engines and checks what the user would
 * see: mode, current engine, views, status line, log and open documents. Most session tests call
 * onSessionStarted() and onSessionFinished() directly, while one goes through a run control. A
 * start lists the engine in the snapshot handler, makes it current and enters the Debug mode; an
 * end falls back to a remaining engine or to the dummy engine. init() puts the application in Edit
 * mode and cleanup() empties the engine list, because dd and the settings are shared by all tests.
 * The return to the earlier mode and the log output are deferred, so they are polled for.
 */
#include <testlib/debuggertestengine.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/insidevortane.h>

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerrunconfigurationaspect.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>
#include <debugger/snapshothandler.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <utils/basetreeview.h>
#include <utils/savedaction.h>
#include <utils/statuslabel.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

// Gives an invalid id when there is no current mode, so comparisons fail cleanly instead of
// dereferencing null.
static Core::Id currentModeId()
{
    Core::IMode *mode = Core::ModeManager::currentMode();
    return mode ? mode->id() : Core::Id();
}

// Without a log window the result is an empty string, so a contains() check fails rather than
// crashes.
static QString logOutput()
{
    return dd->m_logWindow ? dd->m_logWindow->outputContents() : QString();
}

static QString logInput()
{
    return dd->m_logWindow ? dd->m_logWindow->inputContents() : QString();
}

class tst_DebuggerSessions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sessionStartShowsAndLogs();
    void lastSessionEndReturnsAfterEventLoop();
    void lastSessionEndKeepsDebugModeWithoutSwitch();
    void endingOneOfTwoSessionsKeepsTheOther();
    void switchAndShowEngine();
    void sessionThroughRunControl();
    void waitCursor();
    void debuggerDocumentsAtSessionEnd();
    void messageRoutes();
    void statusLineShowsMarkupAsText();
    void dummyEngineWithoutProject();
    void dummyEngineFollowsTheRunConfiguration();
    void startParameters_data();
    void startParameters();

private:
    // The name serves both as display name, which appears in the status line and log, and as
    // object name. The languages value is a set of bits: 0 is logged as "any", 1 as "c++" and 3 as
    // "c++ qml". The caller owns the engine and must keep it alive while a session uses it.
    std::unique_ptr<DebuggerTestEngine> newEngine(const QString &name, int languages = 0)
    {
        DebuggerRunParameters parameters;
        parameters.displayName = name;
        parameters.languages = languages;
        auto engine = std::make_unique<DebuggerTestEngine>(parameters);
        engine->setObjectName(name);
        return engine;
    }

    // The value found by init(), written back by cleanup(), since several tests change this
    // setting.
    QVariant m_switchModeOnExit;
};

void tst_DebuggerSessions::init()
{
    QVERIFY(dd);
    m_switchModeOnExit = settingAction(SwitchModeOnExit)->value();
    // A session start remembers the mode it found, so the tests that expect a return to Edit
    // depend on starting from there.
    Core::ModeManager::activateMode("Edit");
    QCOMPARE(currentModeId(), Core::Id("Edit"));
}

// Runs after a failed test too, when that test may have left its session open. The local engines
// of the test are already destroyed by then, so the list is emptied and the dummy engine made
// current before the next test begins.
void tst_DebuggerSessions::cleanup()
{
    settingAction(SwitchModeOnExit)->setValue(m_switchModeOnExit);
    if (dd->m_snapshotHandler)
        dd->m_snapshotHandler->removeAll();
    dd->switchToEngine(nullptr);
}

void tst_DebuggerSessions::sessionStartShowsAndLogs()
{
    // The 1 is the languages value that must show up as "c++" in the logged parameters below.
    auto engine = newEngine("Starter", 1);
    onSessionStarted(engine.get());

    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));
    // The mode found at the start is kept for the return at the session's end.
    QCOMPARE(dd->m_previousMode, Core::Id("Edit"));
    QCOMPARE(currentEngine(), engine.get());
    QCOMPARE(dd->m_snapshotHandler->size(), 1);
    QCOMPARE(dd->m_snapshotHandler->at(0), engine.get());
    // Just the beginning is compared, because the ABI that follows depends on the machine.
    QVERIFY(dd->m_statusLabel->text().startsWith("Starting debugger \"Starter\" for ABI \""));
    QVERIFY(!dd->m_reverseDirectionAction->isEnabled());
    QVERIFY(!dd->m_reverseDirectionAction->isChecked());
    // Making an engine current also gives its models to the views; without that they would go on
    // showing the previous engine's data.
    QCOMPARE(dd->m_localsView->model(), engine->watchModel());
    QCOMPARE(dd->m_stackView->model(), engine->stackModel());
    // Log lines begin with a letter for their channel, here "d", followed directly by the text.
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("dStart parameters: 'Starter' mode: 0"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("dDebugger settings: "), 10000);
    QVERIFY(logOutput().contains("dLanguages: c++ "));

    onSessionFinished(engine.get());
    // With the last engine gone the dummy engine takes over, so currentEngine() does not turn
    // null.
    QCOMPARE(currentEngine()->objectName(), QString("DummyEngine"));
    QCOMPARE(dd->m_snapshotHandler->size(), 0);
}

void tst_DebuggerSessions::lastSessionEndReturnsAfterEventLoop()
{
    settingAction(SwitchModeOnExit)->setValue(true);
    // Switched on to prove that the end of the last session switches it off again.
    settingAction(OperateByInstruction)->setValue(true);
    auto engine = newEngine("Returner");
    onSessionStarted(engine.get());
    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));

    onSessionFinished(engine.get());
    // Deferred: whoever ended the session still sees the Debug mode.
    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));
    // The remembered mode is already cleared here although the return to Edit is still pending.
    QVERIFY(!dd->m_previousMode.isValid());
    QVERIFY(!boolSetting(OperateByInstruction));
    QCOMPARE(dd->m_statusLabel->text(), QString("Debugger finished."));
    QTRY_COMPARE_WITH_TIMEOUT(currentModeId(), Core::Id("Edit"), 10000);
}

void tst_DebuggerSessions::lastSessionEndKeepsDebugModeWithoutSwitch()
{
    settingAction(SwitchModeOnExit)->setValue(false);
    auto engine = newEngine("Stayer");
    onSessionStarted(engine.get());
    onSessionFinished(engine.get());
    // Gives a deferred mode change the chance to run. Without this the check below would pass even
    // if one were queued, because it would look too early.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));
}

void tst_DebuggerSessions::endingOneOfTwoSessionsKeepsTheOther()
{
    settingAction(SwitchModeOnExit)->setValue(true);
    auto first = newEngine("First");
    auto second = newEngine("Second");
    onSessionStarted(first.get());
    onSessionStarted(second.get());
    // The second start found the Debug mode current.
    QCOMPARE(dd->m_previousMode, Core::Id("Mode.Debug"));
    QCOMPARE(currentEngine(), second.get());

    // Drops what the start recorded, so an "updateAll" found afterwards must stem from the end of
    // the second session.
    first->calls.clear();
    onSessionFinished(second.get());
    QCOMPARE(currentEngine(), first.get());
    QCOMPARE(dd->m_snapshotHandler->size(), 1);
    // The engine that becomes current again has to refresh its views, which were showing the
    // second engine until now.
    QVERIFY(first->calls.contains("updateAll"));
    QCOMPARE(dd->m_localsView->model(), first->watchModel());
    // Runs deferred work, which would include a return to another mode. None may happen while a
    // session is left, even with SwitchModeOnExit on.
    QCoreApplication::processEvents();
    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));

    // Not listed: nothing changes.
    onSessionFinished(second.get());
    QCOMPARE(currentEngine(), first.get());
    QCOMPARE(dd->m_snapshotHandler->size(), 1);
}

void tst_DebuggerSessions::switchAndShowEngine()
{
    auto engine = newEngine("Shown");
    dd->switchToEngine(engine.get());
    QCOMPARE(currentEngine(), engine.get());
    // Forgets the calls made by the first switch, so that the repeated one can be compared with an
    // empty list.
    engine->calls.clear();

    // Already current: no reset of location or models.
    dd->switchToEngine(engine.get());
    QVERIFY(engine->calls.isEmpty());

    // Showing passes through the dummy engine and sets the models anew.
    dd->showEngine(engine.get(), false);
    // Comparing the whole list also rules out extra calls: with false there is a location reset
    // alone, and with true an "updateAll" follows it.
    QCOMPARE(engine->calls, QStringList({"resetLocation"}));
    QCOMPARE(currentEngine(), engine.get());
    QCOMPARE(dd->m_threadsView->model(), engine->threadsModel());
    engine->calls.clear();
    dd->showEngine(engine.get(), true);
    QCOMPARE(engine->calls, QStringList({"resetLocation", "updateAll"}));

    // Null stands for the dummy engine; it becomes current and the views take its models.
    dd->switchToEngine(nullptr);
    QCOMPARE(currentEngine(), dd->dummyEngine());
    QCOMPARE(dd->m_threadsView->model(), dd->dummyEngine()->threadsModel());
}

void tst_DebuggerSessions::sessionThroughRunControl()
{
    settingAction(SwitchModeOnExit)->setValue(true);
    DebuggerRunParameters parameters;
    parameters.displayName = "Controlled";
    auto engine = new DebuggerTestEngine(parameters);
    engine->setObjectName("Controlled");
    std::unique_ptr<Debugger::DebuggerRunControl> runControl(
        new Debugger::DebuggerRunControl(nullptr, engine));

    // Starting through the run control must lead to the same mode and current engine as a direct
    // call of onSessionStarted().
    runControl->start();
    QCOMPARE(currentModeId(), Core::Id("Mode.Debug"));
    QCOMPARE(currentEngine(), engine);
    // The engine's setup may begin after start() has returned, so it is waited for.
    QTRY_VERIFY(engine->calls.contains("setupEngine"));

    // No shutdown was requested through the normal path here, so the state is set by hand before
    // the engine reports that its shutdown succeeded.
    engine->setState(Debugger::EngineShutdownRequested, true);
    engine->notifyEngineShutdownOk();
    // The end of the run reaches dd through the run control, possibly with a delay. Once the dummy
    // engine is current, no session may be counted any more.
    QTRY_COMPARE(currentEngine(), dd->dummyEngine());
    QVERIFY(!hasDebuggingSessions());
    QTRY_COMPARE_WITH_TIMEOUT(currentModeId(), Core::Id("Edit"), 10000);
}

void tst_DebuggerSessions::waitCursor()
{
    QVERIFY(mainWindow());
    dd->setWaitCursor(true);
    QVERIFY(dd->m_waitCursorShown);
    // The cast gives the braced list one element type, which the loop needs in order to deduce it;
    // the log window's own pointer type differs from the others.
    for (QWidget *window : {dd->m_breakWindow, dd->m_stackWindow, dd->m_snapshotWindow,
                            static_cast<QWidget *>(dd->m_logWindow)})
        QCOMPARE(window->cursor().shape(), Qt::WaitCursor);
    // The inspector window is left out of the wait cursor.
    QVERIFY(dd->m_inspectorWindow->cursor().shape() != Qt::WaitCursor);
    dd->setWaitCursor(false);
    QCOMPARE(dd->m_stackWindow->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(dd->m_logWindow->cursor().shape(), Qt::ArrowCursor);
}

void tst_DebuggerSessions::debuggerDocumentsAtSessionEnd()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One file per outcome: a modified one stays open, one is closed because of its name, an
    // ordinary one stays open, one is closed as a disassembler view, and one was not opened by the
    // debugger at all.
    const QStringList names = {"modified.txt", "qeventdispatcher_unix.txt", "kept.txt",
                               "disassembler.txt", "mine.txt"};
    QMap<QString, Core::IDocument *> documents;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text\n");
        file.close();
        Core::IEditor *editor = Core::EditorManager::openEditor(file.fileName());
        QVERIFY2(editor, qPrintable(name));
        documents.insert(name, editor->document());
        // Documents carrying this property are the ones the debugger may close; "mine.txt" goes
        // without it and must be left alone.
        if (name != "mine.txt")
            editor->document()->setProperty("OpenedByDebugger", true);
        if (name == "modified.txt") {
            auto edit = qobject_cast<QPlainTextEdit *>(editor->widget());
            QVERIFY(edit);
            // Typing into the widget marks the document as modified, just as a user's edit would.
            edit->insertPlainText("change");
            QVERIFY(editor->document()->isModified());
        }
    }
    documents.value("disassembler.txt")->setProperty("DisassemblerView", true);
    // A modified disassembler view would be closed if modified ones were not kept.
    settingAction(CloseBuffersOnExit)->setValue(false);
    // Together with the setting above, this asks for disassembler views to be closed and other
    // debugger documents to be kept.
    settingAction(CloseMemoryBuffersOnExit)->setValue(true);

    dd->closeDebuggerDocuments();

    const QList<Core::IDocument *> open = Core::DocumentModel::openedDocuments();
    Core::IDocument *modified = documents.value("modified.txt");
    QVERIFY(open.contains(modified));
    // A document that stays open loses its mark and from then on counts as the user's own, so a
    // later session end will not take it for a debugger document.
    QCOMPARE(modified->property("OpenedByDebugger").toBool(), false);
    // Closed although CloseBuffersOnExit is off. It differs from "kept.txt" in nothing but its
    // name, so the name decides.
    QVERIFY(!open.contains(documents.value("qeventdispatcher_unix.txt")));
    QVERIFY(!open.contains(documents.value("disassembler.txt")));
    QVERIFY(open.contains(documents.value("kept.txt")));
    QCOMPARE(documents.value("kept.txt")->property("OpenedByDebugger").toBool(), false);
    QVERIFY(open.contains(documents.value("mine.txt")));

    // The three survivors are closed so that no editor is left for later tests when the temporary
    // directory is removed.
    Core::EditorManager::closeDocuments({modified, documents.value("kept.txt"),
                                         documents.value("mine.txt")}, false);
}

void tst_DebuggerSessions::messageRoutes()
{
    // Channel 4 puts "ERROR: " in front of the text and writes it to the input pane as well as to
    // the output pane, where the letter "e" precedes it.
    dd->showMessage("boom", 4);
    QVERIFY(logInput().contains("ERROR: boom"));
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("eERROR: boom"), 10000);

    // Channel 0 also reaches both panes, but the text is unchanged and its output mark is "<".
    dd->showMessage("sent", 0);
    QVERIFY(logInput().contains("sent"));
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("<sent"), 10000);

    // The label has a single line, so the break is dropped and "first\nsecond" reads
    // "firstsecond". The log keeps both lines and marks each with "s".
    dd->showStatus("first\nsecond", -1);
    QCOMPARE(dd->m_statusLabel->text(), QString("firstsecond"));
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("sfirst\nssecond"), 10000);

    // The status line only: nothing is logged under channel 12's own name.
    const QString inputBefore = logInput();
    dd->showMessage("status only", 12, -1);
    QCOMPARE(dd->m_statusLabel->text(), QString("status only"));
    // Unlike channels 0 and 4 above, this one leaves the input pane untouched.
    QCOMPARE(logInput(), inputBefore);
    QTRY_VERIFY_WITH_TIMEOUT(logOutput().contains("sstatus only"), 10000);
}

void tst_DebuggerSessions::statusLineShowsMarkupAsText()
{
    QVERIFY(mainWindow());
    Utils::StatusLabel *label = dd->m_statusLabel;
    dd->showMessage("Library /tmp/lib.so loaded", 12, -1);
    // The height for a text without markup is the yardstick for the text with tags further down.
    const int oneLine = label->sizeHint().height();

    // Library and program names reach the status line as they are on disk.
    const QString message("Library /tmp/<b>lib</b><br>x.so loaded");
    dd->showMessage(message, 12, -1);
    QCOMPARE(label->text(), message);
    // Taken for markup, the break makes a second line and the tags vanish.
    QCOMPARE(label->sizeHint().height(), oneLine);
    // If the tags were interpreted they would take no room and the hint would be narrower than the
    // literal text. The text() check alone cannot show this, because it returns the string
    // whichever way it is drawn.
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(message));
}

void tst_DebuggerSessions::dummyEngineWithoutProject()
{
    DebuggerEngine *dummy = dd->dummyEngine();
    QCOMPARE(dummy->objectName(), QString("DummyEngine"));
    QCOMPARE(dummy->parent(), dd);
    // Asking again gives the same object, which is a child of dd, so callers may compare pointers
    // to recognise it.
    QCOMPARE(dd->dummyEngine(), dummy);
    QVERIFY(!dummy->acceptsDebuggerCommands());
    // No project open: nothing is possible.
    QVERIFY(!dummy->hasCapability(0x441400));
    QVERIFY(!dummy->hasCapability(0x8000));
}

void tst_DebuggerSessions::dummyEngineFollowsTheRunConfiguration()
{
    using namespace ProjectExplorer;
    // Builds the chain that the dummy engine consults: a kit, a project with a target for that
    // kit, and a run configuration in the target.
    auto kit = new Kit(Core::Id("Sessions.Kit"));
    KitManager::registerKit(kit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto project = new TestLib::FakeProject("Capable", {}, dir.filePath("capable.pro"));
    auto target = new Target(project, kit);
    auto runConfiguration = new TestLib::FakeRunConfiguration(target, "run");
    target->addRunConfiguration(runConfiguration);
    project->addTarget(target);
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);
    // The project tree takes up the startup project with a delay, and the capability checks need
    // it to be current.
    QTRY_COMPARE_WITH_TIMEOUT(ProjectTree::currentProject(), project, 10000);

    auto aspect = runConfiguration->extraAspect<Debugger::DebuggerRunConfigurationAspect>();
    QVERIFY(aspect);
    // Fetched once and kept: the answers below change with the aspect while the engine stays the
    // same, so they are worked out at the time of the call.
    DebuggerEngine *dummy = dd->dummyEngine();
    aspect->setUseCppDebugger(Debugger::EnabledLanguage);
    // Tested one at a time, because a check of the combined mask could succeed with just one of
    // the bits present.
    for (unsigned bit : {0x400u, 0x1000u, 0x40000u, 0x400000u})
        QVERIFY2(dummy->hasCapability(bit), qPrintable(QString::number(bit, 16)));
    QVERIFY(!dummy->hasCapability(0x8000));
    QVERIFY(!dummy->hasCapability(0x800));

    aspect->setUseCppDebugger(Debugger::DisabledLanguage);
    QVERIFY(dummy->hasCapability(0x8000));
    // With C++ switched off none of the four bits may remain, and 0x8000 has taken their place.
    QVERIFY(!dummy->hasCapability(0x441400));

    // The project goes first because its target was built on the kit.
    SessionManager::removeProject(project);
    KitManager::deregisterKit(kit);
}

// Each row gives the inputs, the pieces of text that must occur and the pieces that must not,
// since the full text contains machine-dependent parts such as the ABI.
void tst_DebuggerSessions::startParameters_data()
{
    QTest::addColumn<int>("languages");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    // An empty remote channel or project leaves its line out altogether, whereas the sysroot line
    // is printed even when empty.
    QTest::newRow("any") << 0 << QString() << QString()
                         << QStringList({"Languages: any\n", "Sysroot: \n"})
                         << QStringList({"Remote: ", "Project: "});
    // 3 is 1 for C++ plus 2 for QML. The word "any" is reserved for the value 0.
    QTest::newRow("c++ qml") << 3 << QString() << QString()
                             << QStringList({"Languages: c++ qml\n"}) << QStringList({"any"});
    // The search directories are joined by a space and the label is compared letter for letter
    // with what the log prints.
    QTest::newRow("project") << 1 << "/src/p" << QString()
                             << QStringList({"Project: /src/p\n",
                                             "Addtional Search Directories:/a /b\n"})
                             << QStringList();
    QTest::newRow("password middle") << 1 << QString() << "host:22,user=me,password=se,cret,x=1"
                                     << QStringList({"Remote: host:22,user=me,password=****,cret,x=1\n"})
                                     << QStringList({"se,"});
    // No comma follows the value here, so everything up to the end of the string is replaced by
    // the four stars.
    QTest::newRow("password last") << 1 << QString() << "host:22,password=s3cr3t"
                                   << QStringList({"Remote: host:22,password=****\n"})
                                   << QStringList({"s3cr3t"});
    QTest::newRow("no password") << 1 << QString() << "host:22"
                                 << QStringList({"Remote: host:22\n"}) << QStringList();
}

void tst_DebuggerSessions::startParameters()
{
    QFETCH(int, languages);
    QFETCH(QString, project);
    QFETCH(QString, remote);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    DebuggerRunParameters parameters;
    parameters.displayName = "app";
    parameters.startMode = 3;
    parameters.languages = languages;
    parameters.projectSourceDirectory = project;
    parameters.additionalSearchDirectories = QStringList({"/a", "/b"});
    parameters.remoteChannel = remote;
    parameters.debugSourceLocation = QStringList({"/x", "/y"});

    const QString text = startParametersText(parameters);
    // The first line is fixed by the name and start mode set above; the text after "ABI: " is left
    // open.
    QVERIFY2(text.startsWith("Start parameters: 'app' mode: 3\nABI: "), qPrintable(text));
    // The source locations close the text and are joined by a colon: "/x" and "/y" give "/x:/y".
    QVERIFY2(text.endsWith("Debug Source Location: /x:/y\n"), qPrintable(text));
    for (const QString &line : expected)
        QVERIFY2(text.contains(line), qPrintable(text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(text));
    // Only the log is masked.
    QCOMPARE(parameters.remoteChannel, remote);
}

int main(int argc, char **argv)
{
    tst_DebuggerSessions test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggersessions.moc"
