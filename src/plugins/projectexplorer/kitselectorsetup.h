#pragma once

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// The mode bar's project button with its kit and target selector popup, and
// the two commands that open it; all enabled while the session has projects.
void setUpKitSelector(ProjectExplorerPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
