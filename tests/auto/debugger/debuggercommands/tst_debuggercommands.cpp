/*
 * Checks, inside the running program, which commands the debugger plugin registers and how its
 * window, docks, views and tool bar are put together. The slots share dd and depend on their
 * order: the first ones need the window not to exist yet, and enteringTheModeBuildsTheWindow()
 * stores column widths before it has the window built, which views() later expects to find. The
 * slots after that call ensureDebugWindow() where they need the window, which does nothing once it
 * is there. Reverse debugging depends on an environment variable, so its test runs this program
 * again with the variable set.
 */
#include <testlib/insidevortane.h>
#include <testlib/rerunself.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/editormanager/editormanager_p.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/localsandexpressionswindow.h>
#include <debugger/debugmode.h>
#include <debugger/watchtreeview.h>
#include <utils/basetreeview.h>
#include <utils/proxyaction.h>
#include <utils/savedaction.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

using namespace Core;
using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Set for the second run of this program, where it also tells reverseDirectionNeedsTheVariable()
// which half to check.
const char reverseVariable[] = "ORB_DEBUGGER_ENABLE_REVERSE";

// Looks at the direct entries of the menu, so an action in a submenu does not count. A container
// that is missing or has no menu gives false.
bool menuHolds(const char *containerId, QAction *action)
{
    ActionContainer *container = ActionManager::actionContainer(containerId);
    return container && container->menu() && container->menu()->actions().contains(action);
}

// Needs the main window, so call ensureDebugWindow() first. Null if no dock has the name.
QDockWidget *dockOf(const QString &objectName)
{
    const QList<QDockWidget *> docks = dd->m_mainWindow->findChildren<QDockWidget *>();
    for (QDockWidget *dock : docks) {
        if (dock->objectName() == objectName)
            return dock;
    }
    return nullptr;
}

// Found through the thread box, which sits directly on the tool bar; null as long as the window is
// not built.
QWidget *cppToolBar()
{
    return dd->m_threadBox ? dd->m_threadBox->parentWidget() : nullptr;
}

} // namespace

class tst_DebuggerCommands : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay first: later slots build the window, and nothing here takes it down again.
    void nothingOfTheWindowAtStartUp();
    void commands_data();
    void commands();
    void reverseDirectionNeedsTheVariable();
    void enteringTheModeBuildsTheWindow();
    void docks_data();
    void docks();
    void views_data();
    void views();
    void cppToolBarContents();
    void localsWidthsReachTheOtherWatchViews();
    void startProxyFollowsTheStartCommand();

private:
    // True in the process started by rerunSelf().
    bool reverseRun() const { return qEnvironmentVariableIsSet(reverseVariable); }
};

void tst_DebuggerCommands::nothingOfTheWindowAtStartUp()
{
    QVERIFY(dd);
    QVERIFY(!dd->m_debugWindowBuilt);
    QVERIFY(!dd->m_mainWindow);
    QVERIFY(!dd->m_logWindow);
    QVERIFY(!dd->m_threadBox);
    QVERIFY(!dd->m_localsView);
    QVERIFY(dd->m_mode);
    // The mode has its container from the start, and the container is still empty.
    // enteringTheModeBuildsTheWindow() finds one item in it later.
    QCOMPARE(dd->m_mode->widget(), dd->m_modeContainer);
    QCOMPARE(dd->m_modeContainer->layout()->count(), 0);
    QCOMPARE(dd->m_mode->id(), Id("Mode.Debug"));
    QVERIFY(ModeManager::mode("Mode.Debug"));

    // Actions exist before the window does, because menus and shortcuts use them from the start.
    const QList<QAction *> actions = {
        dd->m_startAction, dd->m_debugWithoutDeployAction, dd->m_startAndDebugApplicationAction,
        dd->m_startRemoteServerAction, dd->m_attachToRunningApplicationAction,
        dd->m_attachToUnstartedApplicationAction, dd->m_attachToQmlPortAction,
        dd->m_attachToRemoteServerAction, dd->m_attachToRemoteCdbAction,
        dd->m_attachToCoreAction, dd->m_detachAction, dd->m_continueAction, dd->m_exitAction,
        dd->m_interruptAction, dd->m_notInterruptibleAction, dd->m_abortAction,
        dd->m_stepAction, dd->m_stepOutAction, dd->m_runToLineAction,
        dd->m_runToSelectedFunctionAction, dd->m_jumpToLineAction,
        dd->m_returnFromFunctionAction, dd->m_nextAction, dd->m_addToWatchAction,
        dd->m_addToWatchAction2, dd->m_breakAction, dd->m_reverseDirectionAction,
        dd->m_frameUpAction, dd->m_frameDownAction, dd->m_resetAction,
        dd->m_startProxyAction, dd->m_hiddenStopAction};
    // A failure reports the position in the list, counted from 0: "4" is
    // m_attachToRunningApplicationAction.
    for (int i = 0; i < actions.size(); ++i)
        QVERIFY2(actions.at(i), qPrintable(QString::number(i)));
    QVERIFY(!dd->m_notInterruptibleAction->isEnabled());
}

