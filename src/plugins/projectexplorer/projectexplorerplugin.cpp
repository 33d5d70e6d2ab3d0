/*
 * Brings the project explorer up and down in stages and hands out copies of its one settings
 * record. The constructor sets the two static pointers behind the static functions, initialize()
 * creates the managers and registers pages, factories and commands, and extensionsInitialized()
 * then loads devices, tool chains and kits. Once the core has opened, the session is restored in
 * two steps with a return to the event loop between them. aboutToShutdown() closes the projects
 * while the kit and tool chain managers still exist; the destructor deletes those managers
 * afterwards.
 */
#include "projectexplorerplugin.h"

#include "actionstates.h"
#include "appoutputpane.h"
#include "buildcommands.h"
#include "buildmanager.h"
#include "buildmanagersetup.h"
#include "corelistener.h"
#include "deployablefile.h"
#include "deployconfiguration.h"
#include "devicekitinformation.h"
#include "devicetypekitinformation.h"
#include "environmentkitinformation.h"
#include "kitfeatureprovider.h"
#include "kitmanager.h"
#include "kitoptionspage.h"
#include "kitselectorsetup.h"
#include "openprojects.h"
#include "panelfactory.h"
#include "processstep.h"
#include "project.h"
#include "projectexploreractions.h"
#include "projectexplorersettings.h"
#include "projectexplorervariables.h"
#include "projectfilewizardextension.h"
#include "localapplicationruncontrol.h"
#include "windebuginterface.h"
#include "projectexplorersettingspage.h"
#include "projectsearch.h"
#include "projectsettingspanels.h"
#include "projectsmode.h"
#include "projectwelcomepage.h"
#include "projecttree.h"
#include "projecttreefileoperations.h"
#include "projecttreesetup.h"
#include "recentprojects.h"
#include "runcommands.h"
#include "sessionrestore.h"
#include "sessionmanager.h"
#include "sysrootkitinformation.h"
#include "taskhub.h"
#include "targetsettingspanel.h"
#include "taskwindow.h"
#include "toolchainkitinformation.h"
#include "toolchainmanager.h"
#include "toolchainoptionspage.h"
#include "toolchainsetup.h"
#include "unconfiguredprojectpanel.h"
#include "devicesupport/desktopdevice.h"
#include "devicesupport/desktopdevicefactory.h"
#include "devicesupport/devicemanager.h"
#include "devicesupport/devicesettingspage.h"

#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace ProjectExplorer {

// State behind the plugin's static functions, reached through dd; the plugin's constructor creates
// it and the destructor deletes it.
class ProjectExplorerPluginPrivate
{
public:
    // Both managers stay null until initialize() runs. The destructor deletes them, which does
    // nothing for a null pointer.
    KitManager *kitManager = nullptr;
    ToolChainManager *toolChainManager = nullptr;
    bool shuttingDown = false;
    // Carries the file names from restoreSession() to restoreSession2(), which runs on a later
    // turn of the event loop.
    QStringList startupArguments;
    Internal::ProjectExplorerSettings projectExplorerSettings;
};

static ProjectExplorerPlugin *m_instance = nullptr;
// Null before the plugin is constructed and after it is destroyed; the two settings functions
// check for that.
static ProjectExplorerPluginPrivate *dd = nullptr;

ProjectExplorerPlugin::ProjectExplorerPlugin()
{
    m_instance = this;
    dd = new ProjectExplorerPluginPrivate;
    // Until initialize() reads the stored settings, StopNone holds here instead of the record's
    // own default, StopSameProject.
    dd->projectExplorerSettings.stopBeforeBuild = Internal::ProjectExplorerSettings::StopNone;
}

ProjectExplorerPlugin::~ProjectExplorerPlugin()
{
    PanelFactory::destroyFactories();
    // The managers go in reverse order of creation. dd is cleared only after both, so code that
    // runs in their destructors can still read the settings.
    delete dd->kitManager;
    delete dd->toolChainManager;
    delete dd;
    dd = nullptr;
    m_instance = nullptr;
}

ProjectExplorerPlugin *ProjectExplorerPlugin::instance()
{
    return m_instance;
}

