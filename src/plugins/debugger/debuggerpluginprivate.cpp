/*
 * Runs the private object from construction to destruction and holds the free functions by which
 * other code reaches it through dd. The constructor publishes the object in dd and installs the
 * hooks; initialize then keeps the command line until the kits are loaded. Session events load and
 * save breakpoints, watchers and tool tips. As the main window is built late, code here either
 * calls ensureDebugWindow or tests m_debugWindowBuilt before it uses the window.
 */
#include "debuggerpluginprivate.h"

#include "breakhandler.h"
#include "contextdata.h"
#include "debuggerengine.h"
#include "debuggermainwindow.h"
#include "debuggerplugin.h"
#include "debuggerservices.h"
#include "snapshothandler.h"
#include "threadshandler.h"
#include "watchhandler.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/taskhub.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QDockWidget>
#include <QIcon>

namespace Debugger::Internal {

DebuggerPluginPrivate *dd = nullptr;

// The earlier layers reach the plugin only through these hooks; they forward
// to whichever private object is current.
static void installHooks()
{
    // The lambdas capture nothing and read dd at each call, so a call that comes in while there is
    // no private object does nothing.
    setUpdateActionStateHook([](DebuggerEngine *engine) {
        if (dd)
            dd->updateActionState(engine);
    });
    setSessionHooks(
        [](DebuggerEngine *engine) {
            if (dd)
                dd->onSessionStarted(engine);
        },
        [](DebuggerEngine *engine) {
            if (dd)
                dd->onSessionFinished(engine);
        });
    setShowMessageHook([](const QString &message, int channel, int timeout) {
        if (dd)
            dd->showMessage(message, channel, timeout);
    });
    SnapshotHandler::setShowEngineHook([](DebuggerEngine *engine, bool refresh) {
        if (dd)
            dd->showEngine(engine, refresh);
    });
    ThreadsHandler::setThreadChoicesHook([](const QStringList &threads, int index) {
        if (dd)
            dd->setThreadChoices(threads, index);
    });
    BreakHandler::setSynchronizeHook([] {
        if (dd)
            dd->synchronizeBreakpoints();
    });
}

static void removeHooks()
{
    // Mirrors installHooks. A hook added there needs its reset here, or it stays installed after
    // the object is gone.
    setUpdateActionStateHook({});
    setSessionHooks({}, {});
    setShowMessageHook({});
    SnapshotHandler::setShowEngineHook({});
    ThreadsHandler::setThreadChoicesHook({});
    BreakHandler::setSynchronizeHook({});
}

DebuggerPluginPrivate::DebuggerPluginPrivate(DebuggerPlugin *plugin)
    : m_sourcePathMappingOptions(new SourcePathMappingOptions)
{
    // Registered by name, so that these types can be passed through queued connections.
    qRegisterMetaType<WatchData>("WatchData");
    qRegisterMetaType<ContextData>("ContextData");
    qRegisterMetaType<DebuggerRunParameters>("DebuggerRunParameters");

    // The check only reports; the new object takes over dd either way.
    ORB_CHECK(!dd);
    dd = this;
    m_plugin = plugin;
    installHooks();
}

DebuggerPluginPrivate::~DebuggerPluginPrivate()
{
    // An object that was replaced in dd must not remove the hooks, since they now serve its
    // successor.
    if (dd == this)
        removeHooks();
    // The settings are withdrawn before they are deleted, so that the shared pointer does not
    // refer to a deleted object.
    setDebuggerSettings(nullptr);
    delete m_debuggerSettings;
    m_debuggerSettings = nullptr;
    delete m_snapshotHandler;
    m_snapshotHandler = nullptr;
    delete m_breakHandler;
    m_breakHandler = nullptr;
}

bool DebuggerPluginPrivate::initialize(const QStringList &arguments, QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    Utils::MimeDatabase::addMimeTypes(QLatin1String(":/debugger/Debugger.mimetypes.xml"));

    // Kept in a member because parseCommandLineArguments is a slot without parameters and runs
    // only when the kits have been loaded.
    m_arguments = arguments;
    // The options name kits, so they are acted on once the kits exist.
    if (!m_arguments.isEmpty()) {
        connect(ProjectExplorer::KitManager::instance(), &ProjectExplorer::KitManager::kitsLoaded,
                this, &DebuggerPluginPrivate::parseCommandLineArguments);
    }

    // The main window is built on first need, not here (start-up budget).
    ProjectExplorer::TaskHub::addCategory("Debuginfo", tr("Debug Information"));
    ProjectExplorer::TaskHub::addCategory("DebugRuntime", tr("Debugger Runtime"));
    return true;
}

void DebuggerPluginPrivate::aboutToShutdown()
{
    // With a null slot, every connection from this signal to this object goes, so later project
    // changes no longer reach the actions.
    disconnect(ProjectExplorer::SessionManager::instance(),
               &ProjectExplorer::SessionManager::startupProjectChanged, this, nullptr);
}

// A null mode counts as leaving Debug mode. The window is built before the mode change is passed
// on, so the first entry into Debug mode reaches the window as well.
void DebuggerPluginPrivate::onModeChanged(Core::IMode *mode)
{
    const bool debugMode = mode && mode->id() == Core::Id("Mode.Debug");
    if (debugMode)
        ensureDebugWindow();
    if (m_debugWindowBuilt && m_mainWindow)
        m_mainWindow->handleModeChange(mode);

    if (!debugMode) {
        m_toolTipManager.leaveDebugMode();
        return;
    }
    // On entry the keyboard focus goes to the current editor, if there is one.
    if (Core::IEditor *editor = Core::EditorManager::currentEditor()) {
        if (QWidget *widget = editor->widget())
            widget->setFocus(Qt::OtherFocusReason);
    }
    m_toolTipManager.enterDebugMode();
}

void DebuggerPluginPrivate::onCoreAboutToOpen()
{
    // A window built before this point has seen no mode change yet, so it is told the current
    // mode. Without a window there is nothing to do, as onModeChanged builds it on demand.
    if (m_debugWindowBuilt && m_mainWindow)
        m_mainWindow->handleModeChange(Core::ModeManager::currentMode());
}

void DebuggerPluginPrivate::writeSettings()
{
    if (m_debuggerSettings)
        m_debuggerSettings->writeSettings();
    // Without a window in this run there is no layout to save, and the stored one stays as it was.
    if (m_debugWindowBuilt && m_mainWindow)
        m_mainWindow->saveLayoutSettings();
}

// The session's watchers are loaded into and saved from the dummy engine, not the engine of a
// running program. dd must not be null here; both callers are member functions of the private
// object.
static WatchHandler *dummyWatchHandler()
{
    DebuggerEngine *engine = dd->dummyEngine();
    return engine ? engine->watchHandler() : nullptr;
}

void DebuggerPluginPrivate::sessionLoaded()
{
    if (m_breakHandler)
        m_breakHandler->loadSessionData();
    if (WatchHandler *watchHandler = dummyWatchHandler())
        watchHandler->loadSessionState();
    DebuggerToolTipManager::restoreSession();
}

void DebuggerPluginPrivate::aboutToSaveSession()
{
    if (WatchHandler *watchHandler = dummyWatchHandler())
        watchHandler->saveSessionState();
    if (m_breakHandler)
        m_breakHandler->saveSessionData();
    DebuggerToolTipManager::saveSession();
}

void DebuggerPluginPrivate::aboutToUnloadSession()
{
    DebuggerToolTipManager::closeAll();
}

// Asking for the window builds it if need be. Code that only wants to look at it should test
// m_debugWindowBuilt first, as isDebuggerDockVisible does.
DebuggerMainWindow *mainWindow()
{
    if (!dd)
        return nullptr;
    dd->ensureDebugWindow();
    return dd->m_mainWindow;
}

bool isDebuggerDockVisible(const QString &objectName)
{
    // Without the window there is no dock to be visible.
    if (!dd || !dd->m_debugWindowBuilt || !dd->m_mainWindow)
        return false;
    // Docks are looked up by object name; if several share a name, the first one counts.
    const QList<QDockWidget *> docks = dd->m_mainWindow->findChildren<QDockWidget *>(objectName);
    return !docks.isEmpty() && docks.first()->toggleViewAction()->isChecked();
}

QIcon locationMarkerIcon()
{
    return dd ? dd->m_locationMarkIcon : QIcon();
}

bool reverseDebuggingAvailable()
{
    // Read once, at the first call; a later change of the environment has no effect.
    static const bool available = qEnvironmentVariableIsSet("ORB_DEBUGGER_ENABLE_REVERSE");
    return available;
}

bool isReverseDirection()
{
    // Without the environment variable the direction is forward, even if the action is checked.
    return reverseDebuggingAvailable() && dd && dd->m_reverseDirectionAction
            && dd->m_reverseDirectionAction->isChecked();
}

void showWatchersAndReturnViews(bool showWatchers, bool showReturn)
{
    // Before the window exists there is nothing to show; building it hides both.
    if (!dd || !dd->m_debugWindowBuilt)
        return;
    if (dd->m_watchersWindow)
        dd->m_watchersWindow->setVisible(showWatchers);
    if (dd->m_returnWindow)
        dd->m_returnWindow->setVisible(showReturn);
}

bool hasDebuggingSessions()
{
    // The snapshot handler lists the engines of the sessions, so its size is their number.
    return dd && dd->m_snapshotHandler && dd->m_snapshotHandler->size() > 0;
}

} // namespace Debugger::Internal
