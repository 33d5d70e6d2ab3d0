#include <debugger/debuggerdialogs.h>
#include <debugger/debuggermainwindow.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/coreplugin.h>
#include <core/icore.h>
#include <core/imode.h>

#include <extensionsystem/pluginmanager.h>

#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>

#include <QAction>
#include <QDockWidget>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Debugger;

// Q_INIT_RESOURCE declares a function of its own and so must not be used inside a namespace. That
// is why this helper stands at global scope, outside the unnamed namespace below.
inline void debuggerMainWindowInitResources()
{
    Q_INIT_RESOURCE(themes);
}

namespace {

struct DockSpec
{
    DebuggerLanguage language;
    const char *name;
    const char *title;
    // 0 means no preference: initTestCase() then leaves the area property of the dock unset.
    int defaultArea;
};

// The docks the debugger plugin makes, in the order it makes them.
const DockSpec dockSpecs[] = {
    {CppLanguage, "Debugger.Docks.Modules", "Modules", 0},
    {CppLanguage, "Debugger.Docks.Register", "Registers", 0},
    {CppLanguage, "Debugger.Docks.SourceFiles", "Source Files", 0},
    {AnyLanguage, "Debugger.Docks.Output", "Debugger Log", Qt::TopDockWidgetArea},
    {CppLanguage, "Debugger.Docks.Break", "Breakpoints", 0},
    {CppLanguage, "Debugger.Docks.Snapshots", "Snapshots", 0},
    {CppLanguage, "Debugger.Docks.Stack", "Stack", 0},
    {CppLanguage, "Debugger.Docks.Threads", "Threads", 0},
    {CppLanguage, "Debugger.Docks.LocalsAndWatchers", "Locals and Expressions",
     Qt::RightDockWidgetArea},
};

// Settings groups, one per perspective. A dock's visibility is stored under its object name, for
// example "DebugMode.CppMode/Debugger.Docks.Stack".
const char cppGroup[] = "DebugMode.CppMode";
const char cppQmlGroup[] = "DebugMode.CppQmlMode";

} // namespace

// The Debug mode window on the real shell: action manager, modes, user
// settings in a temporary INI file.
class tst_DebuggerMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void viewsMenuEntries();
    void memoryEntryAsksForAnAddress();
    void modeWidget();
    // Has to run before the first enterDebugMode(), which brings up the docks of the C++
    // perspective.
    void docksStartHiddenOutsideTheirLanguage();
    void firstEntryWritesBothPerspectives();
    void qmlSessionSwitchesPerspective();
    void reenteringKeepsTheWindowLayout();
    void reenteringWithoutSessionKeepsTheWindowLayout();
    void savedLayoutsRestoredOnEntry();
    void resetGivesDefaultsToBoth();
    void leavingHidesFloatingDocks();
    void followsStartupRunConfiguration();
    void missingDockStopsTheArrangement();

private:
    QDockWidget *dock(const char *name) const;
    QVariant stored(const char *group, const QString &key) const;
    // Tells the window directly about the mode; the shell's current mode is not switched.
    void enterDebugMode() { m_window->handleModeChange(m_debugMode); }
    void leaveDebugMode() { m_window->handleModeChange(m_editMode); }

    QTemporaryDir m_dir;
    QSettings *m_settings = nullptr;
    // The owning members are declared in the order they are created. Their automatic destruction
    // therefore runs in the same reverse order that cleanupTestCase() spells out.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::Internal::CorePlugin> m_corePlugin;
    std::unique_ptr<ProjectExplorer::SessionManager> m_sessionManager;
    std::unique_ptr<ProjectExplorer::DeviceManager> m_deviceManager;
    Core::IMode *m_debugMode = nullptr;
    Core::IMode *m_editMode = nullptr;
    // Not owned here: createModeWidget() puts the window below the mode widget, and it is deleted
    // together with m_modeWidget.
    DebuggerMainWindow *m_window = nullptr;
    std::unique_ptr<QWidget> m_modeWidget;
    QWidget *m_cppToolBar = nullptr;
    QWidget *m_qmlToolBar = nullptr;
    QWidget *m_anyToolBar = nullptr;
    // Counts up over the whole run, so a test compares with a value taken just before.
    int m_memoryRequests = 0;
};

