#include "actionstates.h"

#include "buildcommands.h"
#include "buildconfiguration.h"
#include "buildmanager.h"
#include "node.h"
#include "project.h"
#include "projectexploreractions.h"
#include "projectexplorerconstants.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "projectnode.h"
#include "projecttree.h"
#include "recentprojects.h"
#include "runconfiguration.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <utils/parameteraction.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

namespace {

const char newProjectId[] = "ProjectExplorer.NewProject";
const char unloadId[] = "ProjectExplorer.Unload";
const char unloadCMId[] = "ProjectExplorer.UnloadCM";
const char clearSessionId[] = "ProjectExplorer.ClearSession";
const char setStartupId[] = "ProjectExplorer.SetStartup";
const char cancelBuildId[] = "ProjectExplorer.CancelBuild";
const char deployId[] = "ProjectExplorer.Deploy";
const char deployCMId[] = "ProjectExplorer.DeployCM";
const char deployProjectOnlyId[] = "ProjectExplorer.DeployProjectOnly";
const char deploySessionId[] = "ProjectExplorer.DeploySession";
const char runId[] = "ProjectExplorer.Run";
const char runWithoutDeployId[] = "ProjectExplorer.RunWithoutDeploy";
const char runContextMenuId[] = "ProjectExplorer.RunContextMenu";
const char addNewFileId[] = "ProjectExplorer.AddNewFile";
const char addExistingFilesId[] = "ProjectExplorer.AddExistingFiles";
const char addExistingDirectoryId[] = "ProjectExplorer.AddExistingDirectory";
const char addNewSubprojectId[] = "ProjectExplorer.AddNewSubproject";
const char removeProjectId[] = "ProjectExplorer.RemoveProject";
const char removeFileId[] = "ProjectExplorer.RemoveFile";
const char deleteFileId[] = "ProjectExplorer.DeleteFile";
const char renameFileId[] = "ProjectExplorer.RenameFile";
const char openTerminalHereId[] = "ProjectExplorer.OpenTerminalHere";
const char showInGraphicalShellId[] = "ProjectExplorer.ShowInGraphicalShell";
const char searchOnFileSystemId[] = "ProjectExplorer.SearchOnFileSystem";
const char selectTargetId[] = "ProjectExplorer.SelectTarget";
const char selectTargetQuickId[] = "ProjectExplorer.SelectTargetQuick";

// The startup project's commands, then the tree's, then the session's, each
// as build, rebuild, clean.
const char *const startupBuildIds[] = {"ProjectExplorer.Build", "ProjectExplorer.Rebuild",
                                       "ProjectExplorer.Clean"};
const char *const startupOnlyIds[] = {"ProjectExplorer.BuildProjectOnly",
                                      "ProjectExplorer.RebuildProjectOnly",
                                      "ProjectExplorer.CleanProjectOnly"};
const char *const currentOnlyIds[] = {"ProjectExplorer.BuildCM", "ProjectExplorer.RebuildCM",
                                      "ProjectExplorer.CleanCM"};
const char *const currentWithDependenciesIds[] = {"ProjectExplorer.BuildDependenciesCM",
                                                  "ProjectExplorer.RebuildDependenciesCM",
                                                  "ProjectExplorer.CleanDependenciesCM"};
const char *const sessionBuildIds[] = {"ProjectExplorer.BuildSession",
                                       "ProjectExplorer.RebuildSession",
                                       "ProjectExplorer.CleanSession"};

QString pluginTr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text);
}

// As the parameter of an action's text: an '&' in it shows as written.
QString displayName(const Project *project)
{
    return project ? Utils::literalMenuText(project->displayName()) : QString();
}

// The handler of the tree's "Run" reads the configuration from the data; one
// removed while the node stays current must not be named any longer.
void nameRunConfiguration(QAction *action, RunConfiguration *rc)
{
    action->setData(QVariant::fromValue<QObject *>(rc));
    QObject::connect(rc, &QObject::destroyed, action, [action, rc] {
        if (action->data().value<QObject *>() == rc)
            action->setData(QVariant());
    });
}

QMenu *containerMenu(const char *id)
{
    Core::ActionContainer *container = Core::ActionManager::actionContainer(id);
    return container ? container->menu() : nullptr;
}

