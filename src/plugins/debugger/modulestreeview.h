#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the modules model of the current engine.
class ModulesTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    ModulesTreeView();
};

} // namespace Debugger::Internal
