// Helpers shared by the tests of the Tarn project manager.
#pragma once

#include <tarnprojectmanager/tarnbuildconfiguration.h>
#include <tarnprojectmanager/tarnbuildstep.h>
#include <tarnprojectmanager/tarncleanstep.h>
#include <tarnprojectmanager/tarnlogsink.h>
#include <tarnprojectmanager/tarnmanager.h>
#include <tarnprojectmanager/tarnproject.h>

#include <auto/TARN/tarnbackendtest.h>
#include <auto/tarntools/tarntoolstest.h>
#include <testlib/buildqueueenvironment.h>

#include <core/documentmanager.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/taskhub.h>

#include <QFile>
#include <QFutureInterface>
#include <QtTest>
#include <QStringList>

#include <memory>

namespace TarnProjectTest {

using TarnBackendTest::readFile;
using TarnBackendTest::writeFile;
using TarnToolsTest::writeFullProject;

// A folder of g++, gcc and ar that log "start|end <ns> <pid>" lines to `log`
// around the real tool of /usr/bin, so that overlap can be measured. A tool
// that finds the file `log`.slow sleeps that many seconds first.
inline bool writeWrappers(const QString &dir, const QString &log)
{
    for (const char *tool : {"g++", "gcc", "ar"}) {
        const QString path = dir + '/' + tool;
        const QByteArray script = "#!/bin/sh\n"
                                  "echo \"start $(date +%s%N) $$\" >> '" + log.toUtf8() + "'\n"
                                  "[ -f '" + log.toUtf8() + ".slow' ] && sleep $(cat '"
                                  + log.toUtf8() + ".slow')\n"
                                  "/usr/bin/" + tool + " \"$@\"\n"
                                  "rc=$?\n"
                                  "echo \"end $(date +%s%N) $$\" >> '" + log.toUtf8() + "'\n"
                                  "exit $rc\n";
        if (!writeFile(path, script)
            || !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner)) {
            return false;
        }
    }
    return true;
}

// The most tool runs of the log that ran at the same time.
inline int maxOverlap(const QString &log)
{
    QList<QPair<qint64, int>> events;
    for (const QByteArray &line : readFile(log).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3)
            events.append({fields.at(1).toLongLong(), fields.at(0) == "start" ? 1 : -1});
    }
    std::sort(events.begin(), events.end());
    int running = 0;
    int most = 0;
    for (const auto &event : qAsConst(events)) {
        running += event.second;
        most = qMax(most, running);
    }
    return most;
}

// A registered GCC tool chain for the host on `compiler` as the kit's; the
// host ABI is set, as the probe cannot tell it from a wrapper script.
inline void useGcc(ProjectExplorer::Kit *kit, const QString &compiler)
{
    using namespace ProjectExplorer;
    auto gcc = new GccToolChain(ToolChain::ManualDetection);
    gcc->setCompilerCommand(Utils::FileName::fromString(compiler));
    gcc->setTargetAbi(Abi::hostAbi());
    ToolChainManager::registerToolChain(gcc);
    ToolChainKitInformation::setToolChain(kit, gcc);
}

// What a step run reported: its output lines, its result and how often it
// said it had finished.
struct StepRun
{
    explicit StepRun(TarnProjectManager::Internal::TarnBuildStep *step)
    {
        using ProjectExplorer::BuildStep;
        QObject::connect(step, &BuildStep::addOutput, &context,
                         [this](const QString &text, BuildStep::OutputFormat format) {
                             output.append(text);
                             formats.append(format);
                         });
        QObject::connect(step, &BuildStep::addTask, &context,
                         [this](const ProjectExplorer::Task &task) { tasks.append(task); });
        QObject::connect(step, &BuildStep::finished, &context, [this] { ++finished; });
        fi.reportStarted();
    }

    bool wait() { return QTest::qWaitFor([this] { return finished > 0; }, 240000); }
    bool result() const { return fi.resultCount() == 1 && fi.future().resultAt(0); }