// Recomputes the states from the signals of the session, the tree, the build
// manager and the plugin; follows the startup project, its active target and
// that target's active run configuration, so that a change of any of them
// updates the states too. Stores nothing but what it follows.
class ActionStates : public QObject
{
public:
    explicit ActionStates(ProjectExplorerPlugin *plugin);

    void updateActions();
    void updateDeployActions();
    void updateContextMenuActions();
    void updateRunEntries(ProjectNode *projectNode, QMenu *runMenu);
    void onUpdateRunActions();
    void updateRunWithoutDeployVisibility();
    void updateRecentProjectMenu();
    void updateSessionMenu();
    void updateUnloadProjectMenu();

private:
    QAction *action(const char *id) const { return projectExplorerAction(id); }
    void setEnabled(const char *id, bool enabled);
    void setVisible(const char *id, bool visible);
    void setToolTip(const char *id, const QString &toolTip);
    void setParameter(const char *id, const QString &parameter);
    void trackStartupProject();
    void trackActiveTarget();
    void trackActiveRunConfiguration();

    ProjectExplorerPlugin *m_plugin;
    QPointer<Project> m_startupProject;
    QPointer<Target> m_activeTarget;
    QPointer<RunConfiguration> m_activeRunConfiguration;
};

ActionStates *m_instance = nullptr;

ActionStates::ActionStates(ProjectExplorerPlugin *plugin)
    : QObject(plugin), m_plugin(plugin)
{
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::dependencyChanged, this, &ActionStates::updateActions);
    connect(session, &SessionManager::sessionLoaded, this, &ActionStates::updateActions);
    connect(session, &SessionManager::startupProjectChanged,
            this, &ActionStates::trackStartupProject);
    // Opening, closing and renaming projects: whoever does it, the states
    // follow. A session being loaded updates them once, when it is loaded.
    connect(session, &SessionManager::projectAdded, this, [this](Project *project) {
        connect(project, &Project::buildConfigurationEnabledChanged,
                this, &ActionStates::updateActions, Qt::UniqueConnection);
        if (!SessionManager::loadingSession())
            updateActions();
    });
    connect(session, &SessionManager::projectRemoved, this, &ActionStates::updateActions);
    connect(session, &SessionManager::projectDisplayNameChanged,
            this, &ActionStates::updateActions);

    ProjectTree *tree = ProjectTree::instance();
    connect(tree, &ProjectTree::currentProjectChanged, this, &ActionStates::updateActions);
    connect(tree, &ProjectTree::currentProjectChanged,
            this, &ActionStates::updateContextMenuActions);
    connect(tree, &ProjectTree::currentNodeChanged,
            this, &ActionStates::updateContextMenuActions);

    Core::ICore *core = Core::ICore::instance();
    connect(core, &Core::ICore::newItemDialogRunningChanged, this, &ActionStates::updateActions);
    connect(core, &Core::ICore::newItemDialogRunningChanged,
            this, &ActionStates::updateContextMenuActions);

    BuildManager *buildManager = BuildManager::instance();
    connect(buildManager, &BuildManager::buildStateChanged, this, &ActionStates::updateActions);
    connect(buildManager, &BuildManager::buildQueueFinished, this, &ActionStates::updateActions);

    connect(plugin, &ProjectExplorerPlugin::updateRunActions,
            this, &ActionStates::onUpdateRunActions);
    connect(plugin, &ProjectExplorerPlugin::settingsChanged,
            this, &ActionStates::updateRunWithoutDeployVisibility);

    if (QMenu *fileMenu = containerMenu("Vortane.Menu.File")) {
        connect(fileMenu, &QMenu::aboutToShow, this, [this] {
            updateRecentProjectMenu();
            updateSessionMenu();
            updateUnloadProjectMenu();
        });
    }

    trackStartupProject();
    updateContextMenuActions();
}

void ActionStates::setEnabled(const char *id, bool enabled)
{
    if (QAction *a = action(id))
        a->setEnabled(enabled);
}

void ActionStates::setVisible(const char *id, bool visible)
{
    if (QAction *a = action(id))
        a->setVisible(visible);
}

void ActionStates::setToolTip(const char *id, const QString &toolTip)
{
    if (QAction *a = action(id))
        a->setToolTip(toolTip);
}

void ActionStates::setParameter(const char *id, const QString &parameter)
{
    if (auto a = qobject_cast<Utils::ParameterAction *>(action(id)))
        a->setParameter(parameter);
}

