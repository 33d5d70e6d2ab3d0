#pragma once

#include <utils/basetreeview.h>

#include <QStyledItemDelegate>

namespace Debugger::Internal {

// Edits register values in place, the editor filling the cell.
class RegisterDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

// Shows the registers model of the current engine.
class RegisterTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    RegisterTreeView();
};

} // namespace Debugger::Internal
