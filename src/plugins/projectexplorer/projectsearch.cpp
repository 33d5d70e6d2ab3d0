/*
 * Creates the folder navigation factory, the locator filters and the find scopes, and hands them
 * to the plugin, which releases them itself.
 */
#include "projectsearch.h"

#include "allprojectsfilter.h"
#include "allprojectsfind.h"
#include "currentprojectfilter.h"
#include "currentprojectfind.h"
#include "foldernavigationwidget.h"

#include <extensionsystem/iplugin.h>

namespace ProjectExplorer::Internal {

void addFolderNavigation(ExtensionSystem::IPlugin *plugin)
{
    plugin->addAutoReleasedObject(new FolderNavigationWidgetFactory);
}

void addProjectLocatorFilters(ExtensionSystem::IPlugin *plugin)
{
    plugin->addAutoReleasedObject(new AllProjectsFilter);
    plugin->addAutoReleasedObject(new CurrentProjectFilter);
}

// As in the functions above, a call makes new objects, so a second one would register them twice.
void addProjectFindScopes(ExtensionSystem::IPlugin *plugin)
{
    plugin->addAutoReleasedObject(new AllProjectsFind);
    plugin->addAutoReleasedObject(new CurrentProjectFind);
}

} // namespace ProjectExplorer::Internal
