/*
 * Builds the debugger's user interface in two stages. At start-up, extensionsInitialized makes the
 * settings, icons, models, actions, commands and an empty mode container, and connects them to the
 * rest of the IDE. The first switch to the debug mode runs ensureDebugWindow, which fills that
 * container with the main window, log, views, docks and tool bars. Order matters in both stages:
 * actions take icons made earlier, commands take the actions, docks take the view windows, and
 * tool buttons look up commands by id. Signals can arrive between the stages, so the second one
 * catches up on engine, fonts, watchers and settings.
 */
#include "debuggerpluginprivate.h"

#include "breakhandler.h"
#include "breaktreeview.h"
#include "cdb/cdboptionspage.h"
#include "commonoptionspage.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggermainwindow.h"
#include "debuggeroptionspage.h"
#include "debuggerplugin.h"
#include "debuggerrunconfigurationaspect.h"
#include "debuggerruncontrolfactory.h"
#include "debuggerservices.h"
#include "debugmode.h"
#include "gdb/gdboptionspage.h"
#include "localsandexpressionsoptionspage.h"
#include "localsandexpressionswindow.h"
#include "logwindow.h"
#include "modulestreeview.h"
#include "registertreeview.h"
#include "snapshothandler.h"
#include "snapshottreeview.h"
#include "sourcefilestreeview.h"
#include "stacktreeview.h"
#include "threadstreeview.h"
#include "watchhandler.h"
#include "watchtreeview.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/itemviewfind.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <utils/basetreeview.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/proxyaction.h>
#include <utils/savedaction.h>
#include <utils/statuslabel.h>
#include <utils/styledbar.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Core;
using namespace ProjectExplorer;

namespace Debugger::Internal {

namespace {

// These ids have to equal the strings under which the menus were registered. A wrong one still
// compiles, but the container lookup in registerCommands then finds no menu.
const char startMenuId[] = "ProjectExplorer.Menu.Debug.StartDebugging";
const char debugMenuId[] = "ProjectExplorer.Menu.Debug";
const char groupDefaultOne[] = "Vortane.Group.Default.One";
const char groupGeneral[] = "Debugger.Group.General";
const char groupSpecial[] = "Debugger.Group.Special";
const char groupStartQml[] = "Debugger.Group.Start.Qml";
const char cppDebuggerContextId[] = "Gdb Debugger";
const char cppEditorContextId[] = "CppEditor.C++Editor";
const char cppEditorContextMenuId[] = "CppEditor.ContextMenu";
// Dynamic property on a dock widget, holding a Qt::DockWidgetArea as an int. createDocks sets it
// on the log dock and on the locals dock.
const char dockDefaultAreaProperty[] = "Debugger.Docks.DefaultArea";

// Serves the free function key(), which has no class to supply tr. The context must equal the full
// class name, or the lookup misses and the source text comes back untranslated. Member functions
// find the tr of their own class or of QObject before this one.
QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::DebuggerPluginPrivate", text);
}

// The key text goes through translation as well, so a language can have its own shortcut. With no
// translation present, key("Shift+F5") simply gives Shift+F5.
QKeySequence key(const char *text)
{
    return QKeySequence(tr(text));
}

// Reading image files walks Qt's image plugins: the pictures are loaded when
// the icon is first painted, not at start-up.
QIcon pairIcon(const QString &first, const QString &second = QString())
{
    // The names are captured by value because the function runs at the first paint, long after the
    // caller's strings may have gone.
    return Utils::ImageCache::deferredIcon([first, second] {
        QIcon icon;
        icon.addPixmap(Utils::ImageCache::pixmap(first));
        // Both pixmaps are stored for the same mode and state, Normal and Off, so QIcon chooses
        // between them by the size asked for. An empty second name leaves an icon with a single
        // picture.
        if (!second.isEmpty())
            icon.addPixmap(Utils::ImageCache::pixmap(second), QIcon::Normal, QIcon::Off);
        return icon;
    });
}

// Asking a deferred icon whether it is null would make it: no test of the icon.
QAction *newAction(const QString &text, QObject *parent, const QIcon &icon = QIcon())
{
    return new QAction(icon, text, parent);
}

// Registers the action first and then applies whichever optional parts were given. With no menu
// the command is still registered and can be reached by its shortcut or id, as for Run to Selected
// Function. The command is returned so that the caller can set attributes on it.
Command *addCommand(QAction *action, const char *id, const Context &context,
                    ActionContainer *menu = nullptr, Id group = Id(),
                    const QKeySequence &defaultKey = QKeySequence(),
                    const QString &description = QString())
{
    Command *cmd = ActionManager::registerAction(action, id, context);
    if (!defaultKey.isEmpty())
        cmd->setDefaultKeySequence(defaultKey);
    // A command without a description is listed under its action's text. One is passed where the
    // two should differ, for example "Attach to Running Application" without the dots that the
    // menu text ends with.
    if (!description.isEmpty())
        cmd->setDescription(description);
    if (menu)
        menu->addAction(cmd, group);
    return cmd;
}

// Takes a bare file name, so "zoom.png" becomes ":/debugger/images/qml/zoom.png". The action
// starts disabled and is connected to nothing here. registerCommands keeps no pointer to it, so
// later access goes through the command id, as in createToolBars.
QAction *qmlToolAction(const QString &text, const char *image, QObject *parent)
{
    auto action = newAction(text, parent,
                            pairIcon(QLatin1String(":/debugger/images/qml/")
                                     + QLatin1String(image)));
    action->setCheckable(true);
    action->setEnabled(false);
    return action;
}

} // namespace

