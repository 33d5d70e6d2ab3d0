#pragma once

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