void tst_DebuggerMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    debuggerMainWindowInitResources();
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // Both settings objects are installed before the core plugin starts, so the shell reads and
    // writes files in the temporary directory and leaves the user's own settings alone.
    m_settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    ExtensionSystem::PluginManager::setSettings(m_settings);
    ExtensionSystem::PluginManager::setGlobalSettings(
        new QSettings(m_dir.filePath("global.ini"), QSettings::IniFormat));
    m_corePlugin.reset(new Core::Internal::CorePlugin);
    QString error;
    QVERIFY2(m_corePlugin->initialize({}, &error), qPrintable(error));
    m_corePlugin->extensionsInitialized();
    m_sessionManager.reset(new ProjectExplorer::SessionManager);
    m_deviceManager.reset(new ProjectExplorer::DeviceManager(true));
    m_deviceManager->load();

    m_debugMode = new Core::IMode(this);
    m_debugMode->setId("Mode.Debug");
    m_editMode = new Core::IMode(this);
    m_editMode->setId("Mode.Edit");

    m_window = new DebuggerMainWindow;
    // Counts requests instead of opening anything. With no opener set, the menu entry would show a
    // modal address dialog and hold up the test.
    m_window->setMemoryEditorOpener([this] { ++m_memoryRequests; });
    for (const DockSpec &spec : dockSpecs) {
        auto view = new QLabel(QLatin1String(spec.title));
        // The dock is later looked up under this name by dock(), and the settings keys use it too,
        // so it must be set before the view is handed over.
        view->setObjectName(QLatin1String(spec.name));
        view->setWindowTitle(QLatin1String(spec.title));
        QDockWidget *dock = m_window->addDebuggerDock(spec.language, view);
        QVERIFY(dock);
        if (spec.defaultArea)
            dock->setProperty("Debugger.Docks.DefaultArea", spec.defaultArea);
    }
    // Comes after the loop, so that the menu gets an entry for each of the docks.
    m_window->addDockActionsToViewsMenu();

    m_cppToolBar = new QLabel("Threads:");
    m_qmlToolBar = new QLabel("QML");
    m_anyToolBar = new QLabel("any");
    m_window->setLanguageToolBar(CppLanguage, m_cppToolBar);
    m_window->setLanguageToolBar(QmlLanguage, m_qmlToolBar);
    m_window->setLanguageToolBar(AnyLanguage, m_anyToolBar);

    m_modeWidget.reset(m_window->createModeWidget(m_debugMode));
    QVERIFY(m_modeWidget);
    m_modeWidget->resize(1000, 700);
    m_modeWidget->show();
}

void tst_DebuggerMainWindow::cleanupTestCase()
{
    // Widgets go first, while the managers they were registered with still exist; the rest follows
    // in reverse order of creation.
    m_modeWidget.reset();
    m_deviceManager.reset();
    m_sessionManager.reset();
    // Null if initTestCase() stopped before creating it, since Qt Test calls this function even
    // then.
    if (m_corePlugin)
        m_corePlugin->aboutToShutdown();
    m_corePlugin.reset();
    m_pluginManager.reset();
}

QDockWidget *tst_DebuggerMainWindow::dock(const char *name) const
{
    return m_window->findChild<QDockWidget *>(QLatin1String(name));
}

QVariant tst_DebuggerMainWindow::stored(const char *group, const QString &key) const
{
    // Writes out pending changes and reads in those made through other QSettings objects, so the
    // answer matches the file. A key that was never written gives an invalid QVariant, whose
    // toBool() is false; where that difference matters, the tests look at isValid().
    m_settings->sync();
    return m_settings->value(QLatin1String(group) + QLatin1Char('/') + key);
}

