/*
 * Ties the plugin's life to that of its private object: the constructor creates it, the destructor
 * deletes it, and the calls in between are passed on to dd. Before that, a static object registers
 * the resources when the program's static objects are built. initialize sets up the menu groups,
 * the debugger items and the kit information first and lets dd do its own part last. The plugin
 * puts itself into the object pool there and takes itself out at shutdown.
 */
#include "debuggerplugin.h"

#include "debuggeritemmanager.h"
#include "debuggerkitinformation.h"
#include "debuggerpluginprivate.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/kitmanager.h>
#include <utils/orbassert.h>

// The plugin's resource trees are there from program start, whether or not
// main registers them too (a second registration has no effect); both go at
// program exit. Q_INIT_RESOURCE must not stand in a namespace.
static void registerDebuggerResources()
{
    Q_INIT_RESOURCE(debugger);
    Q_INIT_RESOURCE(debuggercdbextension);
}

static void unregisterDebuggerResources()
{
    // The reverse of the order of registration.
    Q_CLEANUP_RESOURCE(debuggercdbextension);
    Q_CLEANUP_RESOURCE(debugger);
}

namespace {

struct DebuggerResources
{
    DebuggerResources() { registerDebuggerResources(); }
    ~DebuggerResources() { unregisterDebuggerResources(); }
};

// Nothing reads this object: its constructor and destructor do the work.
const DebuggerResources debuggerResources;

} // namespace

namespace Debugger::Internal {

DebuggerPlugin::DebuggerPlugin()
{
    setObjectName(QLatin1String("DebuggerPlugin"));
    new DebuggerPluginPrivate(this); // becomes dd; deleted by the destructor
}

DebuggerPlugin::~DebuggerPlugin()
{
    // dd must still point to the object while its destructor runs, because that destructor removes
    // the hooks only if dd is the object itself. So the pointer is cleared after the delete, not
    // before.
    delete dd;
    dd = nullptr;
}

bool DebuggerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    addObject(this);

    Core::ActionContainer *startMenu
        = Core::ActionManager::actionContainer("ProjectExplorer.Menu.Debug.StartDebugging");
    ORB_ASSERT(startMenu, return dd->initialize(arguments, errorString));
    startMenu->appendGroup("Debugger.Group.General");
    startMenu->appendGroup("Debugger.Group.Special");
    startMenu->appendGroup("Debugger.Group.Start.Qml");
    startMenu->addSeparator("Debugger.Group.General");
    startMenu->addSeparator("Debugger.Group.Special");

    auto itemManager = new DebuggerItemManager;
    addAutoReleasedObject(itemManager);
    itemManager->restoreDebuggers();

    ProjectExplorer::KitManager::registerKitInformation(new DebuggerKitInformation);

    return dd->initialize(arguments, errorString);
}

void DebuggerPlugin::extensionsInitialized()
{
    dd->extensionsInitialized();
}

ExtensionSystem::IPlugin::ShutdownMode DebuggerPlugin::aboutToShutdown()
{
    // The counterpart of addObject in initialize.
    removeObject(this);
    dd->aboutToShutdown();
    // Shutdown is complete when this call returns; there is no later signal to wait for.
    return Synchronous;
}

QObject *DebuggerPlugin::remoteCommand(const QStringList &options,
                                       const QString &workingDirectory,
                                       const QStringList &arguments)
{
    Q_UNUSED(workingDirectory)
    dd->remoteCommand(options, arguments);
    return nullptr;
}

void DebuggerPlugin::attachExternalApplication(ProjectExplorer::RunControl *rc)
{
    dd->attachExternalApplication(rc);
}

} // namespace Debugger::Internal
