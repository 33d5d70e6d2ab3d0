#include "registertreeview.h"

namespace Debugger::Internal {

void RegisterDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

RegisterTreeView::RegisterTreeView()
{
    setItemDelegate(new RegisterDelegate(this));
}

} // namespace Debugger::Internal