void tst_DebuggerCommands::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("menu");
    // A sum of the bits 1, 2, 4 and 8, so 3 means 1 and 2, and 9 means 1 and 8.
    QTest::addColumn<int>("attributes");

    const QString global = "Global Context";
    const QString cpp = "Gdb Debugger";
    const QString editor = "CppEditor.C++Editor";
    const QString start = "ProjectExplorer.Menu.Debug.StartDebugging";
    const QString debug = "ProjectExplorer.Menu.Debug";
    const QString none;
    struct Row { const char *id; QString context; const char *key; QString menu; int attributes; };
    // An empty key means that the command has no default shortcut, an empty menu that it is in
    // neither of the two Debug menus. F5 appears twice on purpose of the check: Debug and Continue
    // both have it as their default in the global context.
    const Row rows[] = {
        {"Debugger.Debug", global, "F5", start, 2},
        {"Debugger.DebugWithoutDeploy", global, "", start, 1},
        {"Debugger.AttachToRemoteProcess", global, "", start, 0},
        {"Debugger.AttachToUnstartedProcess", global, "", start, 0},
        {"Debugger.StartAndDebugApplication", global, "", start, 1},
        {"Debugger.AttachCore", global, "", start, 1},
        {"Debugger.AttachToRemoteServer", global, "", start, 1},
        {"Debugger.StartRemoteServer", global, "", start, 0},
        {"Debugger.AttachRemoteCdb", global, "", start, 1},
        {"Debugger.AttachToQmlPort", global, "", start, 1},
        {"Debugger.Detach", global, "", debug, 1},
        {"Debugger.Interrupt", global, "", debug, 0},
        {"Debugger.Continue", global, "F5", debug, 0},
        {"Debugger.Stop", global, "", debug, 0},
        {"Debugger.HiddenStop", global, "Shift+F5", none, 0},
        {"Debugger.Abort", global, "", debug, 0},
        {"Debugger.Reset", global, "", debug, 0},
        {"Debugger.NextLine", global, "F10", debug, 3},
        {"Debugger.StepLine", global, "F11", debug, 3},
        {"Debugger.StepOut", cpp, "Shift+F11", debug, 1},
        {"Debugger.RunToLine", cpp, "Ctrl+F10", debug, 1},
        {"Debugger.RunToSelectedFunction", cpp, "Ctrl+F6", none, 1},
        {"Debugger.JumpToLine", cpp, "", debug, 1},
        {"Debugger.ReturnFromFunction", cpp, "", debug, 1},
        {"Debugger.FrameDown", cpp, "", none, 0},
        {"Debugger.FrameUp", cpp, "", none, 0},
        {"Debugger.OperateByInstruction", cpp, "", debug, 1},
        {"Debugger.ToggleBreak", global, "F9", debug, 0},
        {"Debugger.QmlShowAppOnTop", global, "", debug, 0},
        {"Debugger.QmlSelectTool", global, "", debug, 0},
        {"Debugger.QmlZoomTool", global, "", debug, 0},
        {"Debugger.AddToWatch", editor, "", debug, 0},
        {"Debugger.AddToWatch2", cpp, "", "CppEditor.ContextMenu", 9},
    };
    // The id doubles as the row's name. Qt Test stores a const char * as a QString, which fits the
    // columns.
    for (const Row &row : rows)
        QTest::newRow(row.id) << row.id << row.context << row.key << row.menu << row.attributes;
}

