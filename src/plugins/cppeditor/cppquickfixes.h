#pragma once

namespace ExtensionSystem { class IPlugin; }

namespace CppEditor::Internal {

// Adds the C++ quick-fix factories to the plugin's pool in the order the
// Refactor menu lists their offers.
void registerQuickFixes(ExtensionSystem::IPlugin *plugIn);

} // namespace CppEditor::Internal