void tst_DebuggerMainWindow::viewsMenuEntries()
{
    using Core::ActionManager;
    using Core::Command;
    // A dock's command id is "Debugger." followed by its object name, hence the doubled word in
    // the last two.
    const QList<Core::Id> ids = {"Debugger.Views.OpenMemoryEditor",
                                 "Debugger.Views.Separator1", "Debugger.Views.Separator2",
                                 "Debugger.Debugger.Docks.Break",
                                 "Debugger.Debugger.Docks.Output"};
    for (const Core::Id &id : ids) {
        Command *cmd = ActionManager::command(id);
        QVERIFY2(cmd, qPrintable(id.toString()));
        QVERIFY(cmd->hasAttribute(Command::CA_Hide));
    }

    Core::ActionContainer *views = ActionManager::actionContainer("Vortane.Menu.Window.Views");
    QVERIFY(views);
    QStringList texts;
    const QList<QAction *> actions = views->menu()->actions();
    for (const QAction *action : actions)
        texts.append(action->text());
    QVERIFY2(texts.contains("Memory..."), qPrintable(texts.join('|')));
    for (const DockSpec &spec : dockSpecs)
        QVERIFY2(texts.contains(QLatin1String(spec.title)), spec.title);
    QVERIFY(texts.contains(m_window->resetLayoutAction()->text()));

    // The memory view needs the engine; the window only hands the request on.
    Command *memory = ActionManager::command("Debugger.Views.OpenMemoryEditor");
    QVERIFY(memory->action());
    const int before = m_memoryRequests;
    // The entry is enabled only in this context, and the change may need a turn of the event loop,
    // so the next line waits for it. The context is removed at the end to leave the shell as it
    // was.
    Core::ICore::addAdditionalContext(Core::Context("Debugger.DebugMode"));
    QTRY_VERIFY(memory->action()->isEnabled());
    memory->action()->trigger();
    QCOMPARE(m_memoryRequests, before + 1);
    Core::ICore::removeAdditionalContext(Core::Context("Debugger.DebugMode"));
}

void tst_DebuggerMainWindow::memoryEntryAsksForAnAddress()
{
    // Without a stand-in the entry itself asks for the start address.
    m_window->setMemoryEditorOpener({});
    Core::Command *memory = Core::ActionManager::command("Debugger.Views.OpenMemoryEditor");
    QVERIFY(memory && memory->action());
    Core::ICore::addAdditionalContext(Core::Context("Debugger.DebugMode"));
    QTRY_VERIFY(memory->action()->isEnabled());

    QStringList seen;
    // trigger() does not return while the dialog is open, so the dialog must be handled from
    // inside its own event loop. A timer with interval 0 fires on each pass of that loop and finds
    // the dialog as the active modal widget.
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, [&] {
        auto dialog = qobject_cast<Debugger::Internal::AddressDialog *>(
            QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.append(dialog->windowTitle());
        // No engine runs here: the accepted address must reach nothing and break nothing.
        if (seen.size() == 1) {
            // The first dialog is cancelled and the second accepted, so both ways out are taken,
            // one for each trigger() below.
            dialog->reject();
        } else {
            dialog->findChild<QLineEdit *>("addressLineEdit")->setText("0x1000");
            dialog->accept();
        }
    });
    closer.start();
    memory->action()->trigger();
    memory->action()->trigger();
    closer.stop();

    Core::ICore::removeAdditionalContext(Core::Context("Debugger.DebugMode"));
    // Later memory requests must be counted again and not open the dialog.
    m_window->setMemoryEditorOpener([this] { ++m_memoryRequests; });
    QCOMPARE(seen, QStringList({"Select Start Address", "Select Start Address"}));
}