void tst_DebuggerCommands::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, context);
    QFETCH(QString, key);
    QFETCH(QString, menu);
    QFETCH(int, attributes);

    // Gives null both for an unknown id and for a command of another class, and the next line
    // catches either.
    auto command = qobject_cast<Core::Internal::Action *>(
                ActionManager::command(Id::fromString(id)));
    QVERIFY(command);
    QVERIFY(command->registeredContexts().contains(Id::fromString(context)));
    QCOMPARE(command->defaultKeySequence(), QKeySequence(key));
    // Goes through all four bits, so an attribute too many fails as well as a missing one. For 3,
    // the bits 1 and 2 must be set and 4 and 8 must not.
    for (int attribute : {1, 2, 4, 8}) {
        QCOMPARE(command->hasAttribute(Command::CommandAttribute(attribute)),
                 bool(attributes & attribute));
    }
    const bool inStart = menuHolds("ProjectExplorer.Menu.Debug.StartDebugging", command->action());
    const bool inDebug = menuHolds("ProjectExplorer.Menu.Debug", command->action());
    if (menu.isEmpty()) {
        QVERIFY(!inStart && !inDebug);
    } else if (menu == "CppEditor.ContextMenu") {
        // The context menu may not exist in this run; then just the absence from the Debug menus
        // is checked.
        if (ActionManager::actionContainer("CppEditor.ContextMenu"))
            QVERIFY(menuHolds("CppEditor.ContextMenu", command->action()));
        QVERIFY(!inStart && !inDebug);
    } else {
        // The temporary byte array lives until the whole expression has been evaluated, so the
        // pointer stays valid during the call.
        QVERIFY(menuHolds(menu.toUtf8().constData(), command->action()));
    }
}

// Works in two processes. The outer run checks that the command is missing and starts this one
// function again with the variable set; the inner run checks the command and its button.
void tst_DebuggerCommands::reverseDirectionNeedsTheVariable()
{
    // Holds in both processes, with or without the variable.
    QVERIFY(!dd->m_reverseDirectionAction->isCheckable());
    QVERIFY(!dd->m_reverseDirectionAction->isChecked());
    if (reverseRun()) {
        Command *command = ActionManager::command("Debugger.ReverseDirection");
        QVERIFY(command);
        QCOMPARE(command->defaultKeySequence(), QKeySequence("F12"));
        QVERIFY(command->hasAttribute(Command::CA_Hide));
        QVERIFY(menuHolds("ProjectExplorer.Menu.Debug", command->action()));
        // Turned off before the window exists: its button comes hidden.
        Utils::SavedAction *enable = settingAction(EnableReverseDebugging);
        // Whatever the setting was before, these two calls end with a change from true to false.
        enable->setValue(true);
        enable->setValue(false);
        dd->ensureDebugWindow();
        QVERIFY(dd->m_reverseToolButton);
        // Asks for isHidden() because the window itself need not be on screen, and isVisible()
        // would then be false for a shown button too.
        QVERIFY(dd->m_reverseToolButton->isHidden());
        enable->setValue(true);
        QVERIFY(!dd->m_reverseToolButton->isHidden());
        QCOMPARE(dd->m_reverseToolButton->defaultAction(), command->action());
        QVERIFY(!isReverseDirection());
        // The inner run ends here; going on would start yet another process.
        return;
    }
    QVERIFY(!ActionManager::command("Debugger.ReverseDirection"));

    // The inner run builds its window in its own process, so here it stays unbuilt, as
    // enteringTheModeBuildsTheWindow() requires.
    const TestLib::SelfRun run = TestLib::rerunSelf({"reverseDirectionNeedsTheVariable"},
                                                    reverseVariable);
    // The output of the inner run serves as the message, since its failures would not be seen
    // otherwise.
    QVERIFY2(run.finished, run.output.constData());
    QVERIFY2(run.exitCode == 0, run.output.constData());
    // A soft assert does not change the exit code, so it has to be looked for in the text.
    QVERIFY2(!run.output.contains("SOFT ASSERT"), run.output.constData());
}

