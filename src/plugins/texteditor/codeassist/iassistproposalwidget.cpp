/*
 * Creates the frame with the Qt::Popup window flag and a null parent, so no parent widget destroys
 * it.
 */
#include "iassistproposalwidget.h"

#include "assistproposalitem.h"

namespace TextEditor {

IAssistProposalWidget::IAssistProposalWidget()
    : QFrame(nullptr, Qt::Popup)
{
}

IAssistProposalWidget::~IAssistProposalWidget() = default;

} // namespace TextEditor
