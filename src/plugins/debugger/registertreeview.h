#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the registers model of the current engine.
class RegisterTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    RegisterTreeView();
};

} // namespace Debugger::Internal
