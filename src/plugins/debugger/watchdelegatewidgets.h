#pragma once

#include <QStyledItemDelegate>

namespace Debugger::Internal {

// Edits watch values in place, the editor filling the cell.
class WatchDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

} // namespace Debugger::Internal
