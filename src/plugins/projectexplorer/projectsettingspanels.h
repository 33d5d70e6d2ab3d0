#pragma once

namespace ProjectExplorer {
namespace Internal {

// The "Editor", "Code Style" and "Dependencies" pages of every project.
void registerProjectSettingsPanels();

} // namespace Internal
} // namespace ProjectExplorer
