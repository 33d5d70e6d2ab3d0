/*
 * Declares the one object that holds the plugin's state, and dd, through which free functions and
 * hooks reach it. Its members come to life in steps: the constructor sets dd, the extension step
 * creates the actions, and ensureDebugWindow later builds the window with its views. Pointers
 * belonging to a later step are null until then, so code that can run early has to test them.
 * Engine state changes enter through updateActionState, user commands through the handle slots,
 * which act on m_currentEngine.
 */
#pragma once

#include "contextdata.h"
#include "debuggeractions.h"
#include "debuggerrunparameters.h"
#include "debuggertooltipmanager.h"

#include <core/id.h>
#include <cplusplus/snapshot.h>
#include <texteditor/texteditorwidget.h>

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QAbstractItemView;
class QAction;
class QComboBox;
class QMenu;
class QMessageBox;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace Core {
class IEditor;
class IMode;
} // namespace Core

namespace ProjectExplorer {
class DeviceProcessItem;
class Kit;
class Project;
class RunControl;
} // namespace ProjectExplorer

namespace TextEditor { class FontSettings; }

namespace Utils {
class BaseTreeView;
class ProxyAction;
class StatusLabel;
} // namespace Utils

namespace Debugger {

class DebuggerMainWindow;

namespace Internal {

class BreakHandler;
class CommonOptionsPage;
class DebugMode;
class DebuggerEngine;
class DebuggerPlugin;
class LocalsAndExpressionsWindow;
class LogWindow;
class SnapshotHandler;

// All of the plugin's state; one instance, reachable through dd. The code is
// split by concern: construction and lifecycle (debuggerpluginprivate.cpp),
// the user interface built in the extension step (_ui), what the commands do
// and when they are enabled (_actionstate), the current engine, sessions and
// messages (_engines), the service functions (_services), breakpoints from
// editors (_breakpoints), the module views and view fonts (_views), and the
// start and attach commands (_start).
class DebuggerPluginPrivate : public QObject
{
    Q_OBJECT

public:
    // Puts itself into dd and installs the hooks, which is why the plugin's constructor need not
    // keep the pointer.
    explicit DebuggerPluginPrivate(DebuggerPlugin *plugin);
    // Removes the hooks if dd is still this object, then deletes the settings, the snapshot
    // handler and the break handler.
    ~DebuggerPluginPrivate() override;

    // Lifecycle (debuggerpluginprivate.cpp).
    bool initialize(const QStringList &arguments, QString *errorMessage);
    void aboutToShutdown();
    void remoteCommand(const QStringList &options, const QStringList &arguments);
    // Builds the window on entry to Debug mode; a null mode is treated as any mode other than
    // Debug.
    void onModeChanged(Core::IMode *mode);
    void onCoreAboutToOpen();
    // Can be called before the window exists; then the settings are written and the layout is left
    // out.
    void writeSettings();
    void fontSettingsChanged(const TextEditor::FontSettings &settings);
    void sessionLoaded();
    void aboutToSaveSession();
    void aboutToUnloadSession();

    // The extension step and the interface it builds (_ui).
    void extensionsInitialized();
    // The main window, log, views, docks and tool bars are built on the first
    // of: Debug mode entry, session start, message, mainWindow(); start-up
    // only registers the commands and the mode.
    void ensureDebugWindow();
    void createIcons();
    void createViews();
    void createExecutionActions();
    void createDocks();
    void createStartActions();
    void registerCommands();
    void createToolBars();
    QWidget *wrapSearchableView(QAbstractItemView *view, const QString &title,
                                const QString &objectName);
    QToolButton *createToolButton(QAction *action);
    QToolButton *createToolButton(Core::Id id);
    void syncWatchColumnWidths(int logicalIndex, int oldSize, int newSize);

    // Command dispatch and action state (_actionstate).
    void updateActionState(DebuggerEngine *engine);
    // Sets the actions as they are without a session; works with or without the Debug window.
    void resetActionsToInitialState();
    // Makes the session of the project's active run configuration current. If there are no
    // sessions at all, it sets up the start actions for the project instead.
    void onStartupProjectChanged(ProjectExplorer::Project *project);
    // Breakpoints can be set from text editors only, so another kind of editor, or none, disables
    // the break action.
    void onCurrentEditorChanged(Core::IEditor *editor);
    void onProjectExplorerSettingsChanged();
    void onReverseDebuggingSettingChanged(const QVariant &value);
    // The index is the row in the thread box; the engine's threads handler turns it into a thread.
    void onThreadBoxActivated(int index);
    // This and the next two act only when the view is being shown and the current engine is
    // stopped.
    void reloadModulesOnShow(bool on);
    void reloadRegistersOnShow(bool on);
    void reloadSourceFilesOnShow(bool on);
    // The start and attach commands (_start).
    void startAndDebugApplication();
    void attachCore();
    void attachToRemoteServer();
    void startRemoteServerAndAttachToProcess();
    void attachToRunningApplication();
    void attachToUnstartedApplication();
    void attachToQmlPort();
    void attachToRemoteCdb();

