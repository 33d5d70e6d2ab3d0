#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// The Build and Debug menus, the project entries of the File menu and the
// commands of the project tree's context menus, whose containers must exist.
void createProjectExplorerActions(ProjectExplorerPlugin *plugin);
// The build manager makes the "Cancel Build" action; it gets its command here.
void registerCancelBuildCommand(QAction *cancelBuild);
// The action registered under a command id above ("ProjectExplorer.Build"),
// not the command's proxy: handlers connect to it, and its enabled state,
// text, tool tip and data are what the menus show. Null for other ids.
QAction *projectExplorerAction(const char *id);

} // namespace Internal
} // namespace ProjectExplorer
