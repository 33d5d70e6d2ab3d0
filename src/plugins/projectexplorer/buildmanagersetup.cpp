/*
 * Creates the handlers that act on issues, and the build queue together with the action that
 * cancels it. The plugin object takes the handlers and is the parent of both the queue and the
 * action. Signals of the queue switch the action on and off, and triggering the action calls back
 * into the queue.
 */
#include "buildmanagersetup.h"

#include "buildmanager.h"
#include "configtaskhandler.h"
#include "copytaskhandler.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "projectexplorerplugin.h"
#include "removetaskhandler.h"
#include "showineditortaskhandler.h"
#include "task.h"
#include "vcsannotatetaskhandler.h"

#include <QAction>

namespace ProjectExplorer {
namespace Internal {

void addTaskHandlers(ProjectExplorerPlugin *plugin)
{
    plugin->addAutoReleasedObject(new CopyTaskHandler);
    plugin->addAutoReleasedObject(new ShowInEditorTaskHandler);
    plugin->addAutoReleasedObject(new VcsAnnotateTaskHandler);
    plugin->addAutoReleasedObject(new RemoveTaskHandler);
    plugin->addAutoReleasedObject(new ConfigTaskHandler(Task::compilerMissingTask(),
                                                        Constants::KITS_SETTINGS_PAGE_ID));
}

QAction *createBuildManager(ProjectExplorerPlugin *plugin)
{
    auto cancelBuild = new QAction(ProjectExplorerPlugin::tr("Cancel Build"),
                                   plugin);
    // Nothing is queued yet; from here on the two queue signals below decide the state.
    cancelBuild->setEnabled(false);
    auto manager = new BuildManager(plugin, cancelBuild);
    // Asks the queue afresh on either signal and ignores the signal's arguments, so the action
    // stays enabled while anything is still being built.
    const auto updateCancel = [cancelBuild] { cancelBuild->setEnabled(BuildManager::isBuilding()); };
    QObject::connect(manager, &BuildManager::buildStateChanged, cancelBuild, updateCancel);
    QObject::connect(manager, &BuildManager::buildQueueFinished, cancelBuild, updateCancel);
    QObject::connect(cancelBuild, &QAction::triggered, manager, &BuildManager::cancel);
    return cancelBuild;
}

} // namespace Internal
} // namespace ProjectExplorer