    // Current engine, sessions and messages (_engines).
    DebuggerEngine *dummyEngine();
    void switchToEngine(DebuggerEngine *engine);
    void setViewModels(DebuggerEngine *engine);
    void showEngine(DebuggerEngine *engine, bool refresh);
    void onSessionStarted(DebuggerEngine *engine);
    void onSessionFinished(DebuggerEngine *engine);
    void returnToPreviousMode();
    void closeDebuggerDocuments();
    void setWaitCursor(bool on);
    void showStatus(const QString &message, int timeout);

    // Services (_services).
    const CPlusPlus::Snapshot &codeModelSnapshot();
    void openTextEditor(const QString &titlePattern, const QString &contents);
    void setThreadChoices(const QStringList &threads, int index);
    void synchronizeBreakpoints();

public slots:
    void runScheduled();
    // Sets the start, step and next actions from the startup project, and leaves them alone while
    // the current engine has a session under way.
    void updateDebugActions();
    void handleExecDetach();
    void handleExecContinue();
    void handleExecInterrupt();
    void handleAbort();
    void handleReset();
    // Without a session, step and next start the startup project and break at main.
    void handleExecStep();
    void handleExecNext();
    void handleExecStepOut();
    void handleExecReturn();
    // This and handleExecRunToLine need a current text editor, whose line is the target; without
    // one the engine is not asked.
    void handleExecJumpToLine();
    void handleExecRunToLine();
    // Takes the selected text or, without a selection, a name from the cursor's line, and refuses
    // anything but a plain identifier path.
    void handleExecRunToSelectedFunction();
    void handleAddToWatchWindow();
    void handleExecExit();
    // Down selects the called frame, up the calling one.
    void handleFrameDown();
    void handleFrameUp();
    void handleOperateByInstructionTriggered(bool operateByInstructionTriggered);
    void showMessage(QString msg, int channel, int timeout = -1);
    // The iterator is passed by reference, so that an option can also consume the arguments that
    // follow it, up to cend.
    bool parseArgument(QStringList::const_iterator &it, QStringList::const_iterator cend,
                       QString *errorMessage);
    bool parseArguments(QStringList args, QString *errorMessage);
    // Works on m_arguments; initialize connects it to the signal that the kits are loaded, and
    // only if there are arguments.
    void parseCommandLineArguments();

public:
    // Null until ensureDebugWindow has run; tested together with m_debugWindowBuilt.
    DebuggerMainWindow *m_mainWindow = nullptr;
    Core::Id m_previousMode;
    QList<QPair<DebuggerRunParameters, ProjectExplorer::Kit *>> m_scheduledStarts;

    // Stands for a different command in each state: start when no program is being debugged,
    // continue while stopped, interrupt while running.
    Utils::ProxyAction *m_startProxyAction = nullptr;
    // Follows the state like m_startProxyAction, but leads to exit while stopped and to interrupt
    // while running.
    Utils::ProxyAction *m_hiddenStopAction = nullptr;
    QAction *m_startAction = nullptr;
    QAction *m_debugWithoutDeployAction = nullptr;
    QAction *m_startAndDebugApplicationAction = nullptr;
    QAction *m_startRemoteServerAction = nullptr;
    QAction *m_attachToRunningApplicationAction = nullptr;
    QAction *m_attachToUnstartedApplicationAction = nullptr;
    QAction *m_attachToQmlPortAction = nullptr;
    QAction *m_attachToRemoteServerAction = nullptr;
    QAction *m_attachToRemoteCdbAction = nullptr;
    QAction *m_attachToCoreAction = nullptr;
    QAction *m_detachAction = nullptr;
    QAction *m_continueAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_interruptAction = nullptr;
    // The target of the two proxies in states in which they have no command to offer, such as the
    // steps between two stable states.
    QAction *m_notInterruptibleAction = nullptr;
    QAction *m_abortAction = nullptr;
    QAction *m_stepAction = nullptr;
    QAction *m_stepOutAction = nullptr;
    QAction *m_runToLineAction = nullptr;
    QAction *m_runToSelectedFunctionAction = nullptr;
    QAction *m_jumpToLineAction = nullptr;
    QAction *m_returnFromFunctionAction = nullptr;
    QAction *m_nextAction = nullptr;
    QAction *m_addToWatchAction = nullptr;
    // Enabled together with m_addToWatchAction; the two must not differ.
    QAction *m_addToWatchAction2 = nullptr;
    QAction *m_breakAction = nullptr;
    // Its check mark is the direction that isReverseDirection reports, so unchecking it means
    // going forward again.
    QAction *m_reverseDirectionAction = nullptr;
    QAction *m_frameUpAction = nullptr;
    QAction *m_frameDownAction = nullptr;
    QAction *m_resetAction = nullptr;

