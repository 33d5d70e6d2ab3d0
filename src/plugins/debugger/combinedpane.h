#pragma once

#include "debuggerpane.h"

namespace Debugger::Internal {

// Everything the log received, one channel character in front of each line.
class CombinedPane : public DebuggerPane
{
    Q_OBJECT

public:
    explicit CombinedPane(LogWindow *logWindow);

public slots:
    void gotoResult(int number);
};

} // namespace Debugger::Internal