// The start-up stage. Settings come first because the methods called further down use setting
// actions, and the actions come before the command registration. Nothing here makes the debugger
// window; the mode gets a placeholder widget instead.
void DebuggerPluginPrivate::extensionsInitialized()
{
    m_debuggerSettings = new DebuggerSettings;
    m_debuggerSettings->readSettings();
    setDebuggerSettings(m_debuggerSettings);

    connect(ICore::instance(), &ICore::coreAboutToClose, this, [this] { m_shuttingDown = true; });

    createIcons();
    m_waitCursorShown = false;

    // The models exist from the start: sessions and the session file reach
    // them before anything is shown.
    if (!m_breakHandler)
        m_breakHandler = new BreakHandler;
    if (!m_snapshotHandler)
        m_snapshotHandler = new SnapshotHandler;

    createExecutionActions();

    // Objects handed over with addAutoReleasedObject are released by the plugin, so this class
    // must not delete them.
    m_plugin->addAutoReleasedObject(new DebuggerRunControlFactory(m_plugin));

    // registerCommands hands over actions from both creation methods, so it has to follow the two
    // of them.
    createStartActions();
    registerCommands();

    m_plugin->addAutoReleasedObject(new LocalsAndExpressionsOptionsPage);
    m_plugin->addAutoReleasedObject(new DebuggerOptionsPage);
    // Both functions append to the one list, so the loop below takes however many pages there are,
    // including none.
    QList<IOptionsPage *> engineOptionPages;
    addGdbOptionPages(&engineOptionPages);
    addCdbOptionPages(&engineOptionPages);
    for (IOptionsPage *page : qAsConst(engineOptionPages))
        m_plugin->addAutoReleasedObject(page);

    ModeManager *modeManager = ModeManager::instance();
    // The window is built before the switch reaches the mode's place holders,
    // so that the editor area and the panes move into it.
    connect(modeManager, &ModeManager::currentModeAboutToChange, this, [this](IMode *mode) {
        // m_mode is assigned further down in this method. The lambda reads the member when the
        // signal fires, so connecting before the mode exists does no harm: until then, a non-null
        // mode differs from the null pointer and the slot returns.
        if (m_debugWindowBuilt || !mode || mode != m_mode)
            return;
        // This sets m_debugWindowBuilt before building, so the second emission below meets the
        // guard above and does not recurse. Slots on this signal are called twice for the first
        // switch to the debug mode and have to tolerate that.
        ensureDebugWindow();
        // The navigation pane moves on this very signal; the place holder just
        // made missed it.
        emit ModeManager::instance()->currentModeAboutToChange(mode);
    });
    connect(modeManager, &ModeManager::currentModeChanged,
            this, [this](IMode *mode) { onModeChanged(mode); });
    connect(ICore::instance(), &ICore::coreAboutToOpen,
            this, &DebuggerPluginPrivate::onCoreAboutToOpen);
    ProjectExplorerPlugin *projectExplorer = ProjectExplorerPlugin::instance();
    if (projectExplorer) {
        connect(projectExplorer, &ProjectExplorerPlugin::settingsChanged,
                this, &DebuggerPluginPrivate::onProjectExplorerSettingsChanged);
    }

    m_mode = new DebugMode;
    // The mode needs a widget at once, so it gets this plain container. It stays empty until
    // ensureDebugWindow adds the real window to its layout; the zero margins and spacing keep the
    // container from showing around it.
    m_modeContainer = new QWidget;
    m_modeContainer->setObjectName(QLatin1String("DebugModeContainer"));
    auto containerLayout = new QVBoxLayout(m_modeContainer);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    // Gives the container the context of the editor manager, so that editor commands stay active
    // while the focus is inside the debug mode. It is tied to the container and not to the later
    // window, and so needs no change when the window is built.
    auto editorContext = new IContext(this);
    editorContext->setContext(Context("Core.EditorManager"));
    editorContext->setWidget(m_modeContainer);
    ICore::addContextObject(editorContext);
    // The mode gets its widget before it is handed to the plugin, because adding an object
    // announces it to listeners, which should find a complete mode.
    m_mode->setWidget(m_modeContainer);
    m_plugin->addAutoReleasedObject(m_mode);

    connect(ICore::instance(), &ICore::saveSettingsRequested,
            this, &DebuggerPluginPrivate::writeSettings);
    // These singletons belong to other parts of the IDE. A null instance only leaves out the
    // connections made to it.
    if (TextEditor::TextEditorSettings *textSettings = TextEditor::TextEditorSettings::instance()) {
        connect(textSettings, &TextEditor::TextEditorSettings::fontSettingsChanged,
                this, &DebuggerPluginPrivate::fontSettingsChanged);
    }
    if (SessionManager *sessionManager = SessionManager::instance()) {
        connect(sessionManager, &SessionManager::sessionLoaded,
                this, [this] { sessionLoaded(); });
        connect(sessionManager, &SessionManager::aboutToSaveSession,
                this, &DebuggerPluginPrivate::aboutToSaveSession);
        connect(sessionManager, &SessionManager::aboutToUnloadSession,
                this, [this] { aboutToUnloadSession(); });
    }
    if (projectExplorer) {
        connect(projectExplorer, &ProjectExplorerPlugin::updateRunActions,
                this, &DebuggerPluginPrivate::updateDebugActions);
    }
    if (EditorManager *editorManager = EditorManager::instance()) {
        connect(editorManager, &EditorManager::editorOpened,
                this, &DebuggerPluginPrivate::onEditorOpened);
        connect(editorManager, &EditorManager::currentEditorChanged,
                this, &DebuggerPluginPrivate::onCurrentEditorChanged);
    }
    // The id has to be that of a registered options page, or the dialog cannot open at the
    // debugger's general settings.
    connect(settingAction(ConfigureDebugger), &QAction::triggered, this, [] {
        ICore::showOptionsDialog("A.Debugger.General");
    });

    connect(settingAction(EnableReverseDebugging), &Utils::SavedAction::valueChanged,
            this, &DebuggerPluginPrivate::onReverseDebuggingSettingChanged);

    // Both calls come after the actions exist. In an ordinary start the debugger window does not
    // exist yet, so whatever they reach has to cope with missing views.
    resetActionsToInitialState();
    switchToEngine(nullptr);

    // Connected after the initial reset, unlike the other session signals, so a project change
    // signalled during that reset does not reach onStartupProjectChanged.
    if (SessionManager *sessionManager = SessionManager::instance()) {
        connect(sessionManager, &SessionManager::startupProjectChanged,
                this, &DebuggerPluginPrivate::onStartupProjectChanged);
    }

    m_commonOptionsPage = new CommonOptionsPage(m_sourcePathMappingOptions);
    m_plugin->addAutoReleasedObject(m_commonOptionsPage);
    m_sourcePathMappingOptions->readFromSettings();

    // The two windows exist only once ensureDebugWindow has run, so without this test the calls
    // would go through pointers that were not set. In the other case ensureDebugWindow sets their
    // visibility itself.
    if (m_debugWindowBuilt) {
        m_watchersWindow->setVisible(false);
        m_returnWindow->setVisible(false);
    }
}

