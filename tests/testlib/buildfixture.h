#pragma once

#include <testlib/fakeproject.h>

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/environmentkitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/target.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/persistentsettings.h>

#include <QSettings>
#include <QStringList>

#include <memory>

// Build steps, step factories and build configurations for tests, and the
// managers a target needs around them. None of the classes has a meta-object
// of its own, so the header needs no moc.
namespace TestLib {

// A stored configuration map: the id with empty names, and the extra keys.
inline QVariantMap storedMap(const QString &id, const QVariantMap &extra = QVariantMap())
{
    QVariantMap map{{"ProjectExplorer.ProjectConfiguration.Id", id},
                    {"ProjectExplorer.ProjectConfiguration.DisplayName", QString()},
                    {"ProjectExplorer.ProjectConfiguration.DefaultDisplayName", QString()}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

inline QStringList stepIds(const ProjectExplorer::BuildStepList *list)
{
    QStringList result;
    for (const ProjectExplorer::BuildStep *step : list->steps())
        result << step->id().toString();
    return result;
}

// The map as the user file keeps it: written and read back through the
// settings writer and reader; empty when either fails.
inline QVariantMap throughUserFile(const QVariantMap &map, const QString &path)
{
    const Utils::FileName file = Utils::FileName::fromString(path);
    {
        Utils::PersistentSettingsWriter writer(file, "OrbelinProject");
        if (!writer.save(map, nullptr))
            return QVariantMap();
    }
    Utils::PersistentSettingsReader reader;
    if (!reader.load(file))
        return QVariantMap();
    return reader.restoreValues();
}

// Does nothing; steps differ by their id only.
class FakeBuildStep : public ProjectExplorer::BuildStep
{
public:
    FakeBuildStep(ProjectExplorer::BuildStepList *bsl, Core::Id id) : BuildStep(bsl, id) {}
    FakeBuildStep(ProjectExplorer::BuildStepList *bsl, BuildStep *source) : BuildStep(bsl, source) {}

    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(true); }
    ProjectExplorer::BuildStepConfigWidget *createConfigWidget() override { return nullptr; }
};

// Serves the step ids it is given, in every list, the way the system's
// factories do; ids listed in `uncloneable` are not cloned.
class FakeBuildStepFactory : public ProjectExplorer::IBuildStepFactory
{
public:
    explicit FakeBuildStepFactory(const QList<Core::Id> &ids) : ids(ids) {}

    QList<Core::Id> availableCreationIds(ProjectExplorer::BuildStepList *) const override
    {
        return ids;
    }
    QString displayNameForId(Core::Id id) const override
    {
        return ids.contains(id) ? id.toString() : QString();
    }
    bool canCreate(ProjectExplorer::BuildStepList *, Core::Id id) const override
    {
        return ids.contains(id);
    }
    ProjectExplorer::BuildStep *create(ProjectExplorer::BuildStepList *parent, Core::Id id) override
    {
        return canCreate(parent, id) ? new FakeBuildStep(parent, id) : nullptr;
    }
    bool canRestore(ProjectExplorer::BuildStepList *parent, const QVariantMap &map) const override
    {
        return canCreate(parent, ProjectExplorer::idFromMap(map));
    }
    ProjectExplorer::BuildStep *restore(ProjectExplorer::BuildStepList *parent,
                                        const QVariantMap &map) override
    {
        if (!canRestore(parent, map))
            return nullptr;
        auto step = new FakeBuildStep(parent, ProjectExplorer::idFromMap(map));
        if (step->fromMap(map))
            return step;
        delete step;
        return nullptr;
    }
    bool canClone(ProjectExplorer::BuildStepList *parent,
                  ProjectExplorer::BuildStep *product) const override
    {
        return canCreate(parent, product->id()) && !uncloneable.contains(product->id());
    }
    ProjectExplorer::BuildStep *clone(ProjectExplorer::BuildStepList *parent,
                                      ProjectExplorer::BuildStep *product) override
    {
        return canClone(parent, product) ? new FakeBuildStep(parent, product) : nullptr;
    }

    QList<Core::Id> ids;
    QList<Core::Id> uncloneable;
};

class FakeBuildConfiguration : public ProjectExplorer::BuildConfiguration
{
public:
    FakeBuildConfiguration(ProjectExplorer::Target *target, Core::Id id)
        : BuildConfiguration(target, id)
    {}
    FakeBuildConfiguration(ProjectExplorer::Target *target, BuildConfiguration *source)
        : BuildConfiguration(target, source)
    {
        cloneSteps(source);
    }

    ProjectExplorer::NamedWidget *createConfigWidget() override { return nullptr; }
    BuildType buildType() const override { return Debug; }
};

// The plugin manager, devices, kits (with their device type and environment
// informations) and build manager, and a target of a "Proj" project whose
// file is /work/Proj.pro, on the desktop kit "Test.Kit".
class TargetFixture
{
public:
    explicit TargetFixture(const QString &folder)
    {
        m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
        // The plugin manager owns its settings.
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(folder + "/user/vortane.ini", QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
            new QSettings(folder + "/install/vortane.ini", QSettings::IniFormat));
        m_deviceManager = std::make_unique<ProjectExplorer::DeviceManager>(true);
        m_deviceManager->load();
        m_kitManager = std::make_unique<ProjectExplorer::KitManager>();
        ProjectExplorer::KitManager::registerKitInformation(
            new ProjectExplorer::DeviceTypeKitInformation);
        ProjectExplorer::KitManager::registerKitInformation(
            new ProjectExplorer::EnvironmentKitInformation);
        // Kits load once per process unless told otherwise; each fixture
        // starts from a fresh kit manager.
        ProjectExplorer::Internal::resetKitLoadingForTesting();
        ProjectExplorer::KitManager::restoreKits();
        m_buildManager = std::make_unique<ProjectExplorer::BuildManager>();

        kit = new ProjectExplorer::Kit(Core::Id("Test.Kit"));
        kit->setUnexpandedDisplayName("Test Kit");
        ProjectExplorer::DeviceTypeKitInformation::setDeviceTypeId(kit, "Desktop");
        ProjectExplorer::KitManager::registerKit(kit);
        project = std::make_unique<FakeProject>("Proj", QStringList(), "/work/Proj.pro");
        project->ownsTree = true;
        target = new ProjectExplorer::Target(project.get(), kit);
    }

    ~TargetFixture()
    {
        project.reset();
        ProjectExplorer::KitManager::deregisterKit(kit);
    }

    ProjectExplorer::Kit *kit = nullptr;
    std::unique_ptr<FakeProject> project;
    ProjectExplorer::Target *target = nullptr;

private:
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<ProjectExplorer::DeviceManager> m_deviceManager;
    std::unique_ptr<ProjectExplorer::KitManager> m_kitManager;
    std::unique_ptr<ProjectExplorer::BuildManager> m_buildManager;
};

} // namespace TestLib