    QObject context;
    mutable QFutureInterface<bool> fi;
    QStringList output;
    QList<ProjectExplorer::BuildStep::OutputFormat> formats;
    QList<ProjectExplorer::Task> tasks;
    int finished = 0;
};

// The program's default kit, on /usr/bin/g++ when it has no compiler; null
// without a default kit.
inline ProjectExplorer::Kit *defaultKitWithGcc()
{
    ProjectExplorer::Kit *kit = ProjectExplorer::KitManager::defaultKit();
    if (kit && !ProjectExplorer::ToolChainKitInformation::toolChain(kit))
        useGcc(kit, "/usr/bin/g++");
    return kit;
}

// The build queue world with the Tarn project manager and its factories, a
// document manager for the build directory template, and the kit on the
// given GCC compiler.
class TarnEnvironment : public TestLib::BuildQueueEnvironment
{
public:
    explicit TarnEnvironment(const QString &folder, const QString &compiler = "/usr/bin/g++")
        : BuildQueueEnvironment(folder)
    {
        using namespace ProjectExplorer;
        // The tests read the results right after asking for a parse; on a
        // loaded machine the usual short inline wait runs out first. A test
        // that parses beside (no inline wait) keeps that.
        using TarnProjectManager::Internal::TarnProject;
        m_parseBudget = TarnProject::setInlineParseBudget(60000);
        if (m_parseBudget == 0)
            TarnProject::setInlineParseBudget(0);
        if (!compiler.isEmpty())
            useGcc(kit, compiler);
        documentManager = std::make_unique<Core::DocumentManager>(nullptr);
        manager = std::make_unique<TarnProjectManager::Internal::TarnManager>();
        ExtensionSystem::PluginManager::addObject(&buildConfigurationFactory);
        ExtensionSystem::PluginManager::addObject(&buildStepFactory);
        ExtensionSystem::PluginManager::addObject(&cleanStepFactory);
    }

    ~TarnEnvironment()
    {
        project.reset();
        ExtensionSystem::PluginManager::removeObject(&cleanStepFactory);
        ExtensionSystem::PluginManager::removeObject(&buildStepFactory);
        ExtensionSystem::PluginManager::removeObject(&buildConfigurationFactory);
        manager.reset();
        documentManager.reset();
        TarnProjectManager::Internal::TarnProject::setInlineParseBudget(m_parseBudget);
    }

    // Opens the file as the project, with a target on the kit and its
    // Debug and Release configurations; null when it does not open.
    TarnProjectManager::Internal::TarnProject *open(const QString &fileName)
    {
        QString error;
        project.reset(static_cast<TarnProjectManager::Internal::TarnProject *>(
            manager->openProject(fileName, &error)));
        if (!project)
            return nullptr;
        if (ProjectExplorer::Target *t = project->createTarget(kit))
            project->addTarget(t);
        return project.get();
    }

    ProjectExplorer::Target *target() const { return project ? project->activeTarget() : nullptr; }

    TarnProjectManager::Internal::TarnBuildConfiguration *configuration() const
    {
        return target() ? qobject_cast<TarnProjectManager::Internal::TarnBuildConfiguration *>(
                              target()->activeBuildConfiguration())
                        : nullptr;
    }

    std::unique_ptr<Core::DocumentManager> documentManager;
    std::unique_ptr<TarnProjectManager::Internal::TarnManager> manager;
    TarnProjectManager::Internal::TarnBuildConfigurationFactory buildConfigurationFactory;
    TarnProjectManager::Internal::TarnBuildStepFactory buildStepFactory;
    TarnProjectManager::Internal::TarnCleanStepFactory cleanStepFactory;
    std::unique_ptr<TarnProjectManager::Internal::TarnProject> project;

private:
    int m_parseBudget = 0;
};

} // namespace TarnProjectTest