void ActionStates::updateActions()
{
    setEnabled(newProjectId, !Core::ICore::isNewItemDialogRunning());

    Project *startup = SessionManager::startupProject();
    Project *current = ProjectTree::currentProject();
    const BuildState startupState = projectBuildState(startup);
    const BuildState currentState = projectBuildState(current);
    const BuildState sessionState = sessionBuildState();
    const int projectCount = SessionManager::projects().size();
    const bool hasProjects = projectCount > 0;

    setParameter(unloadId, displayName(startup));
    setParameter(unloadCMId, displayName(current));
    for (const char *id : startupBuildIds) {
        setParameter(id, displayName(startup));
        setEnabled(id, startupState.enabled);
        setToolTip(id, Utils::richTextToolTip(startupState.reason));
    }
    setParameter(setStartupId, displayName(current));

    // Without dependencies there is nothing to leave out.
    const bool hasDependencies = SessionManager::projectOrder(current).size() >= 2;
    for (const char *id : currentOnlyIds) {
        setVisible(id, hasDependencies);
        setEnabled(id, currentState.enabled);
        setToolTip(id, Utils::richTextToolTip(currentState.reason));
    }
    for (const char *id : currentWithDependenciesIds)
        setEnabled(id, currentState.enabled);
    for (const char *id : startupOnlyIds) {
        setEnabled(id, startupState.enabled);
        setToolTip(id, Utils::richTextToolTip(startupState.reason));
    }

    setEnabled(clearSessionId, hasProjects);
    setVisible(unloadId, projectCount <= 1);
    setEnabled(unloadId, projectCount == 1);
    setEnabled(unloadCMId, hasProjects);
    if (QMenu *unloadMenu = containerMenu("ProjectExplorer.Menu.Unload"))
        unloadMenu->menuAction()->setVisible(projectCount > 1);

    const QString sessionReason = Utils::plainTextAsRichToolTip(sessionState.reason);
    for (const char *id : sessionBuildIds) {
        setEnabled(id, sessionState.enabled);
        setToolTip(id, sessionReason);
    }
    setEnabled(cancelBuildId, BuildManager::isBuilding());
    setEnabled(selectTargetId, hasProjects);
    setEnabled(selectTargetQuickId, hasProjects);

    updateDeployActions();
    updateRunWithoutDeployVisibility();
}

void ActionStates::updateDeployActions()
{
    const ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    Project *startup = SessionManager::startupProject();
    Project *current = ProjectTree::currentProject();

    const auto canDeploy = [&settings](Project *project) {
        if (!project || BuildManager::isBuilding(project) || !projectsHaveDeploySteps(project))
            return false;
        // Deploying builds first: a project that cannot build cannot deploy.
        return !settings.buildBeforeDeploy || !projectsHaveBuildConfiguration(project)
               || projectBuildState(project).enabled;
    };
    const bool startupOk = canDeploy(startup);
    const bool currentOk = canDeploy(current);

    setParameter(deployId, displayName(startup));
    setEnabled(deployId, startupOk);
    setEnabled(deployCMId, currentOk);
    setEnabled(deployProjectOnlyId, startupOk);

    bool sessionOk = true;
    if (settings.buildBeforeDeploy) {
        for (Project *project : SessionManager::projectOrder()) {
            Target *target = project->activeTarget();
            BuildConfiguration *bc = target ? target->activeBuildConfiguration() : nullptr;
            if (bc && !bc->isEnabled()) {
                sessionOk = false;
                break;
            }
        }
    }
    if (SessionManager::hasProjects() && projectsHaveDeploySteps(nullptr))
        sessionOk = sessionOk && !BuildManager::isBuilding();
    else
        sessionOk = false;
    setEnabled(deploySessionId, sessionOk);

    emit m_plugin->updateRunActions();
}

void ActionStates::onUpdateRunActions()
{
    QString whyNot;
    const bool runnable = ProjectExplorerPlugin::checkRunnable(
            SessionManager::startupProject(), Core::Id(Constants::NORMAL_RUN_MODE), &whyNot);
    setEnabled(runId, runnable);
    setToolTip(runId, Utils::richTextToolTip(whyNot));
    setEnabled(runWithoutDeployId, runnable);
}

void ActionStates::updateRunWithoutDeployVisibility()
{
    setVisible(runWithoutDeployId,
               ProjectExplorerPlugin::projectExplorerSettings().deployBeforeRun);
}