void tst_DebuggerCommands::enteringTheModeBuildsTheWindow()
{
    // Column widths the user chose earlier come back through each view's key.
    QSettings *settings = ICore::settings();
    // Has to be done before the window is built, as the views pick up their stored widths then.
    // views() checks the result.
    for (const char *key : {"Debugger.BreakWindow", "Debugger.ModulesView",
                            "Debugger.RegisterView", "Debugger.StackView",
                            "Debugger.SourceFilesView", "Debugger.ThreadsView",
                            "Debugger.LocalsView", "Debugger.SnapshotView"}) {
        // Written as a pair of column and width: column 0 is 77 wide. For the stack this gives the
        // key "Debugger.StackView/Columns".
        settings->setValue(QLatin1String(key) + "/Columns", QVariantList({0, 77}));
    }

    // The C++ debugger's commands stand for nothing until the Debug mode
    // brings their context; the global ones always stand for their action.
    const auto current = [](const char *id) -> QAction * {
        auto proxy = qobject_cast<Utils::ProxyAction *>(ActionManager::command(id)->action());
        return proxy ? proxy->action() : nullptr;
    };
    // The checks before the switch make sense only while another mode is active.
    QVERIFY(ModeManager::currentMode()->id() != Id("Mode.Debug"));
    QVERIFY(!current("Debugger.StepOut"));
    QVERIFY(!current("Debugger.FrameUp"));
    QCOMPARE(current("Debugger.ToggleBreak"), dd->m_breakAction);

    QVERIFY(!dd->m_debugWindowBuilt);
    ModeManager::activateMode("Mode.Debug");
    // Waits, because the window may be built from the event loop and not within activateMode().
    QTRY_VERIFY(dd->m_debugWindowBuilt);
    // The change of context can also arrive later. Once it is there, the commands checked next
    // have changed with it and need no waiting.
    QTRY_COMPARE(current("Debugger.StepOut"), dd->m_stepOutAction);
    QCOMPARE(current("Debugger.FrameUp"), dd->m_frameUpAction);
    QCOMPARE(current("Debugger.ToggleBreak"), dd->m_breakAction);
    QVERIFY(dd->m_mainWindow);
    QCOMPARE(dd->m_modeContainer->layout()->count(), 1);
    QWidget *modeWidget = dd->m_modeContainer->layout()->itemAt(0)->widget();
    QVERIFY(modeWidget);
    QCOMPARE(modeWidget->objectName(), QString("DebugModeWidget"));

    // The editor area moved into the Debug mode's window.
    QWidget *area = Core::Internal::EditorManagerPrivate::mainEditorArea();
    QVERIFY(area);
    QTRY_VERIFY(dd->m_mainWindow->isAncestorOf(area));
    // isVisibleTo() tells whether the widget would show if its ancestor did, so the result does
    // not depend on what is on screen.
    QVERIFY(!dd->m_watchersWindow->isVisibleTo(dd->m_localsAndExpressionsWindow));
    QVERIFY(!dd->m_returnWindow->isVisibleTo(dd->m_localsAndExpressionsWindow));

    // Building twice builds nothing more.
    DebuggerMainWindow *window = dd->m_mainWindow;
    // The later slots rely on this and call it without asking whether the window exists.
    dd->ensureDebugWindow();
    QCOMPARE(dd->m_mainWindow, window);
    QCOMPARE(dd->m_modeContainer->layout()->count(), 1);
}

void tst_DebuggerCommands::docks_data()
{
    // The area numbers are those of Qt::DockWidgetArea: 2 is right and 4 is top.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("area"); // 0: none given

    QTest::newRow("modules") << "Debugger.Docks.Modules" << "Modules" << 0;
    QTest::newRow("registers") << "Debugger.Docks.Register" << "Registers" << 0;
    QTest::newRow("source files") << "Debugger.Docks.SourceFiles" << "Source Files" << 0;
    QTest::newRow("log") << "Debugger.Docks.Output" << "Debugger Log" << 4;
    QTest::newRow("breakpoints") << "Debugger.Docks.Break" << "Breakpoints" << 0;
    QTest::newRow("snapshots") << "Debugger.Docks.Snapshots" << "Snapshots" << 0;
    QTest::newRow("stack") << "Debugger.Docks.Stack" << "Stack" << 0;
    QTest::newRow("threads") << "Debugger.Docks.Threads" << "Threads" << 0;
    QTest::newRow("locals") << "Debugger.Docks.LocalsAndWatchers"
                            << "Locals and Expressions" << 2;
}

