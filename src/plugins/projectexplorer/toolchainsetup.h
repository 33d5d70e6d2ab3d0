#pragma once

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer {
namespace Internal {

// Adds the tool chain factories to the object pool in the order that every
// list of factories follows: MSVC, MinGW, GCC, Clang. The plugin owns them.
void addToolChainFactories(ExtensionSystem::IPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
