#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the source files model of the current engine.
class SourceFilesTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    SourceFilesTreeView();
};

} // namespace Debugger::Internal