// Builds the window once, on demand. A call before extensionsInitialized has made the mode and its
// container does nothing and leaves the flag unset, so a later call can still build.
void DebuggerPluginPrivate::ensureDebugWindow()
{
    if (m_debugWindowBuilt || !m_mode || !m_modeContainer)
        return;
    // Set before the work starts: anything below that leads back here returns at once and does not
    // build a second window.
    m_debugWindowBuilt = true;

    // The same null checks as in extensionsInitialized. Handlers that already exist are kept along
    // with their contents, and createViews below can rely on both pointers.
    if (!m_breakHandler)
        m_breakHandler = new BreakHandler;
    if (!m_snapshotHandler)
        m_snapshotHandler = new SnapshotHandler;

    m_mainWindow = new DebuggerMainWindow;
    m_mainWindow->setObjectName(QLatin1String("DebuggerMainWindow"));
    // With no session, the startup run configuration says which layout to show.
    m_mainWindow->setRunConfigurationLanguages([](ProjectExplorer::RunConfiguration *rc) {
        // The flags add up: a run configuration with both debuggers enabled yields the C++ and the
        // QML flag together, and one without the aspect yields plain AnyLanguage. The callback
        // dereferences rc, so it must be called with a real run configuration.
        DebuggerLanguages languages = AnyLanguage;
        if (auto aspect = rc->extraAspect<DebuggerRunConfigurationAspect>()) {
            if (aspect->useCppDebugger())
                languages |= CppLanguage;
            if (aspect->useQmlDebugger())
                languages |= QmlLanguage;
        }
        return languages;
    });

    m_statusLabel = new Utils::StatusLabel;
    // Status texts carry names of files, libraries and programs: never markup.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_logWindow = new LogWindow;
    m_logWindow->setObjectName(QLatin1String("Debugger.Docks.Output"));
    connect(m_logWindow, &LogWindow::statusMessageRequested, this,
            [this](const QString &message, int timeout) {
        if (m_statusLabel)
            m_statusLabel->showStatusMessage(message, timeout);
    });
    // Comes after the status label, the log window and their connection, so that a status message
    // requested while the pending text is written reaches the label.
    flushPendingMessages();

    createViews();
    // Editor font changes from before the window existed found no views.
    if (TextEditor::TextEditorSettings::instance())
        fontSettingsChanged(TextEditor::TextEditorSettings::fontSettings());
    // The docks take over the windows that createViews made, so this call cannot move above it.
    createDocks();

    QWidget *modeWidget = m_mainWindow->createModeWidget(m_mode);
    ORB_ASSERT(modeWidget, return);
    // Adding the widget to the layout also makes the container its parent, so the container owns
    // the window's content from here on.
    m_modeContainer->layout()->addWidget(modeWidget);
    // Focus given to the container, which is what the mode knows as its widget, passes on to the
    // real content.
    m_modeContainer->setFocusProxy(modeWidget);

    createToolBars();

    // What happened before the window existed. Not through switchToEngine: it
    // would read the watchers from the session again and drop the session's own.
    // Watchers a loaded session brought asked for their window while it did not
    // exist yet.
    m_watchersWindow->setVisible(!WatchHandler::currentWatchers().isEmpty());
    m_returnWindow->setVisible(false);
    // With no session running, the dummy engine supplies the models, so views and actions take
    // their state the same way in both cases.
    DebuggerEngine *engine = m_currentEngine ? m_currentEngine.data() : dummyEngine();
    if (engine) {
        setViewModels(engine);
        m_mainWindow->setEngineLanguages(DebuggerLanguages(engine->runParameters().languages));
        // Runs after createToolBars, so the tool bar buttons already exist when the state of their
        // actions is brought up to date.
        updateActionState(engine);
    }
    // The window did not exist when earlier mode signals were sent, so it is told the current mode
    // by hand.
    m_mainWindow->handleModeChange(ModeManager::currentMode());
}

// Cheap enough for start-up, since the icons are deferred and no image file is read here. The
// small picture comes first and the larger one second. Actions copy the icon when they are made,
// so this has to run before createExecutionActions; assigning a member later would not change an
// existing action.
void DebuggerPluginPrivate::createIcons()
{
    m_startIcon = pairIcon(QLatin1String(":/debugger/images/debugger_start_small.png"),
                           QLatin1String(":/debugger/images/debugger_start.png"));
    m_exitIcon = pairIcon(QLatin1String(":/debugger/images/debugger_stop_small.png"),
                          QLatin1String(":/debugger/images/debugger_stop.png"));
    m_continueIcon = pairIcon(QLatin1String(":/debugger/images/debugger_continue_small.png"),
                              QLatin1String(":/debugger/images/debugger_continue.png"));
    m_interruptIcon = pairIcon(QLatin1String(":/core/images/pause.png"),
                               QLatin1String(":/debugger/images/debugger_interrupt.png"));
    m_locationMarkIcon = pairIcon(QLatin1String(":/debugger/images/location_16.png"));
    m_resetIcon = pairIcon(QLatin1String(":/debugger/images/debugger_restart_small.png"),
                           QLatin1String(":/debugger/images/debugger_restart.png"));
}

