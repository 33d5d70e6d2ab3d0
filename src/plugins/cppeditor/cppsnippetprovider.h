#pragma once

#include <texteditor/snippets/isnippetprovider.h>

namespace CppEditor::Internal {

// The "C++" snippet group; its editors highlight, indent and complete like
// a C++ editor.
class CppSnippetProvider : public TextEditor::ISnippetProvider
{
    Q_OBJECT

public:
    QString groupId() const override;
    QString displayName() const override;
    void decorateEditor(TextEditor::TextEditorWidget *editor) const override;
};

} // namespace CppEditor::Internal
