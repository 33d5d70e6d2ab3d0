#pragma once

#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/texteditorwidget.h>

namespace CppEditor::Internal {

// A row of the override list; a row without a target (the hint) does nothing.
class VirtualFunctionProposalItem : public TextEditor::AssistProposalItem
{
public:
    VirtualFunctionProposalItem(const TextEditor::TextEditorWidget::Link &link,
                                bool openInSplit = true);

    void apply(TextEditor::TextEditorWidget *editorWidget, int basePosition) const override;
    TextEditor::TextEditorWidget::Link link() const { return m_link; }

private:
    TextEditor::TextEditorWidget::Link m_link;
    bool m_openInSplit;
};

} // namespace CppEditor::Internal