// Each view gets its settings key where it has one and is then wrapped in a searchable window,
// which is what createDocks uses. Only the breakpoint and snapshot views get their model here,
// because those handlers belong to the plugin and not to an engine. The others wait for
// setViewModels.
void DebuggerPluginPrivate::createViews()
{
    QSettings *settings = ICore::settings();

    m_breakView = new BreakTreeView;
    // The view keeps its state, such as column widths, under this key. Renaming it drops what
    // users have saved; the same holds for the keys below.
    m_breakView->setSettings(settings, "Debugger.BreakWindow");
    m_breakView->setModel(m_breakHandler->model());
    m_breakWindow = wrapSearchableView(m_breakView, tr("Breakpoints"),
                                       QLatin1String("Debugger.Docks.Break"));

    m_modulesView = new ModulesTreeView;
    m_modulesView->setSettings(settings, "Debugger.ModulesView");
    m_modulesWindow = wrapSearchableView(m_modulesView, tr("Modules"),
                                         QLatin1String("Debugger.Docks.Modules"));

    m_registerView = new RegisterTreeView;
    m_registerView->setSettings(settings, "Debugger.RegisterView");
    m_registerWindow = wrapSearchableView(m_registerView, tr("Registers"),
                                          QLatin1String("Debugger.Docks.Register"));

    m_stackView = new StackTreeView;
    m_stackView->setSettings(settings, "Debugger.StackView");
    m_stackWindow = wrapSearchableView(m_stackView, tr("Stack"),
                                       QLatin1String("Debugger.Docks.Stack"));

    m_sourceFilesView = new SourceFilesTreeView;
    m_sourceFilesView->setSettings(settings, "Debugger.SourceFilesView");
    m_sourceFilesWindow = wrapSearchableView(m_sourceFilesView, tr("Source Files"),
                                             QLatin1String("Debugger.Docks.SourceFiles"));

    m_threadsView = new ThreadsTreeView;
    m_threadsView->setSettings(settings, "Debugger.ThreadsView");
    m_threadsWindow = wrapSearchableView(m_threadsView, tr("Threads"),
                                         QLatin1String("Debugger.Docks.Threads"));

    const QString localsTitle = tr("Locals and Expressions");
    // The return and watchers views get no settings key. Their column widths follow the locals
    // view through syncWatchColumnWidths.
    m_returnView = new WatchTreeView(ReturnType);
    m_returnWindow = wrapSearchableView(m_returnView, localsTitle,
                                        QLatin1String("CppDebugReturn"));

    m_localsView = new WatchTreeView(LocalsType);
    m_localsView->setSettings(settings, "Debugger.LocalsView");
    m_localsWindow = wrapSearchableView(m_localsView, localsTitle,
                                        QLatin1String("CppDebugLocals"));

    m_watchersView = new WatchTreeView(WatchersType);
    m_watchersWindow = wrapSearchableView(m_watchersView, localsTitle,
                                          QLatin1String("CppDebugWatchers"));

    m_inspectorView = new WatchTreeView(InspectType);
    m_inspectorView->setSettings(settings, "Debugger.LocalsView");
    m_inspectorWindow = wrapSearchableView(m_inspectorView, localsTitle,
                                           QLatin1String("Inspector"));

    m_snapshotView = new SnapshotTreeView(m_snapshotHandler);
    m_snapshotView->setSettings(settings, "Debugger.SnapshotView");
    m_snapshotView->setModel(m_snapshotHandler->model());
    m_snapshotWindow = wrapSearchableView(m_snapshotView, tr("Snapshots"),
                                          QLatin1String("Debugger.Docks.Snapshots"));

    // Connected once the views it copies to have been made, so a resize from here on reaches both
    // of them.
    connect(m_localsView->header(), &QHeaderView::sectionResized,
            this, &DebuggerPluginPrivate::syncWatchColumnWidths);
}