void tst_DebuggerMainWindow::modeWidget()
{
    QCOMPARE(m_modeWidget->objectName(), QString("DebugModeWidget"));
    QVERIFY(m_modeWidget->findChild<QWidget *>("DebuggerOutputPanePlaceHolder"));
    // The window sits two levels below the mode widget, which is therefore its owner.
    QCOMPARE(m_window->parentWidget()->parentWidget(), m_modeWidget.get());

    QDockWidget *toolBarDock = dock("Debugger Toolbar");
    QVERIFY(toolBarDock);
    QCOMPARE(m_window->toolBarDockWidget(), toolBarDock);
    QCOMPARE(toolBarDock->windowTitle(), QString("Debugger Toolbar"));
    QCOMPARE(toolBarDock->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(toolBarDock->allowedAreas(), Qt::BottomDockWidgetArea);
    QCOMPARE(toolBarDock->property("managed_dockwidget").toString(), QString("true"));

    const QList<QToolButton *> buttons = toolBarDock->findChildren<QToolButton *>();
    QStringList buttonTexts;
    for (const QToolButton *button : buttons)
        buttonTexts.append(button->text());
    QVERIFY2(buttonTexts.contains("Views"), qPrintable(buttonTexts.join('|')));

    // C++ and any-language tool bars are placed at once; QML waits for its perspective.
    QLayout *layout = m_cppToolBar->parentWidget()->layout();
    // indexOf() gives -1 for a widget that is not in the layout. The QML tool bar goes between
    // these two later on, at index 1.
    QCOMPARE(layout->indexOf(m_cppToolBar), 0);
    QCOMPARE(layout->indexOf(m_anyToolBar), 1);
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);
}

// isHidden() tells whether the dock itself was hidden, whether or not its parents are on screen;
// !isVisible() would also hold for a dock in a window not yet shown.
void tst_DebuggerMainWindow::docksStartHiddenOutsideTheirLanguage()
{
    // No languages are active before the first switch, so every dock starts hidden.
    for (const DockSpec &spec : dockSpecs)
        QVERIFY2(dock(spec.name)->isHidden(), spec.name);
}

void tst_DebuggerMainWindow::firstEntryWritesBothPerspectives()
{
    // Precondition: nothing has written the C++ group yet, so what is found below comes from this
    // entry.
    QVERIFY(m_settings->childGroups().isEmpty() || !m_settings->childGroups().contains(cppGroup));
    enterDebugMode();

    // Both groups are filled on the first entry, although only one perspective is shown. They
    // differ in Threads and Snapshots, which are on for C++ and off with QML.
    for (const char *group : {cppGroup, cppQmlGroup}) {
        QVERIFY2(!stored(group, "State").toByteArray().isEmpty(), group);
        QVERIFY2(stored(group, "AutoHideTitleBars").isValid(), group);
        for (const char *shown : {"Debugger.Docks.Break", "Debugger.Docks.Stack",
                                  "Debugger.Docks.LocalsAndWatchers"}) {
            QVERIFY2(stored(group, shown).toBool(), shown);
        }
        QCOMPARE(stored(group, "Debugger.Docks.Output").toBool(), false);
        QCOMPARE(stored(group, "Debugger.Docks.Modules").toBool(), false);
    }
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), true);
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Snapshots").toBool(), true);
    QCOMPARE(stored(cppQmlGroup, "Debugger.Docks.Threads").toBool(), false);
    QCOMPARE(stored(cppQmlGroup, "Debugger.Docks.Snapshots").toBool(), false);

    // No session and no project: the C++ perspective.
    QVERIFY(!dock("Debugger.Docks.Threads")->isHidden());
    QVERIFY(!dock("Debugger.Docks.Stack")->isHidden());
    QVERIFY(dock("Debugger.Docks.Output")->isHidden());
    QCOMPARE(m_window->dockWidgetArea(dock("Debugger.Docks.LocalsAndWatchers")),
             Qt::RightDockWidgetArea);
    QCOMPARE(m_window->dockWidgetArea(dock("Debugger.Docks.Output")), Qt::TopDockWidgetArea);
    // tabifiedDockWidgets() lists the other docks in the same tab group, so this shows that
    // Threads shares one with Breakpoints.
    QVERIFY(m_window->tabifiedDockWidgets(dock("Debugger.Docks.Break"))
                .contains(dock("Debugger.Docks.Threads")));
    QVERIFY(dock("Debugger.Docks.Break")->toggleViewAction()->isVisible());
}

