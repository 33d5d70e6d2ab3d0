#include "projectexploreractions.h"

#include "node.h"
#include "projectexplorerconstants.h"
#include "projectexplorerplugin.h"
#include "projecttree.h"
#include "projecttreefileoperations.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/modemanager.h>

#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/parameteraction.h>

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

namespace {

using Core::ActionContainer;
using Core::ActionManager;
using Core::Command;

const char globalContextId[] = "Global Context";

QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text);
}

// The large image with the small one added for the normal mode and the off state.
QIcon pairIcon(const QString &name)
{
    // Reading an image file walks Qt's plugin registry: not at start-up. The
    // pictures come from the cache: QIcon's own file reading lets every image
    // format plugin look at the contents first, loading each of them.
    const QString base = QLatin1String(":/projectexplorer/images/") + name;
    return Utils::ImageCache::deferredIcon([base] {
        QIcon icon;
        icon.addPixmap(Utils::ImageCache::pixmap(base + QLatin1String(".png")));
        icon.addPixmap(Utils::ImageCache::pixmap(base + QLatin1String("_small.png")));
        return icon;
    });
}

ActionContainer *createContainer(const char *id, const QString &title,
                                 ActionContainer::OnAllDisabledBehavior behavior,
                                 const QList<const char *> &groups = {})
{
    ActionContainer *container = ActionManager::createMenu(id);
    if (!title.isNull())
        container->menu()->setTitle(title);
    container->setOnAllDisabledBehavior(behavior);
    for (const char *group : groups)
        container->appendGroup(group);
    return container;
}

struct Placement
{
    ActionContainer *container;
    const char *group;
};

QHash<QByteArray, QPointer<QAction>> &registeredActions()
{
    static QHash<QByteArray, QPointer<QAction>> actions;
    return actions;
}

Command *addCommand(QAction *action, const char *id, const Core::Context &context,
                    const QList<Placement> &placements, const QString &shortcut = QString())
{
    registeredActions().insert(QByteArray(id), action);
    Command *command = ActionManager::registerAction(action, id, context);
    if (!shortcut.isEmpty())
        command->setDefaultKeySequence(QKeySequence(shortcut));
    for (const Placement &placement : placements)
        placement.container->addAction(command, placement.group);
    return command;
}

Utils::ParameterAction *parameterAction(const QString &emptyText, const QString &parameterText,
                                        Utils::ParameterAction::EnablingMode mode,
                                        QObject *parent)
{
    return new Utils::ParameterAction(emptyText, parameterText, mode, parent);
}

void describe(Command *command, const QString &description)
{
    command->setAttribute(Command::CA_UpdateText);
    command->setDescription(description);
}

} // namespace