// Makes the actions and connects their slots. Ids, menus and shortcuts come from registerCommands,
// and the enabled state is set later, first by resetActionsToInitialState. The icons must exist
// already. The actions are children of this object and go away with it.
void DebuggerPluginPrivate::createExecutionActions()
{
    m_continueAction = newAction(tr("Continue"), this, m_continueIcon);
    connect(m_continueAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecContinue);

    m_exitAction = newAction(tr("Stop Debugger"), this, m_exitIcon);
    connect(m_exitAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecExit);

    m_interruptAction = newAction(tr("Interrupt"), this, m_interruptIcon);
    connect(m_interruptAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleExecInterrupt);

    // Has no slot and is not registered as a command: it only supplies a text and an icon to show
    // while there is nothing to trigger. It shares its icon with the interrupt action.
    m_notInterruptibleAction = newAction(tr("Debugger is Busy"), this, m_interruptIcon);
    m_notInterruptibleAction->setEnabled(false);

    m_abortAction = newAction(tr("Abort Debugging"), this);
    m_abortAction->setToolTip(tr("Aborts debugging and resets the debugger to the initial state."));
    connect(m_abortAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleAbort);

    m_resetAction = newAction(tr("Restart Debugging"), this, m_resetIcon);
    m_resetAction->setToolTip(tr("Restart the debugging session."));
    connect(m_resetAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleReset);

    m_nextAction = newAction(tr("Step Over"), this,
                             pairIcon(QLatin1String(":/debugger/images/debugger_stepover_small.png")));
    connect(m_nextAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecNext);

    m_stepAction = newAction(tr("Step Into"), this,
                             pairIcon(QLatin1String(":/debugger/images/debugger_stepinto_small.png")));
    connect(m_stepAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecStep);

    m_stepOutAction = newAction(tr("Step Out"), this,
                                pairIcon(QLatin1String(":/debugger/images/debugger_stepout_small.png")));
    connect(m_stepOutAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecStepOut);

    m_runToLineAction = newAction(tr("Run to Line"), this);
    connect(m_runToLineAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleExecRunToLine);

    m_runToSelectedFunctionAction = newAction(tr("Run to Selected Function"), this);
    connect(m_runToSelectedFunctionAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleExecRunToSelectedFunction);

    m_returnFromFunctionAction = newAction(tr("Immediately Return From Inner Function"), this);
    connect(m_returnFromFunctionAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleExecReturn);

    m_jumpToLineAction = newAction(tr("Jump to Line"), this);
    connect(m_jumpToLineAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleExecJumpToLine);

    // Its slot is connected in registerCommands, beside its registration. A second connection here
    // would toggle the breakpoint twice for one key press and so leave it unchanged.
    m_breakAction = newAction(tr("Toggle Breakpoint"), this);

    m_addToWatchAction = newAction(tr("Add Expression Evaluator"), this);
    connect(m_addToWatchAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleAddToWatchWindow);

    // A second action with the same text and slot. It is registered under its own id and context
    // for the editor's context menu, so its enabled state is independent of the entry in the debug
    // menu.
    m_addToWatchAction2 = newAction(tr("Add Expression Evaluator"), this);
    connect(m_addToWatchAction2, &QAction::triggered,
            this, &DebuggerPluginPrivate::handleAddToWatchWindow);

    // Shown as a state but never toggled by the user.
    m_reverseDirectionAction = newAction(tr("Reverse Direction"), this);
    m_reverseDirectionAction->setCheckable(true);
    m_reverseDirectionAction->setChecked(false);
    m_reverseDirectionAction->setCheckable(false);
    m_reverseDirectionAction->setIcon(
                pairIcon(QLatin1String(":/debugger/images/debugger_reversemode_16.png")));
    // The picture is for the tool button made in createToolBars; the menu entry shows text only.
    m_reverseDirectionAction->setIconVisibleInMenu(false);

    m_frameDownAction = newAction(tr("Move to Called Frame"), this);
    connect(m_frameDownAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleFrameDown);

    m_frameUpAction = newAction(tr("Move to Calling Frame"), this);
    connect(m_frameUpAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleFrameUp);

    // This action belongs to the settings, so it is only connected here and not created.
    // registerCommands registers it like the others.
    connect(settingAction(OperateByInstruction), &QAction::triggered,
            this, &DebuggerPluginPrivate::handleOperateByInstructionTriggered);
}

// Each window becomes a dock tagged with the language whose layout it belongs to. The log has
// AnyLanguage and so is not tied to C++ debugging; the others are tagged CppLanguage.
void DebuggerPluginPrivate::createDocks()
{
    QDockWidget *dock = m_mainWindow->addDebuggerDock(CppLanguage, m_modulesWindow);
    // The toggled signal fires on hiding as well as on showing, and carries the new state. The
    // same goes for the register and source file docks below.
    connect(dock->toggleViewAction(), &QAction::toggled,
            this, &DebuggerPluginPrivate::reloadModulesOnShow);
    dock = m_mainWindow->addDebuggerDock(CppLanguage, m_registerWindow);
    connect(dock->toggleViewAction(), &QAction::toggled,
            this, &DebuggerPluginPrivate::reloadRegistersOnShow);
    dock = m_mainWindow->addDebuggerDock(CppLanguage, m_sourceFilesWindow);
    connect(dock->toggleViewAction(), &QAction::toggled,
            this, &DebuggerPluginPrivate::reloadSourceFilesOnShow);
    dock = m_mainWindow->addDebuggerDock(AnyLanguage, m_logWindow);
    // Stored as an int, so that reading it back from the QVariant needs no registered enum type.
    // Docks without the property are left to the main window's own placement.
    dock->setProperty(dockDefaultAreaProperty, int(Qt::TopDockWidgetArea));
    m_mainWindow->addDebuggerDock(CppLanguage, m_breakWindow);
    m_mainWindow->addDebuggerDock(CppLanguage, m_snapshotWindow);
    m_mainWindow->addDebuggerDock(CppLanguage, m_stackWindow);
    m_mainWindow->addDebuggerDock(CppLanguage, m_threadsWindow);

    // The four windows share one dock, so showing or hiding the return and watchers windows
    // changes the inside of this widget and not the dock layout.
    m_localsAndExpressionsWindow = new LocalsAndExpressionsWindow(
                m_localsWindow, m_inspectorWindow, m_returnWindow, m_watchersWindow);
    // This widget does not pass through wrapSearchableView, so its object name and title are set
    // by hand. The title is the one that all four inner windows already carry.
    m_localsAndExpressionsWindow->setObjectName(QLatin1String("Debugger.Docks.LocalsAndWatchers"));
    m_localsAndExpressionsWindow->setWindowTitle(m_localsWindow->windowTitle());
    dock = m_mainWindow->addDebuggerDock(CppLanguage, m_localsAndExpressionsWindow);
    dock->setProperty(dockDefaultAreaProperty, int(Qt::RightDockWidgetArea));

    // Called after the last dock has been added, so that the menu can take in all of them.
    m_mainWindow->addDockActionsToViewsMenu();
}

