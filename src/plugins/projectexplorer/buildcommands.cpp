/*
 * Connects the build, rebuild, clean and deploy actions to the build manager and works out whether
 * building is possible at the moment. A triggered action determines its projects and passes them
 * with an ordered list of step ids to queue. That function saves modified files, stops programs if
 * the settings ask for it, collects the step lists and hands them over together. Each stage that
 * the user can cancel comes before the hand-over, so a cancel leaves nothing queued.
 */
#include "buildcommands.h"

#include "appoutputpane.h"
#include "buildconfiguration.h"
#include "buildmanager.h"
#include "buildsteplist.h"
#include "deployconfiguration.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "projectexploreractions.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "projecttree.h"
#include "runcommands.h"
#include "runconfiguration.h"
#include "sessionmanager.h"
#include "target.h"
#include "waitforstopdialog.h"

#include <core/documentmanager.h>
#include <core/icore.h>

#include <utils/plaintext.h>

#include <QAction>
#include <QMessageBox>
#include <QPointer>

#include <functional>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Free functions have no tr() of their own; this one uses the plugin class's translation context.
QString tr(const char *text)
{
    return ProjectExplorerPlugin::tr(text);
}

// Accepts null and passes any missing link on as null.
BuildConfiguration *activeBuildConfiguration(const Project *project)
{
    Target *target = project ? project->activeTarget() : nullptr;
    return target ? target->activeBuildConfiguration() : nullptr;
}

// The step list a project contributes for one id, if any.
BuildStepList *stepListOf(const Project *project, Core::Id stepId)
{
    Target *target = project->activeTarget();
    if (!target)
        return nullptr;
    // Deploy steps come from the deploy configuration. If none is active, the build configuration
    // is asked for the same id, like for the other ids.
    if (stepId == Constants::BUILDSTEPS_DEPLOY && target->activeDeployConfiguration())
        return target->activeDeployConfiguration()->stepList();
    BuildConfiguration *bc = target->activeBuildConfiguration();
    return bc ? bc->stepList(stepId) : nullptr;
}

// The disabled build configurations of the order, one line each.
BuildState disabledConfigurations(const QList<Project *> &order, const QString &lineTemplate,
                                  bool escapeName)
{
    BuildState state;
    for (Project *project : order) {
        BuildConfiguration *bc = activeBuildConfiguration(project);
        // A project without an active build configuration has nothing to disable and adds no line.
        if (!bc || bc->isEnabled())
            continue;
        state.enabled = false;
        const QString name = project->displayName();
        const QString reason = bc->disabledReason();
        // Both values go in with a single arg() call: with chained calls, a project name
        // containing %2 would itself be replaced.
        state.reason += lineTemplate.arg(escapeName ? name.toHtmlEscaped() : name,
                                         escapeName ? reason.toHtmlEscaped() : reason);
    }
    return state;
}

// Stops the programs that a build of the projects would get in the way of;
// false when the user gave up waiting for them.
bool stopRunControls(const QList<Project *> &projects, const ProjectExplorerSettings &settings)
{
    AppOutputPane *pane = appOutputPane();
    if (!pane)
        return true;
    // The question below runs an event loop, in which a tab may be reused.
    QList<QPointer<RunControl>> toStop;
    for (RunControl *rc : pane->runControls()) {
        // With StopAll every running program counts, otherwise only those of the projects to be
        // built. queue does not call this function when the setting is StopNone.
        if (rc->isRunning()
                && (settings.stopBeforeBuild == ProjectExplorerSettings::StopAll
                    || projects.contains(rc->project()))) {
            toStop.append(rc);
        }
    }
    if (toStop.isEmpty())
        return true;
    if (settings.promptToStopRunControl) {
        QStringList names;
        for (const QPointer<RunControl> &rc : qAsConst(toStop))
            names.append(rc->displayName());
        const QString text = tr("Stop these applications before building?")
                + QLatin1String("\n\n") + names.join(QLatin1Char('\n'));
        if (Utils::showPlainMessageBox(QMessageBox::Question,
                                       Core::ICore::mainWindow(), tr("Stop Applications"),
                                       text, QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::No) {
            // Answering No keeps the programs running and lets the build go ahead; it does not
            // cancel it.
            return true;
        }
    }
    QList<RunControl *> pending;
    for (const QPointer<RunControl> &rc : qAsConst(toStop)) {
        // Tested again, since a program may have ended while the question was open. Only those
        // that cannot stop at once are collected for waiting.
        if (rc && rc->isRunning() && rc->stop() == RunControl::StopPending)
            pending.append(rc);
    }
    if (pending.isEmpty())
        return true;
    // Blocks until the dialog closes. Canceling it makes queue give up the build.
    WaitForStopDialog dialog(pending);
    dialog.exec();
    return !dialog.canceled();
}

const QList<Core::Id> buildSteps = {Constants::BUILDSTEPS_BUILD};
const QList<Core::Id> cleanSteps = {Constants::BUILDSTEPS_CLEAN};
// The order counts: queue works through the ids as listed, so cleaning has to come before
// building.
const QList<Core::Id> rebuildSteps = {Constants::BUILDSTEPS_CLEAN, Constants::BUILDSTEPS_BUILD};

using ProjectList = std::function<QList<Project *>()>;

QList<Project *> sessionProjects() { return SessionManager::projectOrder(); }

QList<Project *> startupWithDependencies()
{
    Project *project = SessionManager::startupProject();
    return project ? SessionManager::projectOrder(project) : QList<Project *>();
}

// The list holds a null pointer when there is no startup project; queue skips such entries.
QList<Project *> startupOnly() { return {SessionManager::startupProject()}; }

QList<Project *> currentWithDependencies()
{
    Project *project = ProjectTree::currentProject();
    return project ? SessionManager::projectOrder(project) : QList<Project *>();
}

QList<Project *> currentOnly() { return {ProjectTree::currentProject()}; }

// An id without an action is passed over silently. The context object ends the connection when it
// is destroyed.
void onTriggered(const char *id, QObject *context, const std::function<void()> &handler)
{
    if (QAction *action = projectExplorerAction(id))
        QObject::connect(action, &QAction::triggered, context, handler);
}

void connectBuild(const char *id, QObject *context, const ProjectList &projects,
                  const QList<Core::Id> &steps)
{
    // The function is captured, not its result, so the projects are determined at each trigger and
    // follow later changes of startup or current project.
    onTriggered(id, context, [projects, steps] { queue(projects(), steps); });
}

void connectDeploy(const char *id, QObject *context, const ProjectList &projects)
{
    onTriggered(id, context, [projects] { deployProjects(projects()); });
}

} // namespace

