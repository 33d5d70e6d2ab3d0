/*
 * Gives the project window a mode of its own and passes shutdown and panel updates on to it.
 * createProjectsMode() has to run first, as it sets the window pointer that the other two
 * functions read; before that, and once the window is deleted, they do nothing.
 */
#include "projectsmode.h"

#include "project.h"
#include "projectwindow.h"
#include "sessionmanager.h"

#include <core/find/findtoolbarplaceholder.h>

#include <extensionsystem/iplugin.h>

#include <utils/imagecache.h>

#include <QLayout>
#include <QPointer>

namespace ProjectExplorer {

ProjectsMode::ProjectsMode(QWidget *projectWindow)
{
    setWidget(projectWindow);
    setContext(Core::Context("Project Explorer"));
    setDisplayName(tr("Projects"));
    setIcon(Utils::ImageCache::icon(QLatin1String(":/projectexplorer/images/mode_project.png")));
    setPriority(85);
    setId("Project");
    setContextHelpId(QLatin1String("Managing Projects"));
    setEnabled(false);

    if (SessionManager *session = SessionManager::instance()) {
        const auto followSession = [this] { setEnabled(SessionManager::hasProjects()); };
        connect(session, &SessionManager::projectAdded, this, followSession);
        connect(session, &SessionManager::projectRemoved, this, followSession);
    }
}

namespace Internal {

// The plugin's pool owns the window. This guarded pointer turns null when the window is deleted,
// so a late call cannot reach freed memory.
static QPointer<ProjectWindow> s_projectWindow;

void createProjectsMode(ExtensionSystem::IPlugin *plugin)
{
    auto window = new ProjectWindow;
    s_projectWindow = window;
    plugin->addAutoReleasedObject(window);
    plugin->addAutoReleasedObject(new ProjectsMode(window));
    window->layout()->addWidget(new Core::FindToolBarPlaceHolder(window, window));
}

void shutDownProjectsMode()
{
    if (s_projectWindow)
        s_projectWindow->aboutToShutdown();
}

void updateProjectPanels(Project *project)
{
    if (s_projectWindow)
        s_projectWindow->projectUpdated(project);
}

} // namespace Internal
} // namespace ProjectExplorer