void tst_DebuggerMainWindow::qmlSessionSwitchesPerspective()
{
    QList<Core::Context> contexts;
    // Declared after the list, so it is destroyed first and cuts the connection before the list
    // that the lambda writes to goes away.
    QObject guard;
    connect(Core::ICore::instance(), &Core::ICore::contextChanged, &guard,
            [&contexts](const Core::Context &context) { contexts.append(context); });
    m_window->setEngineLanguages(CppLanguage | QmlLanguage);

    QLayout *layout = m_cppToolBar->parentWidget()->layout();
    QCOMPARE(layout->indexOf(m_cppToolBar), 0);
    QCOMPARE(layout->indexOf(m_qmlToolBar), 1);
    QVERIFY(!m_qmlToolBar->isHidden());
    QVERIFY(dock("Debugger.Docks.Threads")->isHidden());
    QVERIFY(!dock("Debugger.Docks.Stack")->isHidden());
    QVERIFY(!contexts.isEmpty());
    // One switch may send several context changes; the last one is what stays in force.
    Core::Context current = contexts.last();
    QVERIFY(current.contains("Qml/JavaScript Debugger"));
    QVERIFY(current.contains("Gdb Debugger"));

    contexts.clear();
    // AnyLanguage means that no session runs. Without a project the choice falls back to the C++
    // perspective, so Threads returns and the QML context goes.
    m_window->setEngineLanguages(AnyLanguage);
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);
    QVERIFY(m_qmlToolBar->isHidden());
    QVERIFY(!dock("Debugger.Docks.Threads")->isHidden());
    QVERIFY(!contexts.isEmpty());
    current = contexts.last();
    QVERIFY(!current.contains("Qml/JavaScript Debugger"));
    QVERIFY(current.contains("Gdb Debugger"));
}

void tst_DebuggerMainWindow::reenteringKeepsTheWindowLayout()
{
    // A C++ session: its perspective is the one shown last when the mode comes back.
    m_window->setEngineLanguages(CppLanguage);
    QDockWidget *threads = dock("Debugger.Docks.Threads");
    QVERIFY(!threads->isHidden());
    threads->toggleViewAction()->trigger();
    QVERIFY(threads->isHidden());
    m_window->saveLayoutSettings();
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), false);

    leaveDebugMode();
    // Plants the opposite value in the file while the mode is left. If coming back read this group
    // again, Threads would be shown; it stays hidden, so the window's own layout has won over the
    // file.
    m_settings->setValue(QLatin1String(cppGroup) + "/Debugger.Docks.Threads", true);
    enterDebugMode();
    QVERIFY(threads->isHidden());
    // The file is written on the next save, not by the switch itself.
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), true);
    m_window->saveLayoutSettings();
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), false);
    m_window->setEngineLanguages(AnyLanguage);
}

void tst_DebuggerMainWindow::reenteringWithoutSessionKeepsTheWindowLayout()
{
    // No session and no project: the C++ perspective is shown all the same,
    // and what the user did to it survives a trip to another mode.
    m_window->setEngineLanguages(AnyLanguage);
    // Leaves and enters once before reading the state, so the comparison starts from a layout that
    // has already been through the switch.
    leaveDebugMode();
    enterDebugMode();
    QDockWidget *threads = dock("Debugger.Docks.Threads");
    const bool wasHidden = threads->isHidden();
    threads->toggleViewAction()->trigger();
    QCOMPARE(threads->isHidden(), !wasHidden);

    leaveDebugMode();
    enterDebugMode();
    QCOMPARE(threads->isHidden(), !wasHidden);
    m_window->saveLayoutSettings();
    // The dock was toggled, so it is now shown exactly if it was hidden before: with wasHidden
    // true, the stored visibility must be true.
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), wasHidden);

    // Undoes the toggle; resetGivesDefaultsToBoth() counts on finding Threads hidden.
    threads->toggleViewAction()->trigger();
    QCOMPARE(threads->isHidden(), wasHidden);
}

