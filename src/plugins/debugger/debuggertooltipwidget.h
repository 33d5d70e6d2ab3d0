#pragma once

#include "tooltipmodel.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

namespace Debugger::Internal {

class DebuggerToolTipTreeView;
class DraggableLabel;
class ToolTipWatchItem;

// The window of a value tooltip: a title bar with pin and copy buttons above
// the value tree. Closing it deletes it.
class DebuggerToolTipWidget : public QWidget
{
    Q_OBJECT

public:
    DebuggerToolTipWidget();

    void pin();
    void replaceContents(ToolTipWatchItem *item);
    void restoreExpansion(const QModelIndex &index);
    void fitToContents();
    void copyToClipboard();
    // The text Copy puts on the clipboard.
    QString contentsText() const;

    bool pinned = false;
    QToolButton *pinButton = nullptr;
    DraggableLabel *title = nullptr;
    DebuggerToolTipTreeView *view = nullptr;
    ToolTipModel model;

protected:
    void leaveEvent(QEvent *event) override;
};

} // namespace Debugger::Internal
