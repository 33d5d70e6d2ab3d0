/*
 * Carries a run request from a menu action to a started run control in the output pane. runProject
 * first queues the deploy step and, if set, the build step; with work queued it parks the run in
 * pendingRuns for buildQueueFinished to pick up, otherwise executeRunConfiguration follows at
 * once. That function may wait again, for the configuration to configure itself, before a factory
 * creates the run control and startRunControl shows and starts it. checkRunnable looks at much the
 * same conditions beforehand, to tell whether a run is possible and, if not, why.
 */
#include "runcommands.h"

#include "appoutputpane.h"
#include "buildcommands.h"
#include "buildmanager.h"
#include "node.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "projectexploreractions.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "projectnode.h"
#include "projecttree.h"
#include "runconfiguration.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Free functions have no tr of their own; this one looks texts up in the plugin's translation
// context, the same that the member functions below use.
QString tr(const char *text)
{
    return ProjectExplorerPlugin::tr(text);
}

// The one run that waits for the build queue, and the runs that wait for
// their configuration to finish configuring itself.
struct PendingRuns
{
    // Becomes null if the configuration is deleted while the queue works. The flag below then
    // still tells that a run was due, which sets this case apart from a build with no run
    // attached.
    QPointer<RunConfiguration> delayedRunConfiguration;
    bool shouldHaveRunConfiguration = false;
    Core::Id delayedRunMode = Core::Id(Constants::NO_RUN_MODE);
    // One entry per request, so several runs can wait here at once, unlike the single delayed run
    // above.
    QList<QPair<QPointer<RunConfiguration>, Core::Id>> configurationRuns;
};

PendingRuns &pendingRuns()
{
    static PendingRuns runs;
    return runs;
}

// Gives null at the first missing link: no project, no active target or no active run
// configuration.
RunConfiguration *activeRunConfiguration(const Project *project)
{
    Target *target = project ? project->activeTarget() : nullptr;
    return target ? target->activeRunConfiguration() : nullptr;
}

void onRunConfigurationConfigured(RunConfiguration *runConfiguration)
{
    auto &runs = pendingRuns().configurationRuns;
    Core::Id runMode(Constants::NO_RUN_MODE);
    // Takes out one entry, the oldest for this configuration, before running it, so that a later
    // signal cannot start the same request again. Without an entry the mode stays NO_RUN_MODE and
    // nothing starts.
    for (int i = 0; i < runs.size(); ++i) {
        if (runs.at(i).first == runConfiguration) {
            runMode = runs.takeAt(i).second;
            break;
        }
    }
    // Configuring may have ended without success; the entry is gone by then, so the request is
    // dropped. After success, executeRunConfiguration skips its configuring branch.
    if (runMode != Core::Id(Constants::NO_RUN_MODE) && runConfiguration->isConfigured())
        executeRunConfiguration(runConfiguration, runMode);
}

void emitUpdateRunActions()
{
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance())
        emit plugin->updateRunActions();
}

} // namespace

AppOutputPane *appOutputPane()
{
    return ExtensionSystem::PluginManager::firstObjectOfType<AppOutputPane>(
            [](AppOutputPane *) { return true; });
}

void runProject(RunConfiguration *runConfiguration, Core::Id runMode, bool forceSkipDeploy)
{
    if (!runConfiguration || !runConfiguration->isEnabled())
        return;
    const ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    QList<Core::Id> stepIds;
    // Building depends on deploying: with deployBeforeRun off, buildBeforeDeploy has no effect.
    // Both on give build, then deploy; forceSkipDeploy gives an empty list.
    if (!forceSkipDeploy && settings.deployBeforeRun) {
        if (settings.buildBeforeDeploy)
            stepIds.append(Constants::BUILDSTEPS_BUILD);
        stepIds.append(Constants::BUILDSTEPS_DEPLOY);
    }
    Project *project = runConfiguration->target()->project();
    // Also with no steps: every run offers to save first.
    const int queued = queue(SessionManager::projectOrder(project), stepIds);
    // A negative result gives the run up, a positive one means waiting for the queue, and zero
    // leaves nothing to wait for, so the run starts at once.
    if (queued < 0)
        return;
    if (queued > 0) {
        // There is one slot: a second request made while the queue works replaces the first.
        PendingRuns &runs = pendingRuns();
        runs.delayedRunConfiguration = runConfiguration;
        runs.shouldHaveRunConfiguration = true;
        runs.delayedRunMode = runMode;
    } else {
        executeRunConfiguration(runConfiguration, runMode);
    }
    emitUpdateRunActions();
}

