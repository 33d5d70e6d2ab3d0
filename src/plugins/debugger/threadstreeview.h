#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the threads model of the current engine; activating a row makes that
// thread current.
class ThreadsTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    ThreadsTreeView();

    void rowActivated(const QModelIndex &index) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace Debugger::Internal