// One project in the order with an active build configuration is enough. sessionBuildState passes
// null to ask about the session as a whole.
bool projectsHaveBuildConfiguration(Project *project)
{
    for (const Project *p : SessionManager::projectOrder(project)) {
        if (activeBuildConfiguration(p))
            return true;
    }
    return false;
}

bool projectsHaveDeploySteps(Project *project)
{
    for (const Project *p : SessionManager::projectOrder(project)) {
        Target *target = p ? p->activeTarget() : nullptr;
        DeployConfiguration *dc = target ? target->activeDeployConfiguration() : nullptr;
        // An empty step list does not count, as there would be nothing to deploy.
        if (dc && dc->stepList() && !dc->stepList()->isEmpty())
            return true;
    }
    return false;
}

// The first obstacle found supplies the reason. The null test has to come first, because the later
// checks use the project.
BuildState projectBuildState(Project *project)
{
    if (!project)
        return {false, tr("No project loaded.")};
    if (BuildManager::isBuilding(project))
        return {false, tr("Currently building the active project.")};
    if (project->isUnconfigured())
        return {false, tr("The project %1 is not configured.")
                               .arg(project->displayName().toHtmlEscaped())};
    if (!projectsHaveBuildConfiguration(project))
        return {false, tr("Project has no build settings.")};
    // The names end up in a rich-text tool tip.
    return disabledConfigurations(SessionManager::projectOrder(project),
                                  tr("Building \"%1\" is disabled: %2<br>"), true);
}

// The counterpart for all projects. Any running build blocks it, and its reasons are plain text,
// so names are not escaped and lines end in a newline.
BuildState sessionBuildState()
{
    if (!SessionManager::hasProjects())
        return {false, tr("No project loaded.")};
    if (BuildManager::isBuilding())
        return {false, tr("A build is in progress.")};
    if (!projectsHaveBuildConfiguration(nullptr))
        return {false, tr("Project has no build settings.")};
    return disabledConfigurations(SessionManager::projectOrder(),
                                  tr("Building \"%1\" is disabled: %2") + QLatin1Char('\n'),
                                  false);
}

// Returns -1 if the user canceled or the build manager refused, 0 if there was nothing to do, and
// otherwise the number of step lists queued. Rebuilding A and B, each with both lists, queues
// clean A, clean B, build A, build B and returns 4.
int queue(const QList<Project *> &projects, const QList<Core::Id> &stepIds)
{
    if (!ProjectExplorerPlugin::saveModifiedFiles())
        return -1;
    const ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    // Only building calls for stopping programs; a plain clean or a deploy without a build leaves
    // them running.
    if (settings.stopBeforeBuild != ProjectExplorerSettings::StopNone
            && stepIds.contains(Constants::BUILDSTEPS_BUILD)
            && !stopRunControls(projects, settings)) {
        return -1;
    }

    // These notes travel with the step lists, so they are passed on only if at least one list is
    // found.
    QStringList preamble;
    for (const Project *project : projects) {
        if (project && project->isUnconfigured()) {
            preamble.append(tr("The project %1 is not configured, skipping it.")
                                    .arg(project->displayName())
                            + QLatin1Char('\n'));
        }
    }

    // Step id outside, project inside: a rebuild cleans everything first.
    QList<BuildStepList *> lists;
    QStringList names;
    for (const Core::Id stepId : stepIds) {
        for (const Project *project : projects) {
            if (!project || project->isUnconfigured())
                continue;
            BuildStepList *list = stepListOf(project, stepId);
            // Projects without steps for this id are left out, so they do not count in the result
            // either.
            if (!list || list->isEmpty())
                continue;
            lists.append(list);
            // Must be appended together with the list: the build manager gets both and they
            // correspond by position.
            names.append(ProjectExplorerPlugin::stepDisplayName(stepId));
        }
    }
    if (lists.isEmpty())
        return 0;
    if (!BuildManager::buildLists(lists, names, preamble))
        return -1;
    return lists.size();
}

