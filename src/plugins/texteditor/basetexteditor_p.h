#pragma once

namespace TextEditor::Internal {

class TextEditorFactoryPrivate;

class BaseTextEditorPrivate
{
public:
    // The factory that made the editor; it makes the duplicates.
    TextEditorFactoryPrivate *m_origin = nullptr;
};

} // namespace TextEditor::Internal
