#pragma once

#include <core/imode.h>

namespace Debugger::Internal {

// The Debug mode; its widget is the main window's mode widget, set by the
// plugin's extension step.
class DebugMode : public Core::IMode
{
    Q_OBJECT

public:
    DebugMode();
    ~DebugMode() override;
};

} // namespace Debugger::Internal
