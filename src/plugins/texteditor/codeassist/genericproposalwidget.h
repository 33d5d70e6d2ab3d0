#pragma once

#include "iassistproposalwidget.h"

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace TextEditor {

class GenericProposalModel;
class GenericProposalWidgetPrivate;

// The completion list popup. It keeps the focus while open, moves through the
// list itself and hands every other key to the editor, then lets the
// assistant refilter it by the new prefix. Language plugins may derive from it.
class GenericProposalWidget : public IAssistProposalWidget
{
    Q_OBJECT

    friend class GenericProposalWidgetPrivate;

public:
    GenericProposalWidget();
    ~GenericProposalWidget() override;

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

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool activateCurrentProposalItem();
    void notifyActivation(int row);
    GenericProposalModel *model() const;

private slots:
    void updatePositionAndSize();
    void turnOffAutoWidth();
    void turnOnAutoWidth();

private:
    Q_DISABLE_COPY(GenericProposalWidget)

    // Whether the popup stays after refiltering by the prefix.
    bool updateAndCheck(const QString &prefix);
    bool handleTextKey(QObject *receiver, QKeyEvent *ke);

    GenericProposalWidgetPrivate *d;
};

} // namespace TextEditor