// Makes the actions that begin or attach to a debug session, and the one that detaches from it. As
// with the execution actions, ids and menus come later from registerCommands; detaching ends up in
// the debug menu, the others in the start menu.
void DebuggerPluginPrivate::createStartActions()
{
    m_startAction = newAction(tr("Start Debugging"), this,
                              pairIcon(QLatin1String(":/projectexplorer/images/debugger_start_small.png"),
                                       QLatin1String(":/projectexplorer/images/debugger_start.png")));
    connect(m_startAction, &QAction::triggered, this, [] {
        ProjectExplorerPlugin::runStartupProject(ProjectExplorer::Constants::DEBUG_RUN_MODE);
    });

    m_debugWithoutDeployAction = newAction(tr("Start Debugging Without Deployment"), this);
    connect(m_debugWithoutDeployAction, &QAction::triggered, this, [] {
        // The second argument skips the deployment step; otherwise this does the same as the start
        // action above.
        ProjectExplorerPlugin::runStartupProject(ProjectExplorer::Constants::DEBUG_RUN_MODE, true);
    });

    m_startAndDebugApplicationAction = newAction(tr("Start and Debug External Application..."), this);
    connect(m_startAndDebugApplicationAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::startAndDebugApplication);

    m_attachToCoreAction = newAction(tr("Load Core File..."), this);
    connect(m_attachToCoreAction, &QAction::triggered, this, &DebuggerPluginPrivate::attachCore);

    m_attachToRemoteServerAction = newAction(tr("Attach to Running Debug Server..."), this);
    connect(m_attachToRemoteServerAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::attachToRemoteServer);

    m_startRemoteServerAction = newAction(tr("Start Debug Server Attached to Process..."), this);
    connect(m_startRemoteServerAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::startRemoteServerAndAttachToProcess);

    m_attachToRunningApplicationAction = newAction(tr("Attach to Running Application..."), this);
    connect(m_attachToRunningApplicationAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::attachToRunningApplication);

    m_attachToUnstartedApplicationAction = newAction(tr("Attach to Unstarted Application..."), this);
    connect(m_attachToUnstartedApplicationAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::attachToUnstartedApplication);

    m_attachToQmlPortAction = newAction(tr("Attach to QML Port..."), this);
    connect(m_attachToQmlPortAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::attachToQmlPort);

    m_attachToRemoteCdbAction = newAction(tr("Attach to Remote CDB Session..."), this);
    connect(m_attachToRemoteCdbAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::attachToRemoteCdb);

    m_detachAction = newAction(tr("Detach Debugger"), this);
    connect(m_detachAction, &QAction::triggered, this, &DebuggerPluginPrivate::handleExecDetach);
}

