#pragma once

#include <testlib/buildqueueenvironment.h>
#include <testlib/fakeeditorkit.h>
#include <testlib/fakeproject.h>

#include <projectexplorer/appoutputpane.h>
#include <projectexplorer/buildcommands.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/localapplicationruncontrol.h>
#include <projectexplorer/projectexploreractions.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreesetup.h>
#include <projectexplorer/runcommands.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>

#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The project explorer's build and run commands without the main window: the
// build queue, the session, the project tree, the document manager, the
// Application Output pane, the local run control factory and the commands of
// the plugin's menus, connected to their handlers.
namespace TestLib {

// Runs the helper program with the given arguments, or is disabled with a reason.
class HelperRunConfiguration : public ProjectExplorer::LocalApplicationRunConfiguration
{
public:
    HelperRunConfiguration(ProjectExplorer::Target *target, const QString &program,
                           const QString &arguments)
        : LocalApplicationRunConfiguration(target, "Test.Helper"),
          m_program(program), m_arguments(arguments)
    {
        setDisplayName(QLatin1String("helper"));
        addExtraAspects();
    }

    QWidget *createConfigurationWidget() override { return nullptr; }
    QString executable() const override { return m_program; }
    ProjectExplorer::ApplicationLauncher::Mode runMode() const override
    {
        return ProjectExplorer::ApplicationLauncher::Gui;
    }
    QString workingDirectory() const override { return QDir::tempPath(); }
    QString commandLineArguments() const override { return m_arguments; }
    bool isEnabled() const override { return disabledBecause.isEmpty(); }
    QString disabledReason() const override { return disabledBecause; }

    QString disabledBecause;

private:
    QString m_program;
    QString m_arguments;
};

// A build configuration that is disabled with a reason when given one.
class CommandsBuildConfiguration : public FakeBuildConfiguration
{
public:
    using FakeBuildConfiguration::FakeBuildConfiguration;

    bool isEnabled() const override { return disabledBecause.isEmpty(); }
    QString disabledReason() const override { return disabledBecause; }

    QString disabledBecause;
};

// A program that runs until it is stopped; a stop either ends it at once or
// after `stopDelayMs`.
class FakeRunControl : public ProjectExplorer::RunControl
{
public:
    FakeRunControl(ProjectExplorer::RunConfiguration *rc, int stopDelayMs = -1)
        : RunControl(rc, Core::Id("RunConfiguration.NormalRunMode")), m_stopDelayMs(stopDelayMs)
    {}

    void start() override
    {
        m_running = true;
        emit started();
    }
    StopResult stop() override
    {
        ++stops;
        if (m_stopDelayMs < 0) {
            finish();
            return StoppedNow;
        }
        QTimer::singleShot(m_stopDelayMs, this, [this] { finish(); });
        return StopPending;
    }
    bool isRunning() const override { return m_running; }
    QString displayName() const override
    {
        return runConfiguration() ? runConfiguration()->target()->project()->displayName()
                                  : QLatin1String("none");
    }
    void finish()
    {
        if (!m_running)
            return;
        m_running = false;
        emit finished();
    }

    int stops = 0;

private:
    int m_stopDelayMs;
    bool m_running = false;
};

// A project "<name>" in the folder with a target, whose active build
// configuration's build and clean lists and whose deploy configuration each
// run the logger once: it appends "<list> <name>" ("Build A") to the log.
class CommandsProject
{
public:
    CommandsProject(const QString &name, ProjectExplorer::Kit *kit, const QString &folder,
                    const QString &logger)
        : project(new FakeProject(name, {}, folder + QLatin1Char('/') + name
                                                  + QLatin1String(".testproj")))
    {
        using namespace ProjectExplorer;
        target = new Target(project, kit);
        configuration = new CommandsBuildConfiguration(target,
                                                       Core::Id("Test.BuildConfiguration"));
        configuration->setDefaultDisplayName(QLatin1String("Debug"));
        target->addBuildConfiguration(configuration);
        deployConfiguration = new DefaultDeployConfiguration(target, Core::Id("Test.Deploy"));
        target->addDeployConfiguration(deployConfiguration);
        project->addTarget(target);
        for (const char *list : {"Build", "Clean"}) {
            const Core::Id id = Core::Id("ProjectExplorer.BuildSteps.").withSuffix(list);
            addProcessStep(configuration->stepList(id), logger,
                           QLatin1String(list) + QLatin1Char(' ') + name, folder);
        }
        addProcessStep(deployConfiguration->stepList(), logger,
                       QLatin1String("Deploy ") + name, folder);
        // The session owns the project from here on.
        ProjectExplorer::SessionManager::addProject(project);
    }

    // What Run runs: the helper with these arguments.
    HelperRunConfiguration *addRunConfiguration(const QString &program, const QString &arguments)
    {
        auto rc = new HelperRunConfiguration(target, program, arguments);
        target->addRunConfiguration(rc);
        return rc;
    }

