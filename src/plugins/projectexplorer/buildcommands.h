#pragma once

#include <core/id.h>

#include <QList>
#include <QString>

namespace ProjectExplorer {

class Project;
class ProjectExplorerPlugin;

namespace Internal {

// Whether building can start; when not, a user-visible text saying why.
class BuildState
{
public:
    bool enabled = true;
    QString reason;
};

// Building the project after the projects it depends on; a null project
// gives (false, "No project loaded."). Its reason is rich text, the session's
// is plain.
BuildState projectBuildState(Project *project);
// Building every project of the session.
BuildState sessionBuildState();
// Some project of the project's build order (every project for null) has an
// active target with an active build configuration.
bool projectsHaveBuildConfiguration(Project *project);
// Some project of that order has an active deploy configuration with steps.
bool projectsHaveDeploySteps(Project *project);

// Saves modified documents, stops the programs in the way, then hands the
// step lists of the projects' active configurations to the build manager,
// one pass per step list id. -1: cancelled or refused; 0: nothing queued;
// else the number of lists queued. Null projects are skipped.
int queue(const QList<Project *> &projects, const QList<Core::Id> &stepIds);
// The build lists first when "build before deploy" is set, then the deploy lists.
void deployProjects(const QList<Project *> &projects);

// Connects the build, rebuild, clean and deploy commands and the build
// manager's signals. Updating the action states is left to the handlers that
// follow BuildManager::buildStateChanged and buildQueueFinished themselves.
void setUpBuildCommands(ProjectExplorerPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