void createProjectExplorerActions(ProjectExplorerPlugin *plugin)
{
    const Core::Context global(globalContextId);
    const Core::Context tree(Constants::C_PROJECT_TREE);
    using Utils::ParameterAction;

    // The project tree's five menus are there already.
    ActionContainer *msession = ActionManager::actionContainer("Project.Menu.Session");
    ActionContainer *mproject = ActionManager::actionContainer("Project.Menu.Project");
    ActionContainer *msubProject = ActionManager::actionContainer("Project.Menu.SubProject");
    ActionContainer *mfolder = ActionManager::actionContainer("Project.Menu.Folder");
    ActionContainer *mfileNode = ActionManager::actionContainer("Project.Menu.File");
    ActionContainer *mfile = ActionManager::actionContainer("Vortane.Menu.File");
    ActionContainer *menubar = ActionManager::actionContainer("Vortane.MenuBar");
    if (!msession || !mproject || !msubProject || !mfolder || !mfileNode || !mfile || !menubar)
        return;

    ActionContainer *mbuild = createContainer(
            "ProjectExplorer.Menu.Build", tr("&Build"), ActionContainer::Disable,
            {"ProjectExplorer.Group.Build", "ProjectExplorer.Group.Deploy",
             "ProjectExplorer.Group.Rebuild", "ProjectExplorer.Group.Clean",
             "ProjectExplorer.Group.BuildCancel", "ProjectExplorer.Group.Run"});
    menubar->addMenu(mbuild, "Vortane.Group.View");
    ActionContainer *mdebug = createContainer("ProjectExplorer.Menu.Debug", tr("&Debug"),
                                              ActionContainer::Disable);
    menubar->addMenu(mdebug, "Vortane.Group.View");
    ActionContainer *mstartDebugging = createContainer(
            "ProjectExplorer.Menu.Debug.StartDebugging", tr("&Start Debugging"),
            ActionContainer::Disable);
    mdebug->addMenu(mstartDebugging, "Vortane.Group.Default.One");

    ActionContainer *runMenu = createContainer("Project.RunMenu", tr("Run"),
                                               ActionContainer::Hide);
    runMenu->menu()->setIcon(pairIcon("run"));
    msubProject->addMenu(runMenu, "Project.Group.Run");
    ActionContainer *openWith = createContainer("Project.Menu.File.OpenWith", tr("Open With"),
                                                ActionContainer::Show);
    ActionContainer *recent = createContainer("ProjectExplorer.Menu.Recent",
                                              tr("Recent P&rojects"), ActionContainer::Show);
    mfile->addMenu(recent, "Vortane.Group.File.Open");
    ActionContainer *sessions = createContainer("ProjectExplorer.Menu.Session", tr("Sessions"),
                                                ActionContainer::Show);
    mfile->addMenu(sessions, "Vortane.Group.File.Open");
    ActionContainer *unloadMenu = createContainer("ProjectExplorer.Menu.Unload",
                                                  tr("Close Project"), ActionContainer::Show);

    msession->addSeparator(tree, "Session.Group.Rebuild");
    msession->addSeparator(tree, "Session.Group.Files");
    mproject->addSeparator(tree, "Project.Group.Files");
    msubProject->addSeparator(tree, "Project.Group.Files");
    mfile->addSeparator(global, "Vortane.Group.File.Project");
    mbuild->addSeparator(global, "ProjectExplorer.Group.Rebuild");
    msession->addSeparator(global, "Session.Group.Other");
    mbuild->addSeparator(global, "ProjectExplorer.Group.BuildCancel");
    mbuild->addSeparator(global, "ProjectExplorer.Group.Run");
    mproject->addSeparator(global, "Project.Group.Rebuild");

    // 1-9: projects, files and sessions. The File menu also offers the two
    // project entries of the session node.
    auto newProject = new QAction(tr("New Project..."), plugin);
    addCommand(newProject, "ProjectExplorer.NewProject", global,
               {{msession, "Session.Group.Files"}, {mfile, "Vortane.Group.File.New"}},
               tr("Ctrl+Shift+N"));
    auto load = new QAction(tr("Load Project..."), plugin);
    addCommand(load, "ProjectExplorer.Load", global,
               {{msession, "Session.Group.Files"}, {mfile, "Vortane.Group.File.Open"}},
               tr("Ctrl+Shift+O"));
    auto openFile = new QAction(tr("Open File"), plugin);
    addCommand(openFile, "ProjectExplorer.OpenFile", tree, {{mfileNode, "ProjectFile.Group.Open"}});
    auto searchOnFileSystem = new QAction(tr("Find in This Directory..."), plugin);
    addCommand(searchOnFileSystem, "ProjectExplorer.SearchOnFileSystem", tree,
               {{mfileNode, "ProjectFile.Group.Other"}, {mfolder, "ProjectFolder.Group.Config"},
                {msubProject, "Project.Group.Last"}, {mproject, "Project.Group.Last"}});
    auto showInGraphicalShell = new QAction(tr("Show in Explorer"), plugin);
    addCommand(showInGraphicalShell, "ProjectExplorer.ShowInGraphicalShell", tree,
               {{mfileNode, "ProjectFile.Group.Open"}, {mfolder, "ProjectFolder.Group.Files"}});
    auto openTerminalHere = new QAction(tr("Open Command Prompt Here"), plugin);
    addCommand(openTerminalHere, "ProjectExplorer.OpenTerminalHere", tree,
               {{mfileNode, "ProjectFile.Group.Open"}, {mfolder, "ProjectFolder.Group.Files"}});
    mfileNode->addMenu(openWith, "ProjectFile.Group.Open");
    auto sessionManager = new QAction(tr("Session Manager..."), plugin);
    Command *command = addCommand(sessionManager, "ProjectExplorer.NewSession", global,
                                  {{mfile, "Vortane.Group.File.Open"}});
    command->setDefaultKeySequence(QKeySequence());
    auto unload = parameterAction(tr("Close Project"), tr("Close Project \"%1\""),
                                  ParameterAction::AlwaysEnabled, plugin);
    command = addCommand(unload, "ProjectExplorer.Unload", global,
                         {{mfile, "Vortane.Group.File.Project"}});
    describe(command, unload->text());
    mfile->addMenu(unloadMenu, "Vortane.Group.File.Project");
    auto clearSession = new QAction(tr("Close All Projects and Editors"), plugin);
    addCommand(clearSession, "ProjectExplorer.ClearSession", global,
               {{mfile, "Vortane.Group.File.Project"}, {msession, "Session.Group.Files"}});

    // 10-20: the Build menu.
    auto buildSession = new QAction(pairIcon("build"), tr("Build All"), plugin);
    addCommand(buildSession, "ProjectExplorer.BuildSession", global,
               {{mbuild, "ProjectExplorer.Group.Build"}, {msession, "Session.Group.Build"}},
               tr("Ctrl+Shift+B"));
    auto deploySession = new QAction(tr("Deploy All"), plugin);
    addCommand(deploySession, "ProjectExplorer.DeploySession", global,
               {{mbuild, "ProjectExplorer.Group.Deploy"}, {msession, "Session.Group.Build"}});
    auto rebuildSession = new QAction(pairIcon("rebuild"), tr("Rebuild All"), plugin);
    addCommand(rebuildSession, "ProjectExplorer.RebuildSession", global,
               {{mbuild, "ProjectExplorer.Group.Rebuild"}, {msession, "Session.Group.Rebuild"}});
    auto cleanSession = new QAction(pairIcon("clean"), tr("Clean All"), plugin);
    addCommand(cleanSession, "ProjectExplorer.CleanSession", global,
               {{mbuild, "ProjectExplorer.Group.Clean"}, {msession, "Session.Group.Rebuild"}});

    auto build = parameterAction(tr("Build Project"), tr("Build Project \"%1\""),
                                 ParameterAction::AlwaysEnabled, plugin);
    build->setIcon(pairIcon("build"));
    command = addCommand(build, "ProjectExplorer.Build", global,
                         {{mbuild, "ProjectExplorer.Group.Build"}}, tr("Ctrl+B"));
    describe(command, build->text());
    Core::ModeManager::addAction(command->action(), 80);
    auto deploy = parameterAction(tr("Deploy Project"), tr("Deploy Project \"%1\""),
                                  ParameterAction::AlwaysEnabled, plugin);
    command = addCommand(deploy, "ProjectExplorer.Deploy", global,
                         {{mbuild, "ProjectExplorer.Group.Deploy"}});
    describe(command, deploy->text());
    auto rebuild = parameterAction(tr("Rebuild Project"), tr("Rebuild Project \"%1\""),
                                   ParameterAction::AlwaysEnabled, plugin);
    command = addCommand(rebuild, "ProjectExplorer.Rebuild", global,
                         {{mbuild, "ProjectExplorer.Group.Rebuild"}});
    describe(command, rebuild->text());
    auto clean = parameterAction(tr("Clean Project"), tr("Clean Project \"%1\""),
                                 ParameterAction::AlwaysEnabled, plugin);
    command = addCommand(clean, "ProjectExplorer.Clean", global,
                         {{mbuild, "ProjectExplorer.Group.Clean"}});
    describe(command, clean->text());
    // 18, "Cancel Build", belongs to the build manager: registerCancelBuildCommand.

    auto run = new QAction(pairIcon("run"), tr("Run"), plugin);
    command = addCommand(run, "ProjectExplorer.Run", global,
                         {{mbuild, "ProjectExplorer.Group.Run"}}, tr("Ctrl+R"));
    command->setAttribute(Command::CA_UpdateText);
    Core::ModeManager::addAction(command->action(), 100);
    auto runWithoutDeploy = new QAction(tr("Run Without Deployment"), plugin);
    addCommand(runWithoutDeploy, "ProjectExplorer.RunWithoutDeploy", global,
               {{mbuild, "ProjectExplorer.Group.Run"}});

    // 21-32: the current project in the tree, the startup project without menus.
    auto buildDependenciesCM = new QAction(tr("Build"), plugin);
    addCommand(buildDependenciesCM, "ProjectExplorer.BuildDependenciesCM", tree,
               {{mproject, "Project.Group.Build"}});
    auto buildCM = new QAction(tr("Build Without Dependencies"), plugin);
    addCommand(buildCM, "ProjectExplorer.BuildCM", tree, {{mproject, "Project.Group.Build"}});
    auto rebuildDependenciesCM = new QAction(tr("Rebuild"), plugin);
    addCommand(rebuildDependenciesCM, "ProjectExplorer.RebuildDependenciesCM", tree,
               {{mproject, "Project.Group.Rebuild"}});
    auto rebuildCM = new QAction(tr("Rebuild Without Dependencies"), plugin);
    addCommand(rebuildCM, "ProjectExplorer.RebuildCM", tree,
               {{mproject, "Project.Group.Rebuild"}});
    auto cleanDependenciesCM = new QAction(tr("Clean"), plugin);
    addCommand(cleanDependenciesCM, "ProjectExplorer.CleanDependenciesCM", tree,
               {{mproject, "Project.Group.Rebuild"}});
    auto cleanCM = new QAction(tr("Clean Without Dependencies"), plugin);
    addCommand(cleanCM, "ProjectExplorer.CleanCM", tree, {{mproject, "Project.Group.Rebuild"}});
    auto buildProjectOnly = new QAction(tr("Build Without Dependencies"), plugin);
    addCommand(buildProjectOnly, "ProjectExplorer.BuildProjectOnly", global, {});
    auto rebuildProjectOnly = new QAction(tr("Rebuild Without Dependencies"), plugin);
    addCommand(rebuildProjectOnly, "ProjectExplorer.RebuildProjectOnly", global, {});
    auto deployProjectOnly = new QAction(tr("Deploy Without Dependencies"), plugin);
    addCommand(deployProjectOnly, "ProjectExplorer.DeployProjectOnly", global, {});
    auto cleanProjectOnly = new QAction(tr("Clean Without Dependencies"), plugin);
    addCommand(cleanProjectOnly, "ProjectExplorer.CleanProjectOnly", global, {});
    auto deployCM = new QAction(tr("Deploy"), plugin);
    addCommand(deployCM, "ProjectExplorer.DeployCM", tree, {{mproject, "Project.Group.Run"}});
    auto runContextMenu = new QAction(pairIcon("run"), tr("Run"), plugin);
    addCommand(runContextMenu, "ProjectExplorer.RunContextMenu", tree,
               {{mproject, "Project.Group.Run"}, {msubProject, "Project.Group.Run"}});

    // 33-42: the tree's file operations.
    const QList<Placement> addTargets = {{mproject, "Project.Group.Files"},
                                         {msubProject, "Project.Group.Files"},
                                         {mfolder, "ProjectFolder.Group.Files"}};
    auto addNewFile = new QAction(tr("Add New..."), plugin);
    addCommand(addNewFile, "ProjectExplorer.AddNewFile", tree, addTargets);
    auto addExistingFiles = new QAction(tr("Add Existing Files..."), plugin);
    addCommand(addExistingFiles, "ProjectExplorer.AddExistingFiles", tree, addTargets);
    auto addExistingDirectory = new QAction(tr("Add Existing Directory..."), plugin);
    addCommand(addExistingDirectory, "ProjectExplorer.AddExistingDirectory", tree, addTargets);
    auto addNewSubproject = new QAction(tr("New Subproject..."), plugin);
    addCommand(addNewSubproject, "ProjectExplorer.AddNewSubproject", tree,
               {{mproject, "Project.Group.Files"}, {msubProject, "Project.Group.Files"}});
    auto unloadCM = parameterAction(tr("Close Project"), tr("Close Project \"%1\""),
                                    ParameterAction::EnabledWithParameter, plugin);
    command = addCommand(unloadCM, "ProjectExplorer.UnloadCM", tree,
                         {{mproject, "Project.Group.Last"}});
    describe(command, unloadCM->text());
    const QKeySequence deleteKey(QKeySequence::Delete);
    auto removeFile = new QAction(tr("Remove File..."), plugin);
    command = addCommand(removeFile, "ProjectExplorer.RemoveFile", tree,
                         {{mfileNode, "ProjectFile.Group.Other"}});
    command->setDefaultKeySequence(deleteKey);
    auto removeProject = new QAction(tr("Remove Project..."), plugin);
    addCommand(removeProject, "ProjectExplorer.RemoveProject", tree,
               {{msubProject, "Project.Group.Files"}});
    auto deleteFile = new QAction(tr("Delete File..."), plugin);
    command = addCommand(deleteFile, "ProjectExplorer.DeleteFile", tree,
                         {{mfileNode, "ProjectFile.Group.Other"}});
    command->setDefaultKeySequence(deleteKey);
    auto renameFile = new QAction(tr("Rename..."), plugin);
    addCommand(renameFile, "ProjectExplorer.RenameFile", tree,
               {{mfileNode, "ProjectFile.Group.Other"}});
    auto setStartup = parameterAction(tr("Set as Active Project"),
                                      tr("Set \"%1\" as Active Project"),
                                      ParameterAction::AlwaysEnabled, plugin);
    command = addCommand(setStartup, "ProjectExplorer.SetStartup", tree,
                         {{mproject, "Project.Group.Open"}});
    command->setDescription(setStartup->text());
    // 43, "Collapse All", comes with the tree's menus.

    // 45-46: the kit selector, enabled once the session has projects.
    auto selectTarget = new QAction(tr("Open Build and Run Kit Selector..."), plugin);
    selectTarget->setEnabled(false);
    addCommand(selectTarget, "ProjectExplorer.SelectTarget", global,
               {{mbuild, "ProjectExplorer.Group.Run"}});
    auto selectTargetQuick = new QAction(tr("Quick Switch Kit Selector"), plugin);
    selectTargetQuick->setEnabled(false);
    addCommand(selectTargetQuick, "ProjectExplorer.SelectTargetQuick", global, {},
               tr("Ctrl+T"));

    QObject::connect(openFile, &QAction::triggered, plugin, [] {
        Node *node = ProjectTree::currentNode();
        ORB_ASSERT(ProjectTree::currentNode(), return);
        Core::EditorManager::openEditor(node->path().toString());
    });
    connectTreeFileActions({addNewFile, addExistingFiles, addExistingDirectory, addNewSubproject,
                            removeFile, removeProject, deleteFile, renameFile, setStartup,
                            searchOnFileSystem, showInGraphicalShell, openTerminalHere});
}

void registerCancelBuildCommand(QAction *cancelBuild)
{
    ActionContainer *mbuild = ActionManager::actionContainer("ProjectExplorer.Menu.Build");
    if (!cancelBuild || !mbuild)
        return;
    cancelBuild->setIcon(pairIcon("stop"));
    addCommand(cancelBuild, "ProjectExplorer.CancelBuild", Core::Context(globalContextId),
               {{mbuild, "ProjectExplorer.Group.BuildCancel"}});
}

QAction *projectExplorerAction(const char *id)
{
    return registeredActions().value(QByteArray(id));
}

} // namespace Internal
} // namespace ProjectExplorer
