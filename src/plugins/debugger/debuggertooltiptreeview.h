#pragma once

#include <QSize>
#include <QTreeView>

namespace Debugger::Internal {

// The tree of a value tooltip, sized by its tooltip to fit its rows.
class DebuggerToolTipTreeView : public QTreeView
{
public:
    explicit DebuggerToolTipTreeView(QWidget *parent = nullptr);

    QSize sizeHint() const override { return fixedSize; }
    int sizeHintForColumn(int column) const override { return QTreeView::sizeHintForColumn(column); }
    // The height of the index's row and of all rows below it that are shown.
    int contentHeight(const QModelIndex &index) const;

    QSize fixedSize{-1, -1};
};

} // namespace Debugger::Internal