void tst_DebuggerCommands::docks()
{
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(int, area);

    dd->ensureDebugWindow();
    QDockWidget *dock = dockOf(objectName);
    QVERIFY(dock);
    if (objectName != "Debugger.Docks.Output")
        QCOMPARE(dock->windowTitle(), title);
    // With 0 in the row the property must be absent altogether; a stored 0 would fail.
    if (area)
        QCOMPARE(dock->property("Debugger.Docks.DefaultArea").toInt(), area);
    else
        QVERIFY(!dock->property("Debugger.Docks.DefaultArea").isValid());
    // The layout may be applied with a delay, so the place of the dock is waited for.
    if (area == 4)
        QTRY_COMPARE(dd->m_mainWindow->dockWidgetArea(dock), Qt::TopDockWidgetArea);
    if (area == 2)
        QTRY_COMPARE(dd->m_mainWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea);
}

void tst_DebuggerCommands::views_data()
{
    // "window" is an object name and not a title, because four of the windows share the title
    // "Locals and Expressions". "keyed" marks the views whose first column must have the stored
    // width of 77.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("watchKind"); // -1: not a watch view
    QTest::addColumn<bool>("keyed");

    QTest::newRow("break") << "Debugger.Docks.Break" << "Breakpoints" << -1 << true;
    QTest::newRow("modules") << "Debugger.Docks.Modules" << "Modules" << -1 << true;
    QTest::newRow("registers") << "Debugger.Docks.Register" << "Registers" << -1 << true;
    // The stack view sizes its level and line columns to their contents.
    QTest::newRow("stack") << "Debugger.Docks.Stack" << "Stack" << -1 << false;
    QTest::newRow("sources") << "Debugger.Docks.SourceFiles" << "Source Files" << -1 << true;
    QTest::newRow("threads") << "Debugger.Docks.Threads" << "Threads" << -1 << true;
    QTest::newRow("return") << "CppDebugReturn" << "Locals and Expressions" << 3 << false;
    QTest::newRow("locals") << "CppDebugLocals" << "Locals and Expressions" << 0 << true;
    QTest::newRow("watchers") << "CppDebugWatchers" << "Locals and Expressions" << 2 << false;
    QTest::newRow("inspector") << "Inspector" << "Locals and Expressions" << 1 << true;
    QTest::newRow("snapshots") << "Debugger.Docks.Snapshots" << "Snapshots" << -1 << true;
}

void tst_DebuggerCommands::views()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(int, watchKind);
    QFETCH(bool, keyed);

    dd->ensureDebugWindow();
    // This list and the next must keep the same order, as one index serves both: position 3 is the
    // stack's window here and its view there.
    const QList<QWidget *> windows = {
        dd->m_breakWindow, dd->m_modulesWindow, dd->m_registerWindow, dd->m_stackWindow,
        dd->m_sourceFilesWindow, dd->m_threadsWindow, dd->m_returnWindow, dd->m_localsWindow,
        dd->m_watchersWindow, dd->m_inspectorWindow, dd->m_snapshotWindow};
    const QList<Utils::BaseTreeView *> views = {
        dd->m_breakView, dd->m_modulesView, dd->m_registerView, dd->m_stackView,
        dd->m_sourceFilesView, dd->m_threadsView, dd->m_returnView, dd->m_localsView,
        dd->m_watchersView, dd->m_inspectorView, dd->m_snapshotView};
    // Stays at -1 if no window has the name, which the check after the loop reports.
    int index = -1;
    for (int i = 0; i < windows.size(); ++i) {
        if (windows.at(i) && windows.at(i)->objectName() == window)
            index = i;
    }
    QVERIFY(index >= 0);
    QCOMPARE(windows.at(index)->windowTitle(), title);
    Utils::BaseTreeView *view = views.at(index);
    QVERIFY(windows.at(index)->isAncestorOf(view));
    // Without a debugging session the dummy engine, if there is one, stands in for the current
    // one.
    DebuggerEngine *engine = dd->m_currentEngine ? dd->m_currentEngine.data() : dd->dummyEngine();
    // Positions 0 and 10, breakpoints and snapshots, must have a model even without an engine; the
    // others need one only if there is an engine.
    if (engine || index == 0 || index == 10)
        QVERIFY(view->model());
    auto watchView = qobject_cast<WatchTreeView *>(view);
    // A plain view fails the cast and counts as -1, so the row also proves that it is no watch
    // view.
    QCOMPARE(watchView ? int(watchView->type()) : -1, watchKind);
    // Without a model the header has no columns to measure.
    if (!view->model())
        return;
    // A watch view's header has no columns while its root item has no children.
    if (keyed && view->header()->count() > 1)
        QCOMPARE(view->header()->sectionSize(0), 77);
}

