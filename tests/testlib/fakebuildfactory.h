/*
 * Gives the target setup code predictable builds to offer, without a real build system. The
 * factory turns each name in its list of set-ups into a build info carrying the kit's id and a
 * directory derived from the project path, and create() later turns such an info into a
 * configuration of the same name. The infos can also report issues, triggered by the directory's
 * name. The environment at the end puts the factory into the plugin pool for as long as it lives.
 */
#pragma once

#include <testlib/kitenvironment.h>

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <QStringList>

// A build configuration factory that offers every kit a "Debug" and a
// "Release" set-up below the project's folder, except the kits it refuses.
namespace TestLib {

class FakeBuildConfiguration : public ProjectExplorer::BuildConfiguration
{
public:
    FakeBuildConfiguration(ProjectExplorer::Target *target, const QString &name)
        : BuildConfiguration(target, Core::Id("Test.BuildConfiguration"))
    {
        setDefaultDisplayName(name);
    }
    ProjectExplorer::NamedWidget *createConfigWidget() override { return nullptr; }
    // The same for each configuration, so one named "Release" also reports Debug here.
    BuildType buildType() const override { return Debug; }
};

// Reports an error and a warning for every build directory containing "bad".
class FakeBuildInfo : public ProjectExplorer::BuildInfo
{
public:
    using BuildInfo::BuildInfo;

    QList<ProjectExplorer::Task> reportIssues(const QString &, const QString &buildDir) const override
    {
        // Case-sensitive and applied to the whole path: "/tmp/bad/app-debug" gives both tasks,
        // "/tmp/Bad/app-debug" none.
        if (!buildDir.contains(QLatin1String("bad")))
            return {};
        using ProjectExplorer::Task;
        // The "<is>" resembles a tag, so a view that takes the text as rich text shows it only if
        // it is escaped first. The empty file name and line -1 tie the task to no place in a file.
        return {Task(Task::Error, buildDir + QLatin1String(" <is> bad"), Utils::FileName(), -1,
                     "Task.Category.Buildsystem"),
                Task(Task::Warning, QLatin1String("Really."), Utils::FileName(), -1,
                     "Task.Category.Buildsystem")};
    }
};

class FakeBuildFactory : public ProjectExplorer::IBuildConfigurationFactory
{
public:
    // A negative priority marks the kit as one this factory does not handle. Kits are matched by
    // display name, so two kits of the same name are refused together.
    int priority(const ProjectExplorer::Kit *k, const QString &) const override
    {
        return refusedKits.contains(k->displayName()) ? -1 : 0;
    }
    int priority(const ProjectExplorer::Target *) const override { return 0; }
    QList<ProjectExplorer::BuildInfo *> availableBuilds(const ProjectExplorer::Target *) const override
    {
        return {};
    }
    QList<ProjectExplorer::BuildInfo *> availableSetups(const ProjectExplorer::Kit *k,
                                                        const QString &projectPath) const override
    {
        QList<ProjectExplorer::BuildInfo *> result;
        for (const QString &name : setups) {
            // The info wants a non-const factory, while this method is const; the cast bridges the
            // two.
            auto info = new FakeBuildInfo(const_cast<FakeBuildFactory *>(this));
            info->displayName = name;
            info->kitId = k->id();
            // The name is appended to the path itself: "/tmp/app/app.pro" and "Debug" give
            // "/tmp/app/app.pro-debug".
            info->buildDirectory = Utils::FileName::fromString(projectPath + QLatin1Char('-')
                                                               + name.toLower());
            result << info;
        }
        return result;
    }
    ProjectExplorer::BuildConfiguration *create(ProjectExplorer::Target *parent,
                                                const ProjectExplorer::BuildInfo *info) const override
    {
        return new FakeBuildConfiguration(parent, info->displayName);
    }
    bool canRestore(const ProjectExplorer::Target *, const QVariantMap &) const override
    {
        return false;
    }
    ProjectExplorer::BuildConfiguration *restore(ProjectExplorer::Target *,
                                                 const QVariantMap &) override
    {
        return nullptr;
    }
    bool canClone(const ProjectExplorer::Target *,
                  ProjectExplorer::BuildConfiguration *) const override
    {
        return false;
    }
    ProjectExplorer::BuildConfiguration *clone(ProjectExplorer::Target *,
                                               ProjectExplorer::BuildConfiguration *) override
    {
        return nullptr;
    }

    QStringList refusedKits;
    QStringList setups{QStringLiteral("Debug"), QStringLiteral("Release")};
};

// The kit world with a session, a build manager and the fake factory in the
// pool: what the target setup page needs to give a project its targets.
class TargetSetupEnvironment : public KitEnvironment
{
public:
    explicit TargetSetupEnvironment(const QString &folder)
        : KitEnvironment(folder)
    {
        ExtensionSystem::PluginManager::addObject(&factory);
    }

    // The body runs before the members are destroyed, so the factory leaves the pool while it is
    // still alive and the base class still holds the kit world.
    ~TargetSetupEnvironment() { ExtensionSystem::PluginManager::removeObject(&factory); }

    FakeBuildFactory factory;

private:
    ProjectExplorer::SessionManager m_sessionManager;
    ProjectExplorer::BuildManager m_buildManager;
};

} // namespace TestLib
