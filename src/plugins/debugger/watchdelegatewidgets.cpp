#include "watchdelegatewidgets.h"

namespace Debugger::Internal {

void WatchDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace Debugger::Internal