// Gives each action an id, a context and, where wanted, a menu place and default key. User-defined
// shortcuts are stored by id and createToolBars looks buttons up by id, so renaming an id affects
// both. The order of calls sets the order of entries within a menu group. An action must exist
// before it is registered here.
void DebuggerPluginPrivate::registerCommands()
{
    const Context globalContext("Global Context");
    const Context cppDebuggerContext(cppDebuggerContextId);
    const Context cppEditorContext(cppEditorContextId);

    ActionContainer *startMenu = ActionManager::actionContainer(startMenuId);
    ActionContainer *debugMenu = ActionManager::actionContainer(debugMenuId);
    // Both menus have to exist by now. If either is missing, no command is registered at all.
    ORB_ASSERT(startMenu && debugMenu, return);

    Command *cmd = addCommand(m_startAction, "Debugger.Debug", globalContext, startMenu,
                              groupDefaultOne, key("F5"), tr("Start Debugging"));
    // Lets the menu entry follow the action when its text changes at run time; otherwise it would
    // keep the text it had at registration.
    cmd->setAttribute(Command::CA_UpdateText);
    // The mode bar and the C++ tool bar show this proxy and not the command's action, so one
    // setAction call can later make both buttons stand for something else. initialize copies the
    // look, setAction chooses what is triggered, and the two attributes make text and icon follow
    // the target.
    m_startProxyAction = new Utils::ProxyAction(this);
    m_startProxyAction->initialize(cmd->action());
    m_startProxyAction->setAttribute(Utils::ProxyAction::UpdateText);
    m_startProxyAction->setAttribute(Utils::ProxyAction::UpdateIcon);
    m_startProxyAction->setAction(cmd->action());
    ModeManager::addAction(m_startProxyAction, 90);

    cmd = addCommand(m_debugWithoutDeployAction, "Debugger.DebugWithoutDeploy", globalContext,
                     startMenu, groupDefaultOne);
    // Takes the entry out of the menu while its action is not available, instead of greying it
    // out. The other commands with this attribute behave the same way.
    cmd->setAttribute(Command::CA_Hide);

    // The id does not match the visible text. Bringing it into line would lose the shortcuts users
    // have stored under the present id.
    addCommand(m_attachToRunningApplicationAction, "Debugger.AttachToRemoteProcess", globalContext,
               startMenu, groupGeneral, QKeySequence(), tr("Attach to Running Application"));
    addCommand(m_attachToUnstartedApplicationAction, "Debugger.AttachToUnstartedProcess",
               globalContext, startMenu, groupGeneral, QKeySequence(),
               tr("Attach to Unstarted Application"));
    cmd = addCommand(m_startAndDebugApplicationAction, "Debugger.StartAndDebugApplication",
                     globalContext, startMenu, groupGeneral);
    cmd->setAttribute(Command::CA_Hide);
    cmd = addCommand(m_attachToCoreAction, "Debugger.AttachCore", globalContext,
                     startMenu, groupGeneral);
    cmd->setAttribute(Command::CA_Hide);
    cmd = addCommand(m_attachToRemoteServerAction, "Debugger.AttachToRemoteServer", globalContext,
                     startMenu, groupSpecial);
    cmd->setAttribute(Command::CA_Hide);
    addCommand(m_startRemoteServerAction, "Debugger.StartRemoteServer", globalContext,
               startMenu, groupSpecial, QKeySequence(), tr("Start Gdbserver"));
    if (m_attachToRemoteCdbAction) {
        cmd = addCommand(m_attachToRemoteCdbAction, "Debugger.AttachRemoteCdb", globalContext,
                         startMenu, groupSpecial);
        cmd->setAttribute(Command::CA_Hide);
    }
    startMenu->addSeparator(globalContext, groupStartQml);
    cmd = addCommand(m_attachToQmlPortAction, "Debugger.AttachToQmlPort", globalContext,
                     startMenu, groupStartQml);
    cmd->setAttribute(Command::CA_Hide);

    cmd = addCommand(m_detachAction, "Debugger.Detach", globalContext, debugMenu, groupDefaultOne);
    cmd->setAttribute(Command::CA_Hide);
    addCommand(m_interruptAction, "Debugger.Interrupt", globalContext, debugMenu, groupDefaultOne,
               QKeySequence(), tr("Interrupt Debugger"));
    // Shares F5 with Start Debugging in the same context. Qt treats one shortcut on two enabled
    // actions as ambiguous and triggers neither, so at most one of the two may be enabled at a
    // time.
    addCommand(m_continueAction, "Debugger.Continue", globalContext, debugMenu, groupDefaultOne,
               key("F5"));
    cmd = addCommand(m_exitAction, "Debugger.Stop", globalContext, debugMenu, groupDefaultOne);
    // Carries Shift+F5 in a command of its own that sits in no menu, while the visible Stop
    // command has no default key. initialize only copies the look of the Stop action; what the
    // shortcut triggers depends on setAction, which is not called here.
    m_hiddenStopAction = new Utils::ProxyAction(this);
    m_hiddenStopAction->initialize(cmd->action());
    m_hiddenStopAction->setAttribute(Utils::ProxyAction::UpdateText);
    m_hiddenStopAction->setAttribute(Utils::ProxyAction::UpdateIcon);
    addCommand(m_hiddenStopAction, "Debugger.HiddenStop", globalContext, nullptr, Id(),
               key("Shift+F5"));
    addCommand(m_abortAction, "Debugger.Abort", globalContext, debugMenu, groupDefaultOne,
               QKeySequence(), tr("Reset Debugger"));
    addCommand(m_resetAction, "Debugger.Reset", globalContext, debugMenu, groupDefaultOne,
               QKeySequence(), tr("Restart Debugging"));

    debugMenu->addSeparator(globalContext);

    cmd = addCommand(m_nextAction, "Debugger.NextLine", globalContext, debugMenu, Id(),
                     key("F10"));
    cmd->setAttribute(Command::CA_Hide);
    cmd->setAttribute(Command::CA_UpdateText);
    cmd = addCommand(m_stepAction, "Debugger.StepLine", globalContext, debugMenu, Id(),
                     key("F11"));
    cmd->setAttribute(Command::CA_Hide);
    cmd->setAttribute(Command::CA_UpdateText);
    // Step Out and the run, jump and return commands after it use the C++ debugger context, so
    // their shortcuts answer only while that context is active. Step Over and Step Into above are
    // global.
    cmd = addCommand(m_stepOutAction, "Debugger.StepOut", cppDebuggerContext, debugMenu, Id(),
                     key("Shift+F11"));
    cmd->setAttribute(Command::CA_Hide);
    cmd = addCommand(m_runToLineAction, "Debugger.RunToLine", cppDebuggerContext, debugMenu, Id(),
                     key("Ctrl+F10"));
    cmd->setAttribute(Command::CA_Hide);
    // Has no menu entry here, so Ctrl+F6 is the way to reach it by default.
    cmd = addCommand(m_runToSelectedFunctionAction, "Debugger.RunToSelectedFunction",
                     cppDebuggerContext, nullptr, Id(), key("Ctrl+F6"));
    cmd->setAttribute(Command::CA_Hide);
    cmd = addCommand(m_jumpToLineAction, "Debugger.JumpToLine", cppDebuggerContext, debugMenu);
    cmd->setAttribute(Command::CA_Hide);
    cmd = addCommand(m_returnFromFunctionAction, "Debugger.ReturnFromFunction",
                     cppDebuggerContext, debugMenu);
    cmd->setAttribute(Command::CA_Hide);
    // createToolBars makes the button for this id under the same test. The two must stay alike, or
    // the button would ask for a command that was not registered.
    if (reverseDebuggingAvailable()) {
        cmd = addCommand(m_reverseDirectionAction, "Debugger.ReverseDirection",
                         cppDebuggerContext, debugMenu, Id(), key("F12"));
        cmd->setAttribute(Command::CA_Hide);
    }

    debugMenu->addSeparator(globalContext);

    // The two frame commands have neither a menu entry nor a default key; they are registered so
    // that users can assign keys to them.
    addCommand(m_frameDownAction, "Debugger.FrameDown", cppDebuggerContext);
    addCommand(m_frameUpAction, "Debugger.FrameUp", cppDebuggerContext);
    // Registers the settings' own action, so the menu entry, the tool button and the setting share
    // one checked state.
    cmd = addCommand(settingAction(OperateByInstruction), "Debugger.OperateByInstruction",
                     cppDebuggerContext, debugMenu);
    cmd->setAttribute(Command::CA_Hide);

    // Uses the global context, so F9 can set breakpoints before any debug session has been
    // started.
    addCommand(m_breakAction, "Debugger.ToggleBreak", globalContext, debugMenu, Id(), key("F9"));
    connect(m_breakAction, &QAction::triggered,
            this, &DebuggerPluginPrivate::toggleBreakpointAtCursor);

    debugMenu->addSeparator(globalContext);

    // The three ids below are the ones from which createToolBars builds the QML tool bar.
    addCommand(qmlToolAction(tr("Show Application on Top"), "app-on-top.png", this),
               "Debugger.QmlShowAppOnTop", globalContext, debugMenu);
    addCommand(qmlToolAction(tr("Select"), "select.png", this),
               "Debugger.QmlSelectTool", globalContext, debugMenu);
    addCommand(qmlToolAction(tr("Zoom"), "zoom.png", this),
               "Debugger.QmlZoomTool", globalContext, debugMenu);

    debugMenu->addSeparator(globalContext);

    addCommand(m_addToWatchAction, "Debugger.AddToWatch", cppEditorContext, debugMenu);

    // The menu is missing when no C++ editor has registered it. Then only this extra entry is left
    // out.
    if (ActionContainer *editorMenu = ActionManager::actionContainer(cppEditorContextMenuId)) {
        // The separator is a command too. Hiding it along with its context keeps a stray line out
        // of the editor menu while no C++ debugging is active.
        cmd = editorMenu->addSeparator(cppDebuggerContext);
        if (cmd)
            cmd->setAttribute(Command::CA_Hide);
        cmd = ActionManager::registerAction(m_addToWatchAction2, "Debugger.AddToWatch2",
                                            cppDebuggerContext);
        cmd->action()->setEnabled(true);
        cmd->setAttribute(Command::CA_Hide);
        // Keeps this copy's shortcut from being configured separately; the entry in the debug menu
        // is the one to assign a key to.
        cmd->setAttribute(Command::CA_NonConfigurable);
        editorMenu->addAction(cmd);
    }
}