bool ProjectExplorerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)

    qRegisterMetaType<ProjectExplorer::DeployableFile>("ProjectExplorer::DeployableFile");
    // Undone by removeObject(this) in aboutToShutdown().
    addObject(this);

    addAutoReleasedObject(new DeviceManager(true));
    addAutoReleasedObject(new Internal::WinDebugInterface);
    Internal::addToolChainFactories(this);
    addAutoReleasedObject(new Internal::DesktopDeviceFactory);

    // Out of the pool: the plugin owns them.
    dd->kitManager = new KitManager;
    dd->toolChainManager = new ToolChainManager;

    Core::IWizardFactory::registerFeatureProvider(new Internal::KitFeatureProvider);

    // These five kinds have to be in place before extensionsInitialized() restores the kits.
    KitManager::registerKitInformation(new DeviceTypeKitInformation);
    KitManager::registerKitInformation(new DeviceKitInformation);
    KitManager::registerKitInformation(new ToolChainKitInformation);
    KitManager::registerKitInformation(new SysRootKitInformation);
    KitManager::registerKitInformation(new EnvironmentKitInformation);
    addAutoReleasedObject(new Internal::ToolChainOptionsPage);
    addAutoReleasedObject(new KitOptionsPage);
    addAutoReleasedObject(new TaskHub);

    // No pointer to these two is kept: the plugin is passed as parent, and shutdown reaches them
    // through static functions.
    new SessionManager(this);
    new ProjectTree(this);
    Internal::createProjectsMode(this);
    Internal::addTaskHandlers(this);
    addAutoReleasedObject(new Internal::CoreListener);
    Internal::addProjectLocatorFilters(this);
    Internal::registerProjectSettingsPanels();
    Internal::registerTargetSettingsPanel();
    Internal::registerConfigureProjectPanel();
    addAutoReleasedObject(new Internal::ProcessStepFactory);
    Internal::addProjectFindScopes(this);
    addAutoReleasedObject(new Internal::AppOutputPane);
    addAutoReleasedObject(new Internal::LocalApplicationRunControlFactory);
    addAutoReleasedObject(new Internal::ProjectFileWizardExtension);
    addAutoReleasedObject(new Internal::ProjectExplorerSettingsPage);
    addAutoReleasedObject(new Internal::DeviceSettingsPage);
    Internal::setUpProjectTree(this);
    Internal::createProjectExplorerActions(this);
    Internal::setUpKitSelector(this);
    Internal::addProjectWelcomePage(this);
    Internal::setUpProjectOpening(this);
    Internal::setUpSessionRestore(this);
    Internal::addFolderNavigation(this);
    addAutoReleasedObject(new DefaultDeployConfigurationFactory);
    Internal::readRecentProjects(Core::ICore::settings());
    // Replaces the constructor's values. Setup code above this line that asks for the settings
    // gets those early values, while the build and run setup below gets the stored ones.
    dd->projectExplorerSettings = Internal::readProjectExplorerSettings(Core::ICore::settings());
    Internal::registerCancelBuildCommand(Internal::createBuildManager(this));
    Internal::setUpBuildCommands(this);
    Internal::setUpRunCommands(this);
    Internal::setUpActionStates(this);

    connect(Core::ICore::instance(), &Core::ICore::coreOpened,
            this, &ProjectExplorerPlugin::restoreSession);
    Internal::registerProjectExplorerVariables();
    return true;
}

void ProjectExplorerPlugin::extensionsInitialized()
{
    Internal::addProjectDocumentFactory(this);
    BuildManager::extensionsInitialized();
    DeviceManager::instance()->addDevice(IDevice::ConstPtr(new DesktopDevice));
    DeviceManager::instance()->load();
    // Kits are restored last because their registered information includes a device and a tool
    // chain, and both have been loaded by then.
    dd->toolChainManager->restoreToolChains();
    KitManager::restoreKits();
}

ExtensionSystem::IPlugin::ShutdownMode ProjectExplorerPlugin::aboutToShutdown()
{
    Internal::sessionRestoreAboutToShutdown();
    ProjectTree::aboutToShutDown();
    Internal::shutDownProjectsMode();
    SessionManager::closeAllProjects();
    dd->shuttingDown = true;
    removeObject(this);
    // Asynchronous makes the plugin system wait for this plugin to finish; it is chosen when the
    // output tabs could not all be closed at once.
    return Internal::closeOutputTabsForShutdown(this) ? Synchronous : Asynchronous;
}

Internal::ProjectExplorerSettings ProjectExplorerPlugin::projectExplorerSettings()
{
    // The caller gets a copy, so changing it has no effect until it goes through
    // updateProjectExplorerSettings(). Without a plugin the result is a default record with a null
    // environmentId.
    return dd ? dd->projectExplorerSettings : Internal::ProjectExplorerSettings();
}

void ProjectExplorerPlugin::updateProjectExplorerSettings(const Internal::ProjectExplorerSettings &pes)
{
    if (!dd)
        return;
    // The id must be the one already held, so callers start from a copy of the current record or
    // carry its id along, as the settings widget does.
    ORB_ASSERT(dd->projectExplorerSettings.environmentId == pes.environmentId, return);
    if (dd->projectExplorerSettings == pes)
        return;
    // Stored before the signal, so a slot that calls projectExplorerSettings() sees the new
    // values. Nothing is written to QSettings here.
    dd->projectExplorerSettings = pes;
    emit m_instance->settingsChanged();
}

// The files named on the command line, opened once the main window is up.
void ProjectExplorerPlugin::restoreSession()
{
    dd->startupArguments = Internal::restoreSession();
    // A zero timer lets the current coreOpened handling finish before any file is opened.
    QTimer::singleShot(0, this, &ProjectExplorerPlugin::restoreSession2);
}

void ProjectExplorerPlugin::restoreSession2()
{
    // Lets pending events such as repaints run first, but holds back clicks and key presses until
    // the files are open.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Core::ICore::openFiles(dd->startupArguments,
                           Core::ICore::OpenFilesFlags(Core::ICore::SwitchToEditMode
                                                       | Core::ICore::LineNumbersInNames));
}

void ProjectExplorerPlugin::renameNodeFile(Node *node, const QString &newFilePath)
{
    // The qualifier is needed: inside this member the bare name would find the member itself and
    // recurse. The same goes for the two functions below.
    Internal::renameNodeFile(node, newFilePath);
}

void ProjectExplorerPlugin::startRenaming()
{
    Internal::startRenaming();
}

QStringList ProjectExplorerPlugin::projectFilePatterns()
{
    return Internal::projectFilePatterns();
}

} // namespace ProjectExplorer
