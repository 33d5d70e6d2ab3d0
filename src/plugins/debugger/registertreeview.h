#pragma once

#include "registerdelegate.h"

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the registers model of the current engine; the menu acts on the
// register under the mouse.
class RegisterTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    RegisterTreeView();

public slots:
    void reloadRegisters();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace Debugger::Internal
