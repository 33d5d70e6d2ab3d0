#pragma once

namespace ProjectExplorer {
namespace Internal {

// The "Current…:" and "Session:" variables of the program-wide expander.
void registerProjectExplorerVariables();

} // namespace Internal
} // namespace ProjectExplorer
