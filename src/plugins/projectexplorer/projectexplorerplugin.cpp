#include "projectexplorerplugin.h"

#include "deployablefile.h"
#include "devicekitinformation.h"
#include "devicetypekitinformation.h"
#include "environmentkitinformation.h"
#include "kitfeatureprovider.h"
#include "kitmanager.h"
#include "projecttree.h"
#include "sessionmanager.h"
#include "sysrootkitinformation.h"
#include "toolchainkitinformation.h"
#include "toolchainmanager.h"
#include "devicesupport/desktopdevice.h"
#include "devicesupport/desktopdevicefactory.h"
#include "devicesupport/devicemanager.h"

#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>

namespace ProjectExplorer {

class ProjectExplorerPluginPrivate
{
public:
    KitManager *kitManager = nullptr;
    ToolChainManager *toolChainManager = nullptr;
    bool shuttingDown = false;
};

static ProjectExplorerPlugin *m_instance = nullptr;
static ProjectExplorerPluginPrivate *dd = nullptr;

ProjectExplorerPlugin::ProjectExplorerPlugin()
{
    m_instance = this;
    dd = new ProjectExplorerPluginPrivate;
}

ProjectExplorerPlugin::~ProjectExplorerPlugin()
{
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
    addObject(this);

    addAutoReleasedObject(new DeviceManager(true));
    addAutoReleasedObject(new Internal::DesktopDeviceFactory);

    // Out of the pool: the plugin owns them.
    dd->kitManager = new KitManager;
    dd->toolChainManager = new ToolChainManager;

    Core::IWizardFactory::registerFeatureProvider(new Internal::KitFeatureProvider);

    KitManager::registerKitInformation(new DeviceTypeKitInformation);
    KitManager::registerKitInformation(new DeviceKitInformation);
    KitManager::registerKitInformation(new ToolChainKitInformation);
    KitManager::registerKitInformation(new SysRootKitInformation);
    KitManager::registerKitInformation(new EnvironmentKitInformation);

    new SessionManager(this);
    new ProjectTree(this);
    return true;
}

void ProjectExplorerPlugin::extensionsInitialized()
{
    DeviceManager::instance()->addDevice(IDevice::ConstPtr(new DesktopDevice));
    DeviceManager::instance()->load();
    dd->toolChainManager->restoreToolChains();
    KitManager::restoreKits();
}

ExtensionSystem::IPlugin::ShutdownMode ProjectExplorerPlugin::aboutToShutdown()
{
    SessionManager::closeAllProjects();
    dd->shuttingDown = true;
    removeObject(this);
    return Synchronous;
}

} // namespace ProjectExplorer
