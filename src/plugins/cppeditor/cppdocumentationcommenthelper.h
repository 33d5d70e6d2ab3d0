#pragma once

namespace CppEditor::Internal {

class CppEditorWidget;

// Enter inside a comment: expands a freshly typed documentation opener into
// a block for the declaration below, or continues the comment on the new
// line. True when it handled the key.
bool handleDocumentationComment(CppEditorWidget *editorWidget);

} // namespace CppEditor::Internal