// With buildBeforeDeploy set, the build lists of the projects precede the first deploy list, and
// the stop setting applies as for a build.
void deployProjects(const QList<Project *> &projects)
{
    QList<Core::Id> steps;
    if (ProjectExplorerPlugin::projectExplorerSettings().buildBeforeDeploy)
        steps.append(Constants::BUILDSTEPS_BUILD);
    steps.append(Constants::BUILDSTEPS_DEPLOY);
    queue(projects, steps);
}

// The ids with a CM suffix act on the project tree's current project, those with Session on the
// whole session, and the others on the startup project.
void setUpBuildCommands(ProjectExplorerPlugin *plugin)
{
    connectBuild("ProjectExplorer.Build", plugin, startupWithDependencies, buildSteps);
    connectBuild("ProjectExplorer.BuildProjectOnly", plugin, startupOnly, buildSteps);
    connectBuild("ProjectExplorer.BuildSession", plugin, sessionProjects, buildSteps);
    connectBuild("ProjectExplorer.BuildDependenciesCM", plugin, currentWithDependencies,
                 buildSteps);
    connectBuild("ProjectExplorer.BuildCM", plugin, currentOnly, buildSteps);
    connectBuild("ProjectExplorer.Rebuild", plugin, startupWithDependencies, rebuildSteps);
    connectBuild("ProjectExplorer.RebuildProjectOnly", plugin, startupOnly, rebuildSteps);
    connectBuild("ProjectExplorer.RebuildSession", plugin, sessionProjects, rebuildSteps);
    connectBuild("ProjectExplorer.RebuildDependenciesCM", plugin, currentWithDependencies,
                 rebuildSteps);
    connectBuild("ProjectExplorer.RebuildCM", plugin, currentOnly, rebuildSteps);
    connectDeploy("ProjectExplorer.Deploy", plugin, startupWithDependencies);
    connectDeploy("ProjectExplorer.DeployProjectOnly", plugin, startupOnly);
    connectDeploy("ProjectExplorer.DeploySession", plugin, sessionProjects);
    // Unlike the other context entries, without the dependencies.
    connectDeploy("ProjectExplorer.DeployCM", plugin, currentOnly);
    connectBuild("ProjectExplorer.Clean", plugin, startupWithDependencies, cleanSteps);
    connectBuild("ProjectExplorer.CleanProjectOnly", plugin, startupOnly, cleanSteps);
    connectBuild("ProjectExplorer.CleanSession", plugin, sessionProjects, cleanSteps);
    connectBuild("ProjectExplorer.CleanDependenciesCM", plugin, currentWithDependencies,
                 cleanSteps);
    connectBuild("ProjectExplorer.CleanCM", plugin, currentOnly, cleanSteps);

    if (BuildManager *manager = BuildManager::instance()) {
        // Queued: the handler may start a program or open a box, which the
        // build manager must not be inside of.
        QObject::connect(manager, &BuildManager::buildQueueFinished, plugin,
                         &buildQueueFinished, Qt::QueuedConnection);
    }
}

} // namespace Internal

// Returns false only if the user canceled, which makes queue give up before it has stopped or
// queued anything.
bool ProjectExplorerPlugin::saveModifiedFiles()
{
    const QList<Core::IDocument *> documents = Core::DocumentManager::modifiedDocuments();
    if (documents.isEmpty())
        return true;
    Internal::ProjectExplorerSettings settings = projectExplorerSettings();
    bool canceled = false;
    if (settings.saveBeforeBuild) {
        Core::DocumentManager::saveModifiedDocumentsSilently(documents, &canceled);
        return !canceled;
    }
    bool alwaysSave = false;
    // A false result alone does not stop the build: it goes ahead unless the user canceled as
    // well.
    if (!Core::DocumentManager::saveModifiedDocuments(documents, QString(), &canceled,
                                                      tr("Always save files before build"),
                                                      &alwaysSave)
            && canceled) {
        return false;
    }
    // The user ticked the box in the dialog. The setting is stored, so the next call takes the
    // silent branch above.
    if (alwaysSave) {
        settings.saveBeforeBuild = true;
        updateProjectExplorerSettings(settings);
    }
    return true;
}

// Any id other than clean and deploy is shown as a build step.
QString ProjectExplorerPlugin::stepDisplayName(Core::Id stepId)
{
    if (stepId == Constants::BUILDSTEPS_CLEAN)
        return tr("Clean");
    if (stepId == Constants::BUILDSTEPS_DEPLOY)
        return tr("Deploy");
    return tr("Build", "Build step");
}

} // namespace ProjectExplorer