void executeRunConfiguration(RunConfiguration *runConfiguration, Core::Id runMode)
{
    if (!runConfiguration->isConfigured()) {
        QString errorMessage;
        switch (runConfiguration->ensureConfigured(&errorMessage)) {
        case RunConfiguration::Unconfigured:
            ProjectExplorerPlugin::showRunErrorMessage(errorMessage);
            return;
        case RunConfiguration::Waiting:
            // The configuration is also the context object, so the connection ends with it and the
            // captured pointer is not used after its deletion. The run mode is kept in the list
            // until the signal comes.
            QObject::connect(runConfiguration, &RunConfiguration::configurationFinished,
                             runConfiguration, [runConfiguration] {
                                 onRunConfigurationConfigured(runConfiguration);
                             });
            pendingRuns().configurationRuns.append({runConfiguration, runMode});
            return;
        case RunConfiguration::Configured:
            break;
        }
    }

    // Without a factory for this mode the run ends silently here; checkRunnable does the same
    // lookup to report it in advance.
    IRunControlFactory *factory = findRunControlFactory(runConfiguration, runMode);
    if (!factory)
        return;
    // Listeners hear this before the run control exists, and so also when creating it then fails.
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance())
        emit plugin->aboutToExecuteProject(runConfiguration->target()->project(), runMode);
    // Starts as a null string, which stays null if the factory sets no text; showRunErrorMessage
    // tells that from an empty one.
    QString errorMessage;
    if (RunControl *control = factory->create(runConfiguration, runMode, &errorMessage))
        ProjectExplorerPlugin::startRunControl(control, runMode);
    else
        ProjectExplorerPlugin::showRunErrorMessage(errorMessage);
}

IRunControlFactory *findRunControlFactory(RunConfiguration *runConfiguration, Core::Id runMode)
{
    // The pool stays locked while the factories answer.
    return ExtensionSystem::PluginManager::firstObjectOfType<IRunControlFactory>(
            [runConfiguration, runMode](IRunControlFactory *factory) {
                return factory->canRun(runConfiguration, runMode);
            });
}

void runContextMenu(QAction *triggered)
{
    Node *node = ProjectTree::currentNode();
    ProjectNode *projectNode = node ? node->asProjectNode() : nullptr;
    Project *current = ProjectTree::currentProject();
    // With no project node selected, or with the current project's root node, the project itself
    // is meant and its active configuration runs.
    if (!projectNode || (current && projectNode == current->rootProjectNode())) {
        if (RunConfiguration *rc = activeRunConfiguration(current))
            runProject(rc, Constants::NORMAL_RUN_MODE);
        return;
    }
    // A sub-project's product: the configuration that the menu was prepared with.
    auto rc = triggered ? qobject_cast<RunConfiguration *>(triggered->data().value<QObject *>())
                        : nullptr;
    if (rc)
        runProject(rc, Constants::NORMAL_RUN_MODE);
}

