#pragma once

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer::Internal {

// The "File System" side bar's factory, into the plugin's object pool.
void addFolderNavigation(ExtensionSystem::IPlugin *plugin);
// The locator's "a" and "p", into the pool; they need the project tree
// singleton.
void addProjectLocatorFilters(ExtensionSystem::IPlugin *plugin);
// The find scopes "All Projects" and "Current Project", into the pool.
void addProjectFindScopes(ExtensionSystem::IPlugin *plugin);

} // namespace ProjectExplorer::Internal
