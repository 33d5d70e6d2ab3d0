#pragma once

#include <QObject>

namespace Debugger::Internal {

// Keeps the debugger's value tool tips: hides the pinned ones outside the
// Debug mode and carries them over in the session. No tool tip is pinned
// yet, so the session and close operations have nothing to act on.
class DebuggerToolTipManager : public QObject
{
    Q_OBJECT

public:
    DebuggerToolTipManager();

    void closeEveryToolTip();
    void noteDebugModeEntered();
    void noteDebugModeLeft();

    void readFromSession();
    void writeToSession();

    bool isDebugModeActive() const { return m_debugModeActive; }

private:
    bool m_debugModeActive = false;
};

} // namespace Debugger::Internal
