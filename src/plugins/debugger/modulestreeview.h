#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the modules model of the current engine; activating a row opens the
// module's file, the menu acts on the module under the mouse.
class ModulesTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    ModulesTreeView();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void moduleActivated(const QModelIndex &index);
};

} // namespace Debugger::Internal
