#pragma once

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// Keeps the enabled states, texts, visibility and tool tips of the project
// explorer's commands in step with the session, the project tree, the build
// manager and the settings, and fills the File menu's "Recent Projects",
// "Sessions" and "Close Project" submenus each time the File menu opens, and
// the tree's "Run" and "Open With" submenus when the current node changes.
// Needs the commands and the build manager to exist.
void setUpActionStates(ProjectExplorerPlugin *plugin);

// Recomputes the command states now; for handlers that change projects,
// sessions or builds. Does nothing before setUpActionStates.
void updateActionStates();

} // namespace Internal
} // namespace ProjectExplorer
