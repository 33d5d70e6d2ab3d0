#pragma once

#include "assistenums.h"

#include <QFrame>

namespace TextEditor {

class AssistProposalItem;
class CodeAssistant;
class IAssistProposalModel;

// The popup of a proposal: a top-level popup frame without parent. The code
// assistant calls the setters, then showProposal.
class IAssistProposalWidget : public QFrame
{
    Q_OBJECT

public:
    IAssistProposalWidget();
    ~IAssistProposalWidget() override;

    virtual void setAssistant(CodeAssistant *assistant) = 0;
    virtual void setReason(AssistReason reason) = 0;
    virtual void setKind(AssistKind kind) = 0;
    // The editor widget the popup belongs to and forwards typing to.
    virtual void setUnderlyingWidget(QWidget *underlyingWidget) = 0;
    // Takes ownership of the model.
    virtual void setModel(IAssistProposalModel *model) = 0;
    // Global coordinates of the cursor at the base position.
    virtual void setDisplayRect(const QRect &rect) = 0;
    // False when text was typed while the request was pending.
    virtual void setIsSynchronized(bool isSync) = 0;
    virtual void showProposal(const QString &prefix) = 0;
    virtual void updateProposal(const QString &prefix) = 0;
    virtual void closeProposal() = 0;

signals:
    void prefixExpanded(const QString &newPrefix);
    void proposalItemActivated(TextEditor::AssistProposalItem *proposalItem);
    void explicitlyAborted();
};

} // namespace TextEditor
