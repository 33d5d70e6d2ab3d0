#pragma once

#include "iassistproposalwidget.h"

namespace TextEditor {

struct FunctionHintProposalWidgetPrivate;

// Shows one signature at a time in a tool-tip frame above the cursor. It
// never takes the focus: it watches the application's events instead and
// closes when the cursor leaves the argument list, the editor loses focus,
// a click lands elsewhere or Escape is pressed and released.
class FunctionHintProposalWidget : public IAssistProposalWidget
{
    Q_OBJECT

public:
    FunctionHintProposalWidget();
    ~FunctionHintProposalWidget() override;

    void setAssistant(CodeAssistant *assistant) override;
    void setReason(AssistReason reason) override;
    void setKind(AssistKind kind) override;
    void setUnderlyingWidget(QWidget *underlyingWidget) override;
    void setModel(IAssistProposalModel *model) override;
    void setDisplayRect(const QRect &rect) override;
    void setIsSynchronized(bool isSync) override;

    void showProposal(const QString &prefix) override;
    void updateProposal(const QString &prefix) override;
    void closeProposal() override;

    bool eventFilter(QObject *obj, QEvent *e) override;

private slots:
    void nextPage();
    void previousPage();

private:
    Q_DISABLE_COPY(FunctionHintProposalWidget)

    bool updateAndCheck(const QString &prefix);
    void updateContent();
    void updatePosition();

    FunctionHintProposalWidgetPrivate *d;
};

} // namespace TextEditor