void buildQueueFinished(bool success)
{
    // Taken first: a run scheduled while a box below is open stays scheduled.
    PendingRuns &runs = pendingRuns();
    // A QPointer copy, because the message boxes below run an event loop in which the
    // configuration may be deleted. Each later test looks at the pointer afresh, so a deletion
    // during the question leads to the warning and not to a run.
    const QPointer<RunConfiguration> runConfiguration = runs.delayedRunConfiguration;
    const bool shouldHaveRunConfiguration = runs.shouldHaveRunConfiguration;
    const Core::Id runMode = runs.delayedRunMode;
    runs.delayedRunConfiguration.clear();
    runs.shouldHaveRunConfiguration = false;
    runs.delayedRunMode = Core::Id(Constants::NO_RUN_MODE);

    bool ignoreErrors = true;
    // A queue can succeed and still leave error tasks. With two of them and No as the answer,
    // ignoreErrors is false, so the run is dropped and the task window is shown if there are
    // tasks.
    if (runConfiguration && success && BuildManager::getErrorTaskCount() > 0) {
        ignoreErrors = QMessageBox::question(
                    Core::ICore::dialogParent(), tr("Ignore All Errors?"),
                    tr("Found some build errors in current task.\nDo you want to ignore them?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
    }
    if (!runConfiguration && shouldHaveRunConfiguration) {
        QMessageBox::warning(Core::ICore::dialogParent(), tr("Run Configuration Removed"),
                             tr("The configuration that was supposed to run is no longer "
                                "available."),
                             QMessageBox::Ok);
    }
    if (success && ignoreErrors && runConfiguration)
        executeRunConfiguration(runConfiguration, runMode);
    else if (BuildManager::tasksAvailable())
        BuildManager::showTaskWindow();
}

void setUpRunCommands(ProjectExplorerPlugin *plugin)
{
    if (QAction *run = projectExplorerAction("ProjectExplorer.Run")) {
        QObject::connect(run, &QAction::triggered, plugin, [] {
            ProjectExplorerPlugin::runStartupProject(Constants::NORMAL_RUN_MODE);
        });
    }
    if (QAction *run = projectExplorerAction("ProjectExplorer.RunWithoutDeploy")) {
        QObject::connect(run, &QAction::triggered, plugin, [] {
            ProjectExplorerPlugin::runStartupProject(Constants::NORMAL_RUN_MODE, true);
        });
    }
    // The action is handed on because its data names the configuration, and that is read only when
    // the action is triggered.
    if (QAction *run = projectExplorerAction("ProjectExplorer.RunContextMenu"))
        QObject::connect(run, &QAction::triggered, plugin, [run] { runContextMenu(run); });

    AppOutputPane *pane = appOutputPane();
    if (!pane)
        return;
    if (SessionManager *session = SessionManager::instance()) {
        QObject::connect(session, &SessionManager::projectRemoved,
                         pane, &AppOutputPane::projectRemoved);
    }
    QObject::connect(pane, &AppOutputPane::runControlStarted,
                     plugin, &ProjectExplorerPlugin::runControlStarted);
    QObject::connect(pane, &AppOutputPane::runControlFinished,
                     plugin, &ProjectExplorerPlugin::runControlFinished);
    // A finished run can change what may be run, so the run actions are updated then as well as
    // after a start.
    QObject::connect(pane, &AppOutputPane::runControlFinished,
                     plugin, &ProjectExplorerPlugin::updateRunActions);
}

// True lets the shutdown go on at once. False means that the tabs did not all close; the plugin
// then signals the end of its shutdown when the pane reports that all run controls have finished.
bool closeOutputTabsForShutdown(ProjectExplorerPlugin *plugin)
{
    AppOutputPane *pane = appOutputPane();
    if (!pane || pane->closeAllTabs(AppOutputPane::NoPrompt))
        return true;
    QObject::connect(pane, &AppOutputPane::allRunControlsFinished,
                     plugin, &ExtensionSystem::IPlugin::asynchronousShutdownFinished);
    return false;
}

} // namespace Internal

using namespace Internal;

// The checks go from the project down to the run configuration, each relying on the object found
// before it, so their order matters. The first failure decides the reason; on success whyNot is
// left as it was, and it may be null.
bool ProjectExplorerPlugin::checkRunnable(Project *project, Core::Id runMode, QString *whyNot)
{
    const auto fail = [whyNot](const QString &reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    if (!project)
        return fail(tr("No active project."));
    // The reason is rich text, as the project's build state.
    const QString projectName = project->displayName().toHtmlEscaped();
    if (project->isUnconfigured())
        return fail(tr("The project \"%1\" is not configured.").arg(projectName));
    Target *target = project->activeTarget();
    if (!target)
        return fail(tr("The project \"%1\" has no active kit.").arg(projectName));
    RunConfiguration *rc = target->activeRunConfiguration();
    if (!rc) {
        // Both names go in with one arg call, so a kit named "%2" is not mistaken for the place of
        // the project name.
        return fail(tr("The kit \"%1\" for the project \"%2\" has no active run configuration.")
                            .arg(target->displayName().toHtmlEscaped(), projectName));
    }
    if (!rc->isEnabled())
        return fail(rc->disabledReason().toHtmlEscaped());
    const ProjectExplorerSettings settings = projectExplorerSettings();
    // The build state counts only when both settings are on, the same condition under which
    // runProject queues a build step.
    if (settings.buildBeforeDeploy && settings.deployBeforeRun
            && projectsHaveBuildConfiguration(project)) {
        const BuildState state = projectBuildState(project);
        if (!state.enabled)
            return fail(state.reason);
    }
    if (!findRunControlFactory(rc, runMode))
        return fail(tr("Cannot run \"%1\".").arg(rc->displayName().toHtmlEscaped()));
    if (BuildManager::isBuilding())
        return fail(tr("A build is still in progress."));
    return true;
}

void ProjectExplorerPlugin::runStartupProject(Core::Id runMode, bool forceSkipDeploy)
{
    if (RunConfiguration *rc = activeRunConfiguration(SessionManager::startupProject()))
        runProject(rc, runMode, forceSkipDeploy);
}

void ProjectExplorerPlugin::startRunControl(RunControl *runControl, Core::Id runMode)
{
    AppOutputPane *pane = appOutputPane();
    // The run control is owned here: without a pane to show it, it is deleted and never started.
    if (!pane) {
        delete runControl;
        return;
    }
    // The window, its tab and its output behavior are set up before start, so that the first
    // output finds them ready.
    pane->createOutputWindow(runControl);
    pane->flash();
    pane->selectTab(runControl);
    const ProjectExplorerSettings settings = projectExplorerSettings();
    const bool debug = runMode == Constants::DEBUG_RUN_MODE
            || runMode == Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN;
    // Each setting covers its own modes: a debug run with only showRunOutput on just flashes the
    // pane, and so does a run in a mode that is neither normal nor one of the two debug modes.
    const bool popUp = (runMode == Constants::NORMAL_RUN_MODE && settings.showRunOutput)
            || (debug && settings.showDebugOutput);
    pane->setOutputBehavior(runControl, popUp ? AppOutputPane::PopUpOnOutput
                                              : AppOutputPane::FlashOnOutput);
    runControl->start();
    emitUpdateRunActions();
}

void ProjectExplorerPlugin::showRunErrorMessage(const QString &message)
{
    // A factory without a text gives a null one; an empty one means it spoke already.
    if (message.isNull())
        Utils::showPlainMessageBox(QMessageBox::Critical,
                                   Core::ICore::mainWindow(), tr("Unknown error"), message);
    else if (!message.isEmpty())
        Utils::showPlainMessageBox(QMessageBox::Critical,
                                   Core::ICore::mainWindow(), tr("Could Not Run"), message);
}

} // namespace ProjectExplorer
