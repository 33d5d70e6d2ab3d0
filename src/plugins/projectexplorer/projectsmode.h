#pragma once

#include <core/imode.h>

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer {

class Project;

// The "Projects" mode around the project window. It starts disabled and is
// usable exactly while the session holds projects.
class ProjectsMode : public Core::IMode
{
    Q_OBJECT

public:
    explicit ProjectsMode(QWidget *projectWindow);
};

namespace Internal {

// Makes the project window with its find tool bar place and the mode around
// it, and hands both to the plugin's pool.
void createProjectsMode(ExtensionSystem::IPlugin *plugin);
// Drops the panel that the project window shows.
void shutDownProjectsMode();
// Asks the project window to check the project's panels again, as after the
// project was configured.
void updateProjectPanels(Project *project);

} // namespace Internal
} // namespace ProjectExplorer