void tst_DebuggerCommands::cppToolBarContents()
{
    dd->ensureDebugWindow();
    QWidget *toolBar = cppToolBar();
    QVERIFY(toolBar);
    // The comparison below covers order as well as content, and a button without a default action
    // would put a null into the list.
    QList<QAction *> defaults;
    const QList<QToolButton *> buttons = toolBar->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        defaults << button->defaultAction();
    // The first button has the proxy itself as its action, the rest have the actions of their
    // commands.
    QList<QAction *> expected = {dd->m_startProxyAction};
    for (const char *id : {"Debugger.Stop", "Debugger.NextLine", "Debugger.StepLine",
                           "Debugger.StepOut", "Debugger.Reset",
                           "Debugger.OperateByInstruction"}) {
        expected << ActionManager::command(id)->action();
    }
    QCOMPARE(defaults, expected);
    // This process runs without the variable when all slots are run, so no reverse button is made.
    QVERIFY(!dd->m_reverseToolButton);

    const QList<QLabel *> labels = toolBar->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QString("Threads:"));
    QCOMPARE(dd->m_threadBox->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    QCOMPARE(toolBar->layout()->spacing(), 0);
}

// Puts one small model into three views, so that their headers surely have a column 1 to resize,
// and gives the old models back at the end.
void tst_DebuggerCommands::localsWidthsReachTheOtherWatchViews()
{
    dd->ensureDebugWindow();
    const QList<Utils::BaseTreeView *> views = {dd->m_localsView, dd->m_watchersView,
                                                dd->m_returnView};
    QList<QAbstractItemModel *> previous;
    // Three columns, so that column 1 is not the last one.
    QStandardItemModel model(2, 3);
    // The locals view shows the children of row 0, which need the columns.
    model.setItem(0, 0, new QStandardItem);
    model.item(0)->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    for (Utils::BaseTreeView *view : views) {
        // Saved in the order of views, which the last loop counts on.
        previous << view->model();
        view->setModel(&model);
    }

    // The other headers follow within this call, so their widths are compared without waiting.
    dd->m_localsView->header()->resizeSection(1, 133);
    QCOMPARE(dd->m_watchersView->header()->sectionSize(1), 133);
    QCOMPARE(dd->m_returnView->header()->sectionSize(1), 133);

    // Only from the locals to the others.
    dd->m_watchersView->header()->resizeSection(1, 91);
    // With a link in both directions the 91 of the watchers would show up here.
    QCOMPARE(dd->m_localsView->header()->sectionSize(1), 133);
    QCOMPARE(dd->m_returnView->header()->sectionSize(1), 133);

    // The views must let go of the model before it is destroyed at the end of this function.
    for (int i = 0; i < views.size(); ++i)
        views.at(i)->setModel(previous.at(i));
}

void tst_DebuggerCommands::startProxyFollowsTheStartCommand()
{
    Command *debug = ActionManager::command("Debugger.Debug");
    QVERIFY(debug);
    // The tool bar's start button thus does whatever the Debug command does.
    QCOMPARE(dd->m_startProxyAction->action(), debug->action());
    QVERIFY(dd->m_startProxyAction->hasAttribute(Utils::ProxyAction::UpdateText));
    QVERIFY(dd->m_startProxyAction->hasAttribute(Utils::ProxyAction::UpdateIcon));
    QVERIFY(dd->m_hiddenStopAction->hasAttribute(Utils::ProxyAction::UpdateText));
    QVERIFY(dd->m_hiddenStopAction->hasAttribute(Utils::ProxyAction::UpdateIcon));
    // The registered command must not be enabled while the action behind it is disabled, or the
    // other way round.
    QCOMPARE(ActionManager::command("Debugger.HiddenStop")->action()->isEnabled(),
             dd->m_hiddenStopAction->isEnabled());
}

int main(int argc, char **argv)
{
    // The slots need the plugins and the main window, so the helper runs them inside the started
    // program.
    tst_DebuggerCommands test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggercommands.moc"
