#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the stack model of the current engine.
class StackTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    StackTreeView();
};

} // namespace Debugger::Internal