void tst_DebuggerMainWindow::savedLayoutsRestoredOnEntry()
{
    // What the C++ and QML perspective had in the file comes back with the session.
    leaveDebugMode();
    // Changes the perspective that is not on screen. Unlike the one shown last, which keeps its
    // window state, this one is read from the file on entry, so Modules must come up once the QML
    // session starts and stay off in the C++ perspective.
    m_settings->setValue(QLatin1String(cppQmlGroup) + "/Debugger.Docks.Modules", true);
    enterDebugMode();
    QVERIFY(dock("Debugger.Docks.Modules")->isHidden());
    m_window->setEngineLanguages(CppLanguage | QmlLanguage);
    // saveSettings() describes the perspective now in use, so the same key gives true here and
    // false after the switch to C++ below.
    QCOMPARE(m_window->saveSettings().value("Debugger.Docks.Modules").toBool(), true);
    m_window->setEngineLanguages(CppLanguage);
    QCOMPARE(m_window->saveSettings().value("Debugger.Docks.Modules").toBool(), false);
    m_window->setEngineLanguages(AnyLanguage);
}

void tst_DebuggerMainWindow::resetGivesDefaultsToBoth()
{
    // Left over from the tests before: without a hidden Threads dock the reset would have nothing
    // visible to change.
    QVERIFY(dock("Debugger.Docks.Threads")->isHidden());
    m_window->resetLayoutAction()->trigger();
    // The reset may take effect only after control returns to the event loop, hence the wait.
    QTRY_VERIFY(!dock("Debugger.Docks.Threads")->isHidden());
    QVERIFY(!dock("Debugger.Docks.Snapshots")->isHidden());

    m_window->setEngineLanguages(CppLanguage | QmlLanguage);
    QVERIFY(dock("Debugger.Docks.Threads")->isHidden());
    // savedLayoutsRestoredOnEntry() had switched Modules on in this perspective, so a reset of the
    // visible perspective alone would leave it shown.
    QVERIFY(dock("Debugger.Docks.Modules")->isHidden());
    QVERIFY(!dock("Debugger.Docks.Break")->isHidden());
    m_window->setEngineLanguages(AnyLanguage);
    m_window->saveLayoutSettings();
    QCOMPARE(stored(cppQmlGroup, "Debugger.Docks.Modules").toBool(), false);
    QCOMPARE(stored(cppGroup, "Debugger.Docks.Threads").toBool(), true);
}

void tst_DebuggerMainWindow::leavingHidesFloatingDocks()
{
    QDockWidget *stack = dock("Debugger.Docks.Stack");
    QDockWidget *breaks = dock("Debugger.Docks.Break");
    // A floating dock is a window of its own and would stay on screen when the mode widget goes
    // out of sight. The window must hide it itself, while a docked one such as Breakpoints keeps
    // its state.
    stack->setFloating(true);
    QVERIFY(!stack->isHidden());

    leaveDebugMode();
    QVERIFY(stack->isHidden());
    QVERIFY(!breaks->isHidden());
    QVERIFY(!breaks->toggleViewAction()->isVisible());

    enterDebugMode();
    QVERIFY(breaks->toggleViewAction()->isVisible());
}

