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

#include <core/icore.h>
#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace ProjectExplorer {

class ProjectExplorerPluginPrivate
{
public:
    KitManager *kitManager = nullptr;
    ToolChainManager *toolChainManager = nullptr;
    bool shuttingDown = false;
    QStringList startupArguments;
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

    connect(Core::ICore::instance(), &Core::ICore::coreOpened,
            this, &ProjectExplorerPlugin::restoreSession);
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

// The files named on the command line, opened once the main window is up.
void ProjectExplorerPlugin::restoreSession()
{
    QStringList arguments = ExtensionSystem::PluginManager::arguments();
    for (int i = 0; i < arguments.size(); ) {
        const QString &argument = arguments.at(i);
        if (QFileInfo(argument).isDir()) {
            qWarning("Skipping directory '%s' passed on to command line.",
                     qPrintable(QDir::toNativeSeparators(argument)));
            arguments.removeAt(i);
        } else if (i > 0 && (argument.startsWith(QLatin1Char('+'))
                             || argument.startsWith(QLatin1Char(':')))) {
            // "file +45" and "file :23" name a line of the file before.
            arguments[i - 1].append(arguments.takeAt(i));
        } else {
            ++i;
        }
    }
    dd->startupArguments = arguments;
    QTimer::singleShot(0, this, &ProjectExplorerPlugin::restoreSession2);
}

void ProjectExplorerPlugin::restoreSession2()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Core::ICore::openFiles(dd->startupArguments,
                           Core::ICore::OpenFilesFlags(Core::ICore::SwitchToEditMode
                                                       | Core::ICore::LineNumbersInNames));
}

} // namespace ProjectExplorer