void ActionStates::updateContextMenuActions()
{
    const char *const fileActions[] = {addExistingFilesId, addExistingDirectoryId, addNewFileId,
                                       addNewSubprojectId, removeProjectId, removeFileId,
                                       deleteFileId};
    for (const char *id : fileActions) {
        setEnabled(id, false);
        setVisible(id, true);
    }
    setEnabled(renameFileId, false);

    setVisible(runContextMenuId, false);
    if (QAction *run = action(runContextMenuId))
        run->setData(QVariant());
    const char *const pathActions[] = {openTerminalHereId, showInGraphicalShellId,
                                       searchOnFileSystemId};
    for (const char *id : pathActions)
        setVisible(id, true);

    QMenu *runMenu = containerMenu("Project.RunMenu");
    if (runMenu) {
        qDeleteAll(runMenu->actions());
        runMenu->menuAction()->setVisible(false);
    }

    Node *node = ProjectTree::currentNode();
    if (!node || !node->projectNode())
        return;
    const QList<ProjectAction> actions = node->supportedActions(node);
    const auto supports = [&actions](ProjectAction kind) { return actions.contains(kind); };
    const bool dialogRunning = Core::ICore::isNewItemDialogRunning();

    if (ProjectNode *projectNode = node->asProjectNode())
        updateRunEntries(projectNode, runMenu);

    if (node->asFolderNode()) {
        const bool isProject = node->nodeType() == ProjectNodeType;
        setEnabled(addNewFileId, supports(AddNewFile) && !dialogRunning);
        setEnabled(addNewSubprojectId, isProject && supports(AddSubProject) && !dialogRunning);
        setEnabled(removeProjectId, isProject && supports(RemoveSubProject));
        setEnabled(addExistingFilesId, supports(AddExistingFile));
        setEnabled(addExistingDirectoryId, supports(AddExistingDirectory));
        setEnabled(renameFileId, supports(Rename));
    } else if (node->asFileNode()) {
        setEnabled(removeFileId, supports(RemoveFile));
        setEnabled(deleteFileId, supports(EraseFile));
        setVisible(deleteFileId, supports(EraseFile));
        setVisible(removeFileId, !supports(EraseFile) || supports(RemoveFile));
        setEnabled(renameFileId, supports(Rename));
        if (QMenu *openWith = containerMenu("Project.Menu.File.OpenWith"))
            Core::EditorManager::populateOpenWithMenu(openWith, node->path().toString());
    }

    if (supports(HidePathActions)) {
        for (const char *id : pathActions)
            setVisible(id, false);
    }
    if (supports(HideFileActions)) {
        setVisible(deleteFileId, false);
        setVisible(removeFileId, false);
    }
    if (supports(HideFolderActions)) {
        for (const char *id : {addNewFileId, addNewSubprojectId, removeProjectId,
                               addExistingFilesId, addExistingDirectoryId}) {
            setVisible(id, false);
        }
    }
}

// The root runs the project's active run configuration; a sub-project runs
// its own, through a submenu when it has several.
void ActionStates::updateRunEntries(ProjectNode *projectNode, QMenu *runMenu)
{
    Project *current = ProjectTree::currentProject();
    if (current && projectNode == current->rootProjectNode()) {
        setVisible(runContextMenuId, true);
        return;
    }
    const QList<RunConfiguration *> runConfigurations = projectNode->runConfigurations();
    QAction *run = action(runContextMenuId);
    if (runConfigurations.size() == 1) {
        setVisible(runContextMenuId, true);
        if (run)
            nameRunConfiguration(run, runConfigurations.first());
        return;
    }
    if (runConfigurations.size() < 2 || !runMenu || !run)
        return;
    runMenu->menuAction()->setVisible(true);
    for (RunConfiguration *rc : runConfigurations) {
        QAction *entry = runMenu->addAction(
            pluginTr("Run %1").arg(Utils::literalMenuText(rc->displayName())));
        nameRunConfiguration(entry, rc);
        // The tree's "Run" runs the configuration its data names.
        connect(entry, &QAction::triggered, run, [run, entry] {
            run->setData(entry->data());
            run->trigger();
            // Not left naming a configuration the menu entry no longer follows.
            run->setData(QVariant());
        });
    }
}