void tst_DebuggerMainWindow::followsStartupRunConfiguration()
{
    using namespace ProjectExplorer;
    QLayout *layout = m_cppToolBar->parentWidget()->layout();
    // Declared before the project, so the kit outlives the target that points to it.
    ProjectExplorer::Kit kit(Core::Id("Test.Kit"));
    auto project = std::make_unique<TestLib::FakeProject>("Proj");
    project->ownsTree = true;
    auto target = new Target(project.get(), &kit);
    auto cppRc = new TestLib::FakeRunConfiguration(target, "cpp");
    auto qmlRc = new TestLib::FakeRunConfiguration(target, "qml");
    target->addRunConfiguration(cppRc);
    target->addRunConfiguration(qmlRc);
    target->setActiveRunConfiguration(cppRc);
    project->addTarget(target);

    DebuggerLanguages qmlRcLanguages = CppLanguage | QmlLanguage;
    // The function captures locals by reference. It therefore sees each later change of
    // qmlRcLanguages, and it must be taken out of the window before this test returns.
    m_window->setRunConfigurationLanguages(
        [&](RunConfiguration *rc) { return rc == qmlRc ? qmlRcLanguages : CppLanguage; });

    SessionManager::setStartupProject(project.get());
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);

    target->setActiveRunConfiguration(qmlRc);
    QCOMPARE(layout->indexOf(m_qmlToolBar), 1);

    // The run configuration changed its debugger settings.
    qmlRcLanguages = CppLanguage;
    // Changing the variable alone tells the window nothing; this signal makes it ask for the
    // languages again.
    emit qmlRc->requestRunActionsUpdate();
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);
    qmlRcLanguages = CppLanguage | QmlLanguage;
    emit qmlRc->requestRunActionsUpdate();
    QCOMPARE(layout->indexOf(m_qmlToolBar), 1);

    // A running session decides over the project.
    m_window->setEngineLanguages(CppLanguage);
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);
    // With the session over, the project decides again, and its active configuration still asks
    // for QML.
    m_window->setEngineLanguages(AnyLanguage);
    QCOMPARE(layout->indexOf(m_qmlToolBar), 1);

    // Outside the mode the choice is only recorded.
    leaveDebugMode();
    target->setActiveRunConfiguration(cppRc);
    // The tool bar still shows the QML choice; the C++ configuration picked meanwhile takes effect
    // on the next entry.
    QCOMPARE(layout->indexOf(m_qmlToolBar), 1);
    enterDebugMode();
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);

    // Brings the QML tool bar back first, so that taking the startup project away has a visible
    // effect, from index 1 to -1.
    target->setActiveRunConfiguration(qmlRc);
    SessionManager::setStartupProject(nullptr);
    QCOMPARE(layout->indexOf(m_qmlToolBar), -1);
    project.reset();
    // The closed project's configurations are gone; nothing dangles.
    m_window->setEngineLanguages(CppLanguage);
    // Ending the session makes the window look for a project configuration again, now that the
    // project has been deleted.
    m_window->setEngineLanguages(AnyLanguage);
    // Drops the function that refers to locals of this test.
    m_window->setRunConfigurationLanguages({});
}

void tst_DebuggerMainWindow::missingDockStopsTheArrangement()
{
    // A second window registers the same commands again; the shell warns about that.
    auto window = new DebuggerMainWindow;
    auto view = new QLabel("Stack");
    // The only dock this window gets besides its tool bar; the Breakpoints dock, which the default
    // arrangement asks for, is left out on purpose.
    view->setObjectName("Debugger.Docks.Stack");
    view->setWindowTitle("Stack");
    QDockWidget *stack = window->addDebuggerDock(CppLanguage, view);
    // Owns the second window from here on and deletes it at the end of the test.
    std::unique_ptr<QWidget> modeWidget(window->createModeWidget(m_debugMode));
    QVERIFY(modeWidget);
    modeWidget->show();
    stack->show();

    // Must be announced before the reset is triggered. The test fails if the message never comes,
    // so this also proves that the arrangement reached the check for the Breakpoints dock.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"breakDock\" in file"));
    window->resetLayoutAction()->trigger();
    QTRY_VERIFY(stack->isHidden());
    // The docks were hidden before the check stopped the arrangement, and the tool bar dock is not
    // brought back.
    QVERIFY(!window->toolBarDockWidget()->isVisible());
}

QTEST_MAIN(tst_DebuggerMainWindow)

#include "tst_debuggermainwindow.moc"
