#pragma once

#include <testlib/buildfixture.h>
#include <testlib/kitenvironment.h>

#include <projectexplorer/buildmanager.h>
#include <projectexplorer/compileoutputwindow.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/processstep.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/taskwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <memory>

// The build queue with its panes, without the rest of the program: the kit
// world, the action manager, the task hub and the build manager with its
// cancel action, and projects with one build step list each.
namespace TestLib {

// A project "name" with the files on the kit, with a target and its active
// build configuration, whose build step list starts empty.
class BuildProject
{
public:
    BuildProject(const QString &name, ProjectExplorer::Kit *kit,
                 const QStringList &files = QStringList())
        : project(std::make_unique<FakeProject>(name, files, "/work/" + name + ".pro"))
    {
        project->ownsTree = true;
        // Both belong to the project from here on.
        target = new ProjectExplorer::Target(project.get(), kit);
        configuration = new FakeBuildConfiguration(target, Core::Id("Test.BuildConfiguration"));
        configuration->setDefaultDisplayName(QLatin1String("Debug"));
        target->addBuildConfiguration(configuration);
        stepList = configuration->stepList(Core::Id("ProjectExplorer.BuildSteps.Build"));
    }

    std::unique_ptr<FakeProject> project;
    ProjectExplorer::Target *target = nullptr;
    ProjectExplorer::BuildConfiguration *configuration = nullptr;
    ProjectExplorer::BuildStepList *stepList = nullptr;
};

// Copies the files below `from` into `to`, keeping the folders; false on the
// first file that cannot be copied.
inline bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A registered GCC-family tool chain for `compiler` (g++ or clang++) as the
// kit's, so that the kit's parser chain carries its parser.
inline void useCompiler(ProjectExplorer::Kit *kit, const QString &compiler)
{
    using namespace ProjectExplorer;
    GccToolChain *tc = compiler.contains(QLatin1String("clang"))
                           ? new ClangToolChain(ToolChain::ManualDetection)
                           : new GccToolChain(ToolChain::ManualDetection);
    tc->setCompilerCommand(Utils::FileName::fromString(compiler));
    ToolChainManager::registerToolChain(tc);
    ToolChainKitInformation::setToolChain(kit, tc);
}

// A process step running `command arguments` in `folder`, appended to the list.
inline ProjectExplorer::Internal::ProcessStep *addProcessStep(
    ProjectExplorer::BuildStepList *list, const QString &command, const QString &arguments,
    const QString &folder)
{
    auto step = new ProjectExplorer::Internal::ProcessStep(list);
    step->setCommand(command);
    step->setArguments(arguments);
    step->setWorkingDirectory(folder);
    list->insertStep(list->count(), step);
    return step;
}

class BuildQueueEnvironment : public KitEnvironment
{
public:
    explicit BuildQueueEnvironment(const QString &folder)
        : KitEnvironment(folder)
    {
        startKitManager();
        loadKits();
        kit = addKit(QLatin1String("Test Kit"));
        ProjectExplorer::DeviceTypeKitInformation::setDeviceTypeId(kit, "Desktop");
        m_actionManager = std::make_unique<Core::ActionManager>();
        m_hub = std::make_unique<ProjectExplorer::TaskHub>();
        manager = std::make_unique<ProjectExplorer::BuildManager>(nullptr, &cancelAction);
        ProjectExplorer::BuildManager::extensionsInitialized();
        using ExtensionSystem::PluginManager;
        outputPane = PluginManager::objectsOfType<ProjectExplorer::Internal::CompileOutputWindow>()
                         .value(0);
        taskPane = PluginManager::objectsOfType<ProjectExplorer::Internal::TaskWindow>().value(0);
    }

    ~BuildQueueEnvironment()
    {
        manager.reset();
        m_hub.reset();
        m_actionManager.reset();
    }

    QPlainTextEdit *outputView() const
    {
        return qobject_cast<QPlainTextEdit *>(outputPane->outputWidget(nullptr));
    }

    // The compile output with every message's time of day shown as "T".
    QStringList outputLines() const
    {
        QString text = outputView()->toPlainText();
        text.replace(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: ",
                                        QRegularExpression::MultilineOption),
                     QLatin1String("T: "));
        return text.split(QLatin1Char('\n'));
    }

    QAction cancelAction{QLatin1String("Cancel Build"), nullptr};
    ProjectExplorer::Kit *kit = nullptr;
    std::unique_ptr<ProjectExplorer::BuildManager> manager;
    ProjectExplorer::Internal::CompileOutputWindow *outputPane = nullptr;
    ProjectExplorer::Internal::TaskWindow *taskPane = nullptr;

private:
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<ProjectExplorer::TaskHub> m_hub;
};

} // namespace TestLib
