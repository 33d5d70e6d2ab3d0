#pragma once

#include <core/id.h>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class IRunControlFactory;
class ProjectExplorerPlugin;
class RunConfiguration;

namespace Internal {

class AppOutputPane;

// The Application Output pane of the object pool; null when there is none.
AppOutputPane *appOutputPane();

// Builds and deploys the project and its dependencies first as the settings
// say (every run offers to save modified documents), then runs.
void runProject(RunConfiguration *runConfiguration, Core::Id runMode,
                bool forceSkipDeploy = false);
// Runs at once, without building.
void executeRunConfiguration(RunConfiguration *runConfiguration, Core::Id runMode);
// The first factory of the pool that can run the configuration in the mode.
IRunControlFactory *findRunControlFactory(RunConfiguration *runConfiguration, Core::Id runMode);

// The handler of "ProjectExplorer.RunContextMenu", and of the "Run %1"
// entries of a project node's run submenu: below the root project node the
// run configuration is the triggering action's data
// (QVariant::fromValue(RunConfiguration *)).
void runContextMenu(QAction *triggered);

// The end of the build queue: starts the run that waited for it, unless the
// build failed or the user does not ignore its errors.
void buildQueueFinished(bool success);

// Run, Run Without Deployment, the run context menu, and the output pane's
// signals relayed by the plugin.
void setUpRunCommands(ProjectExplorerPlugin *plugin);

// Closes every output tab without asking. False when some program stops
// later: the plugin then reports the end of its shut-down once the pane
// says all have finished.
bool closeOutputTabsForShutdown(ProjectExplorerPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
