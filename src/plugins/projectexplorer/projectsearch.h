#pragma once

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer::Internal {

// The "File System" side bar's factory, into the plugin's object pool.
void addFolderNavigation(ExtensionSystem::IPlugin *plugin);
// "All Projects", "Current Project" and the locator's "a" and "p", into
// the pool; they need the project tree singleton.
void addProjectSearches(ExtensionSystem::IPlugin *plugin);

} // namespace ProjectExplorer::Internal
