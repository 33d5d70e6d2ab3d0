#pragma once

namespace TextEditor {

class IAssistProposalModel;
class IAssistProposalWidget;
class TextEditorWidget;

// What a processor answers: where the replaced text starts, the entries and
// the popup that shows them. It never destroys its model: the popup takes it
// over, and until then the proposal's owner destroys both.
class IAssistProposal
{
public:
    IAssistProposal();
    virtual ~IAssistProposal();

    // A fragile proposal may be replaced by a newer one and is refreshed
    // after a pause in typing.
    virtual bool isFragile() const = 0;
    virtual int basePosition() const = 0;
    virtual bool isCorrective() const = 0;
    // Edits the text before the popup shows, for corrective proposals.
    virtual void makeCorrection(TextEditorWidget *editorWidget) = 0;
    virtual IAssistProposalModel *model() const = 0;
    // The popup deletes itself when closed.
    virtual IAssistProposalWidget *createWidget() const = 0;
};

} // namespace TextEditor
