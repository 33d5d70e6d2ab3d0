#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// The issue handlers of the plugin, auto-released in their menu order.
void addTaskHandlers(ProjectExplorerPlugin *plugin);
// The build manager, which brings the Issues and Compile Output panes, and
// the cancel-build action it shows, which is returned.
QAction *createBuildManager(ProjectExplorerPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
