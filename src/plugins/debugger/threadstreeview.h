#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the threads model of the current engine.
class ThreadsTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    ThreadsTreeView();
};

} // namespace Debugger::Internal
