#pragma once

#include <projectexplorer/abi.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/environmentkitinformation.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/historycompleter.h>
#include <utils/orderedmapreduce.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <vector>

// The kit world of the project explorer without the rest of the program: the
// plugin pool with settings below a folder of the test's, the desktop device,
// an empty tool chain manager and the kit manager with its five informations,
// registered in the plugin's order. restoreKits() makes the "Desktop" kit.
// With GccFamily the GCC-family factories are in the pool first, so the
// tool chains files below the folder are restored as the program does.
namespace TestLib {

class TestToolChain : public ProjectExplorer::ToolChain
{
public:
    // Of any type, ABI and compiler, so that a kit of a foreign platform can
    // be faked.
    explicit TestToolChain(const QString &name, Core::Id typeId = "Test.ToolChain",
                           const ProjectExplorer::Abi &abi = ProjectExplorer::Abi::hostAbi(),
                           const Utils::FileName &compiler = Utils::FileName())
        : ToolChain(typeId, AutoDetection), m_abi(abi), m_compiler(compiler)
    {
        setDisplayName(name);
    }

    QString typeDisplayName() const override { return QStringLiteral("Test"); }
    ProjectExplorer::Abi targetAbi() const override { return m_abi; }
    bool isValid() const override { return true; }
    QByteArray predefinedMacros(const QStringList &) const override { return QByteArray(); }
    CompilerFlags compilerFlags(const QStringList &) const override { return NoFlags; }
    WarningFlags warningFlags(const QStringList &) const override { return WarningsDefault; }
    QList<ProjectExplorer::HeaderPath> systemHeaderPaths(const QStringList &,
                                                         const Utils::FileName &) const override
    {
        return {};
    }
    void addToEnvironment(Utils::Environment &) const override {}
    QString makeCommand(const Utils::Environment &) const override { return QString(); }
    Utils::FileName compilerCommand() const override { return m_compiler; }
    ProjectExplorer::IOutputParser *outputParser() const override { return nullptr; }
    ProjectExplorer::ToolChainConfigWidget *configurationWidget() override { return nullptr; }
    ProjectExplorer::ToolChain *clone() const override { return new TestToolChain(*this); }

private:
    ProjectExplorer::Abi m_abi;
    Utils::FileName m_compiler;
};

class KitEnvironment
{
public:
    enum ToolChainFactories { NoFactories, GccFamily };

    explicit KitEnvironment(const QString &folder, ToolChainFactories factories = NoFactories)
    {
        using namespace ProjectExplorer;
        m_pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(folder + QLatin1String("/config/user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
                    new QSettings(folder + QLatin1String("/system/global.ini"),
                                  QSettings::IniFormat));

        qRegisterMetaType<ProjectExplorer::Kit *>("ProjectExplorer::Kit*");
        Utils::HistoryCompleter::setSettings(ExtensionSystem::PluginManager::settings());

        m_deviceFactory.reset(new Internal::DesktopDeviceFactory);
        ExtensionSystem::PluginManager::addObject(m_deviceFactory.get());
        m_deviceManager.reset(new DeviceManager(true));
        m_deviceManager->addDevice(IDevice::ConstPtr(new DesktopDevice));
        m_deviceManager->load();

        if (factories == GccFamily) {
            m_toolChainFactories.emplace_back(new Internal::MingwToolChainFactory);
            m_toolChainFactories.emplace_back(new Internal::GccToolChainFactory);
            m_toolChainFactories.emplace_back(new Internal::ClangToolChainFactory);
            for (const auto &f : m_toolChainFactories)
                ExtensionSystem::PluginManager::addObject(f.get());
        }
        m_toolChainManager.reset(new ToolChainManager);
        m_toolChainManager->restoreToolChains();
    }

    ~KitEnvironment()
    {
        // Work a test set off in the pool (the code model indexing a parsed
        // project) reads the settings through the plugin manager, which goes
        // with this environment.
        QThreadPool::globalInstance()->waitForDone();
        Utils::Internal::passThroughPool();
        stopKitManager();
        m_toolChainManager.reset();
        for (const auto &f : m_toolChainFactories)
            ExtensionSystem::PluginManager::removeObject(f.get());
        ExtensionSystem::PluginManager::removeObject(m_deviceFactory.get());
    }

    // A fresh kit manager; loadKits() then reads the (removed) kits files.
    // The registered tool chains go too, unless they are to be kept.
    void startKitManager(bool keepToolChains = false)
    {
        using namespace ProjectExplorer;
        if (keepToolChains)
            m_kitManager.reset();
        else
            stopKitManager();
        QFile::remove(KitManager::userKitsFile().toString());
        Internal::resetKitLoadingForTesting();
        m_kitManager.reset(new KitManager);
        KitManager::registerKitInformation(new DeviceTypeKitInformation);
        KitManager::registerKitInformation(new DeviceKitInformation);
        KitManager::registerKitInformation(new ToolChainKitInformation);
        KitManager::registerKitInformation(new SysRootKitInformation);
        KitManager::registerKitInformation(new EnvironmentKitInformation);
    }

    void loadKits() { ProjectExplorer::KitManager::restoreKits(); }

    void stopKitManager()
    {
        m_kitManager.reset();
        for (ProjectExplorer::ToolChain *tc : ProjectExplorer::ToolChainManager::toolChains())
            ProjectExplorer::ToolChainManager::deregisterToolChain(tc);
    }

    // A registered kit named `name`; the kit manager owns it.
    static ProjectExplorer::Kit *addKit(const QString &name, bool autoDetected = false)
    {
        auto k = new ProjectExplorer::Kit;
        k->setUnexpandedDisplayName(name);
        k->setAutoDetected(autoDetected);
        ProjectExplorer::KitManager::registerKit(k);
        return k;
    }

private:
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<ProjectExplorer::Internal::DesktopDeviceFactory> m_deviceFactory;
    std::unique_ptr<ProjectExplorer::DeviceManager> m_deviceManager;
    std::vector<std::unique_ptr<ProjectExplorer::ToolChainFactory>> m_toolChainFactories;
    std::unique_ptr<ProjectExplorer::ToolChainManager> m_toolChainManager;
    std::unique_ptr<ProjectExplorer::KitManager> m_kitManager;
};

} // namespace TestLib
