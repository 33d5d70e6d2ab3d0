#pragma once

#include <texteditor/codeassist/genericproposal.h>

namespace CppTools::Internal {

class CppAssistProposalModel;

// A C++ completion list; corrective when a '.' on a pointer must become "->".
// Takes no ownership of the model: the popup that shows it does.
class CppAssistProposal : public TextEditor::GenericProposal
{
public:
    CppAssistProposal(int basePosition, CppAssistProposalModel *model);
    ~CppAssistProposal() override;

    bool isCorrective() const override;
    void makeCorrection(TextEditor::TextEditorWidget *editorWidget) override;

private:
    bool m_dotToArrow;
};

} // namespace CppTools::Internal