// Builds one bar for C++ and one for QML, and sets the status label as the widget for AnyLanguage.
// Buttons made from an id need their command, so registerCommands must have run.
void DebuggerPluginPrivate::createToolBars()
{
    auto cppToolBar = new QWidget;
    auto cppLayout = new QHBoxLayout(cppToolBar);
    cppLayout->setContentsMargins(0, 0, 0, 0);
    cppLayout->setSpacing(0);
    // The proxy is not registered as a command, so it is passed directly and not by id.
    cppLayout->addWidget(createToolButton(m_startProxyAction));
    cppLayout->addWidget(createToolButton("Debugger.Stop"));
    cppLayout->addWidget(createToolButton("Debugger.NextLine"));
    cppLayout->addWidget(createToolButton("Debugger.StepLine"));
    cppLayout->addWidget(createToolButton("Debugger.StepOut"));
    cppLayout->addWidget(createToolButton("Debugger.Reset"));
    cppLayout->addWidget(createToolButton("Debugger.OperateByInstruction"));
    if (reverseDebuggingAvailable()) {
        m_reverseToolButton = createToolButton("Debugger.ReverseDirection");
        cppLayout->addWidget(m_reverseToolButton);
        // Changes of the setting before the window existed found no button.
        m_reverseToolButton->setVisible(boolSetting(EnableReverseDebugging));
    }
    cppLayout->addWidget(new Utils::StyledSeparator);
    cppLayout->addWidget(new QLabel(tr("Threads:")));
    m_threadBox = new QComboBox;
    m_threadBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // QComboBox sends activated only when the user picks an entry. Filling the box or changing its
    // index from code therefore does not ask for a thread switch.
    connect(m_threadBox, QOverload<int>::of(&QComboBox::activated),
            this, &DebuggerPluginPrivate::onThreadBoxActivated);
    cppLayout->addWidget(m_threadBox);
    cppLayout->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_mainWindow->setLanguageToolBar(CppLanguage, cppToolBar);

    auto qmlToolBar = new QWidget(m_mainWindow);
    auto qmlLayout = new QHBoxLayout(qmlToolBar);
    qmlLayout->setContentsMargins(0, 0, 0, 0);
    qmlLayout->setSpacing(0);
    qmlLayout->addWidget(createToolButton("Debugger.QmlShowAppOnTop"));
    qmlLayout->addWidget(new Utils::StyledSeparator);
    qmlLayout->addWidget(createToolButton("Debugger.QmlSelectTool"));
    qmlLayout->addWidget(createToolButton("Debugger.QmlZoomTool"));
    qmlLayout->addWidget(new Utils::StyledSeparator);
    m_mainWindow->setLanguageToolBar(QmlLanguage, qmlToolBar);

    m_mainWindow->setLanguageToolBar(AnyLanguage, m_statusLabel);
}

// Sets the row colours from the setting and then keeps them in step with it. The searchable
// wrapper takes the view in, so callers place the returned window in a dock or in another widget,
// and not the view itself.
QWidget *DebuggerPluginPrivate::wrapSearchableView(QAbstractItemView *view, const QString &title,
                                                   const QString &objectName)
{
    Utils::SavedAction *alternating = settingAction(UseAlternatingRowColours);
    view->setAlternatingRowColors(alternating->isChecked());
    // The view is the receiver, so Qt drops the connection when the view is destroyed.
    connect(alternating, &QAction::toggled, view, &QAbstractItemView::setAlternatingRowColors);
    QWidget *window = ItemViewFind::createSearchableWrapper(view);
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    return window;
}

// The button takes text, icon, tool tip and enabled state from the action and follows later
// changes. It has no parent at first; the layout it is added to gives it one.
QToolButton *DebuggerPluginPrivate::createToolButton(QAction *action)
{
    auto button = new QToolButton;
    button->setDefaultAction(action);
    return button;
}

// Looks up the registered command and shares its action, so button, menu entry and shortcut act as
// one. An unknown id trips the assertion and yields an empty button, not null, so callers can add
// the result to a layout without testing it.
QToolButton *DebuggerPluginPrivate::createToolButton(Core::Id id)
{
    Command *cmd = ActionManager::command(id);
    ORB_ASSERT(cmd, return new QToolButton);
    return createToolButton(cmd->action());
}

// Copies a column width from the locals view to the watchers and return views. It goes one way
// only, so resizing those two does not come back here and cannot loop. The logical index names the
// model's column, so the right one is resized even after columns have been moved. For example,
// widening column 1 from 80 to 120 sets column 1 to 120 in both.
void DebuggerPluginPrivate::syncWatchColumnWidths(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (m_watchersView)
        m_watchersView->header()->resizeSection(logicalIndex, newSize);
    if (m_returnView)
        m_returnView->header()->resizeSection(logicalIndex, newSize);
}

} // namespace Debugger::Internal