void ActionStates::updateRecentProjectMenu()
{
    QMenu *menu = containerMenu("ProjectExplorer.Menu.Recent");
    if (!menu)
        return;
    menu->clear();
    bool hasEntries = false;
    for (const RecentProject &entry : recentProjects()) {
        const QString fileName = entry.first;
        // Sessions once shared this list; they have a menu of their own.
        if (fileName.endsWith(QLatin1String(".qws")))
            continue;
        QAction *action = menu->addAction(Utils::literalMenuText(fileName));
        connect(action, &QAction::triggered, this, [fileName] { openRecentProject(fileName); });
        hasEntries = true;
    }
    menu->setEnabled(hasEntries);
    if (hasEntries) {
        menu->addSeparator();
        QAction *clear = menu->addAction(QCoreApplication::translate("Core", "Clear Menu"));
        connect(clear, &QAction::triggered, this, [] { clearRecentProjectList(); });
    }
    emit m_plugin->recentProjectsChanged();
}

void ActionStates::updateSessionMenu()
{
    QMenu *menu = containerMenu("ProjectExplorer.Menu.Session");
    if (!menu)
        return;
    menu->clear();
    // The group of the previous filling would stay behind with the menu.
    qDeleteAll(menu->findChildren<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly));
    auto group = new QActionGroup(menu);
    group->setExclusive(true);
    connect(group, &QActionGroup::triggered, this, [](QAction *action) {
        const QString session = action->data().toString();
        if (session != SessionManager::activeSession())
            SessionManager::loadSession(session);
    });
    const QString active = SessionManager::activeSession();
    for (const QString &session : SessionManager::sessions()) {
        QAction *action = group->addAction(Utils::literalMenuText(session));
        action->setData(session);
        action->setCheckable(true);
        action->setChecked(session == active);
    }
    menu->addActions(group->actions());
    menu->setEnabled(true);
}

void ActionStates::updateUnloadProjectMenu()
{
    QMenu *menu = containerMenu("ProjectExplorer.Menu.Unload");
    if (!menu)
        return;
    menu->clear();
    for (Project *project : SessionManager::projects()) {
        QAction *action
                = menu->addAction(pluginTr("Close Project \"%1\"")
                                      .arg(Utils::literalMenuText(project->displayName())));
        QPointer<Project> guard(project);
        connect(action, &QAction::triggered, this, [guard] {
            if (guard)
                ProjectExplorerPlugin::unloadProject(guard);
        });
    }
}

void ActionStates::trackStartupProject()
{
    Project *project = SessionManager::startupProject();
    if (project != m_startupProject) {
        if (m_startupProject)
            disconnect(m_startupProject, &Project::activeTargetChanged,
                       this, &ActionStates::trackActiveTarget);
        m_startupProject = project;
        if (project)
            connect(project, &Project::activeTargetChanged,
                    this, &ActionStates::trackActiveTarget);
        trackActiveTarget();
    }
    updateActions();
}

void ActionStates::trackActiveTarget()
{
    Target *target = m_startupProject ? m_startupProject->activeTarget() : nullptr;
    if (target == m_activeTarget)
        return;
    if (m_activeTarget)
        disconnect(m_activeTarget, &Target::activeRunConfigurationChanged,
                   this, &ActionStates::trackActiveRunConfiguration);
    m_activeTarget = target;
    if (target)
        connect(target, &Target::activeRunConfigurationChanged,
                this, &ActionStates::trackActiveRunConfiguration);
    trackActiveRunConfiguration();
    updateDeployActions();
}

void ActionStates::trackActiveRunConfiguration()
{
    RunConfiguration *rc = m_activeTarget ? m_activeTarget->activeRunConfiguration() : nullptr;
    if (rc == m_activeRunConfiguration)
        return;
    if (m_activeRunConfiguration)
        disconnect(m_activeRunConfiguration, &RunConfiguration::requestRunActionsUpdate,
                   m_plugin, &ProjectExplorerPlugin::updateRunActions);
    m_activeRunConfiguration = rc;
    if (rc)
        connect(rc, &RunConfiguration::requestRunActionsUpdate,
                m_plugin, &ProjectExplorerPlugin::updateRunActions);
    emit m_plugin->updateRunActions();
}

} // namespace

void setUpActionStates(ProjectExplorerPlugin *plugin)
{
    m_instance = new ActionStates(plugin);
    QObject::connect(m_instance, &QObject::destroyed, [] { m_instance = nullptr; });
}

void updateActionStates()
{
    if (m_instance)
        m_instance->updateActions();
}

} // namespace Internal
} // namespace ProjectExplorer