    FakeProject *project;
    ProjectExplorer::Target *target = nullptr;
    CommandsBuildConfiguration *configuration = nullptr;
    ProjectExplorer::DeployConfiguration *deployConfiguration = nullptr;
};

class CommandsEnvironment : public BuildQueueEnvironment
{
public:
    explicit CommandsEnvironment(const QString &folder)
        : BuildQueueEnvironment(folder), m_folder(folder)
    {
        using namespace ProjectExplorer;
        using Core::ActionManager;
        plugin = std::make_unique<ProjectExplorerPlugin>();
        m_session = std::make_unique<SessionManager>(nullptr);
        m_tree = std::make_unique<ProjectTree>(nullptr);
        documents = std::make_unique<Core::DocumentManager>(nullptr);
        // Saving a document goes through it.
        m_editors = std::make_unique<Core::EditorManager>(nullptr);
        pane = std::make_unique<Internal::AppOutputPane>();
        ExtensionSystem::PluginManager::addObject(pane.get());
        ExtensionSystem::PluginManager::addObject(&m_runControlFactory);
        // Targets take deploy configurations only while some factory exists.
        ExtensionSystem::PluginManager::addObject(&m_deployFactory);

        Internal::setUpProjectTree(plugin.get());
        Core::ActionContainer *fileMenu = ActionManager::createMenu("Vortane.Menu.File");
        for (const char *group : {"Vortane.Group.File.New", "Vortane.Group.File.Open",
                                  "Vortane.Group.File.Project"}) {
            fileMenu->appendGroup(group);
        }
        ActionManager::createMenuBar("Vortane.MenuBar")->appendGroup("Vortane.Group.View");
        Internal::createProjectExplorerActions(plugin.get());
        Internal::setUpBuildCommands(plugin.get());
        Internal::setUpRunCommands(plugin.get());

        logger = folder + QLatin1String("/logger.sh");
        log = folder + QLatin1String("/build.log");
        QFile script(logger);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\necho \"$*\" >> \"" + log.toLocal8Bit() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    ~CommandsEnvironment()
    {
        clear();
        ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
        ExtensionSystem::PluginManager::removeObject(&m_runControlFactory);
        ExtensionSystem::PluginManager::removeObject(pane.get());
        pane.reset();
        m_editors.reset();
        documents.reset();
        m_tree.reset();
        m_session.reset();
        plugin.reset();
    }

    // The default settings, but no program is stopped before a build.
    static void resetSettings()
    {
        changeSettings([](ProjectExplorer::Internal::ProjectExplorerSettings &settings) {
            settings = ProjectExplorer::Internal::ProjectExplorerSettings();
            settings.stopBeforeBuild = ProjectExplorer::Internal::ProjectExplorerSettings::StopNone;
        });
    }

    static bool waitForBuild(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([] { return !ProjectExplorer::BuildManager::isBuilding(); },
                               timeoutMs);
    }

    // Ends the builds, closes the tabs and projects and forgets the log.
    bool clear()
    {
        ProjectExplorer::BuildManager::cancel();
        const bool ended = waitForBuild();
        // The end of the queue reaches a waiting run through a queued call:
        // it has to find its projects, or it asks about the one it lost.
        QCoreApplication::sendPostedEvents();
        pane->closeAllTabs(ProjectExplorer::Internal::AppOutputPane::NoPrompt);
        ProjectExplorer::SessionManager::closeAllProjects();
        QFile::remove(log);
        return ended;
    }

    CommandsProject addProject(const QString &name)
    {
        return CommandsProject(name, kit, m_folder, logger);
    }

    static void changeSettings(
            const std::function<void(ProjectExplorer::Internal::ProjectExplorerSettings &)> &change)
    {
        auto settings = ProjectExplorer::ProjectExplorerPlugin::projectExplorerSettings();
        change(settings);
        ProjectExplorer::ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    }

    // The logger's lines so far.
    QStringList logLines() const
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'),
                                                           Qt::SkipEmptyParts);
    }

    static void trigger(const char *id)
    {
        QAction *action = ProjectExplorer::Internal::projectExplorerAction(id);
        if (action)
            action->trigger();
    }

    std::unique_ptr<ProjectExplorer::ProjectExplorerPlugin> plugin;
    std::unique_ptr<Core::DocumentManager> documents;
    std::unique_ptr<ProjectExplorer::Internal::AppOutputPane> pane;
    QString logger;
    QString log;

private:
    QString m_folder;
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<ProjectExplorer::ProjectTree> m_tree;
    std::unique_ptr<Core::EditorManager> m_editors;
    ProjectExplorer::Internal::LocalApplicationRunControlFactory m_runControlFactory;
    ProjectExplorer::DefaultDeployConfigurationFactory m_deployFactory;
};

} // namespace TestLib