    // Made with the tool bars, so it is null until the Debug window is built.
    QToolButton *m_reverseToolButton = nullptr;

    QIcon m_startIcon;
    QIcon m_exitIcon;
    QIcon m_continueIcon;
    QIcon m_interruptIcon;
    QIcon m_locationMarkIcon;
    QIcon m_resetIcon;

    Utils::StatusLabel *m_statusLabel = nullptr;
    QComboBox *m_threadBox = nullptr;

    // The views are null until the Debug window is built. updateActionState also needs a model on
    // the watchers and return views and gives up without one.
    Utils::BaseTreeView *m_breakView = nullptr;
    Utils::BaseTreeView *m_returnView = nullptr;
    Utils::BaseTreeView *m_localsView = nullptr;
    Utils::BaseTreeView *m_watchersView = nullptr;
    Utils::BaseTreeView *m_inspectorView = nullptr;
    Utils::BaseTreeView *m_registerView = nullptr;
    Utils::BaseTreeView *m_modulesView = nullptr;
    Utils::BaseTreeView *m_snapshotView = nullptr;
    Utils::BaseTreeView *m_sourceFilesView = nullptr;
    Utils::BaseTreeView *m_stackView = nullptr;
    Utils::BaseTreeView *m_threadsView = nullptr;

    QWidget *m_breakWindow = nullptr;
    // Owned; deleted in the destructor.
    BreakHandler *m_breakHandler = nullptr;
    QWidget *m_returnWindow = nullptr;
    QWidget *m_localsWindow = nullptr;
    // Shown and hidden by showWatchersAndReturnViews, as is m_returnWindow; both start hidden.
    QWidget *m_watchersWindow = nullptr;
    QWidget *m_inspectorWindow = nullptr;
    QWidget *m_registerWindow = nullptr;
    QWidget *m_modulesWindow = nullptr;
    QWidget *m_snapshotWindow = nullptr;
    QWidget *m_sourceFilesWindow = nullptr;
    QWidget *m_stackWindow = nullptr;
    QWidget *m_threadsWindow = nullptr;
    LogWindow *m_logWindow = nullptr;
    // What was logged before the log existed, handed over when it is built.
    QList<QPair<int, QString>> m_pendingMessages;
    int m_droppedMessages = 0;
    void flushPendingMessages();
    LocalsAndExpressionsWindow *m_localsAndExpressionsWindow = nullptr;

    bool m_waitCursorShown = false;
    // Emptied when a session finishes, so that the next one does not work with an old code model.
    CPlusPlus::Snapshot m_codeModelSnapshot;
    DebuggerPlugin *m_plugin = nullptr;

    // Owned; deleted in the destructor. It lists the engines of the sessions, and its current
    // index is negative when none is selected.
    SnapshotHandler *m_snapshotHandler = nullptr;
    // While this is set, updateActionState returns at once.
    bool m_shuttingDown = false;
    // A QPointer, so it turns null when the engine is deleted; every use has to allow for null.
    QPointer<DebuggerEngine> m_currentEngine;
    DebuggerEngine *m_dummyEngine = nullptr;
    // Owned; the destructor withdraws it from general use before deleting it.
    DebuggerSettings *m_debuggerSettings = nullptr;
    QStringList m_arguments;
    DebuggerToolTipManager m_toolTipManager;
    CommonOptionsPage *m_commonOptionsPage = nullptr;
    QSharedPointer<SourcePathMappingOptions> m_sourcePathMappingOptions;

    DebugMode *m_mode = nullptr;
    QWidget *m_modeContainer = nullptr;
    // Tells whether the window and its views can be used; tested before them in code that must not
    // build them.
    bool m_debugWindowBuilt = false;

    // Breakpoints and tracepoints from editors (_breakpoints).
    void onEditorOpened(Core::IEditor *editor);
    void toggleBreakpointAt(const ContextData &location, const QString &message);
    void setBreakpointFromMargin(bool messageOnly, const ContextData &location);
    void onMarginClicked(TextEditor::TextEditorWidget *widget, int line,
                         TextEditor::TextMarkRequestKind kind);
    void fillMarginContextMenu(TextEditor::TextEditorWidget *widget, int line, QMenu *menu);
    void toggleBreakpointAtCursor();

    // Starting and attaching (_start).
    ProjectExplorer::RunControl *attachToProcess(ProjectExplorer::Kit *kit,
                                                 const ProjectExplorer::DeviceProcessItem &process,
                                                 bool continueAfterAttach);
    void attachExternalApplication(ProjectExplorer::RunControl *runControl);
    static ProjectExplorer::Kit *findCdbKit();
    static QVariant readDebugModeSetting(const QString &key);
    static void writeDebugModeSetting(const QString &key, const QVariant &value);
};

// The one private object; null outside the plugin's lifetime.
extern DebuggerPluginPrivate *dd;

} // namespace Internal
} // namespace Debugger
