#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Debugger::Internal {

class DebuggerEngine;

// Where a value tool tip was asked for.
class DebuggerToolTipContext
{
public:
    QString fileName;
    int line = 0;
    QString function;
    QByteArray iname;
    QString expression;
    bool isCppEditor = true;
};

using DebuggerToolTipContexts = QList<DebuggerToolTipContext>;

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

    // What the engines call: the session ended, the locals were updated, the
    // program moved on.
    static void deregisterEngine(DebuggerEngine *engine);
    static void updateEngine(DebuggerEngine *engine);
    static void resetLocation();
    // The editor tool tips that wait for a value of the engine's frame.
    static DebuggerToolTipContexts waitingToolTips(DebuggerEngine *engine);

private:
    bool m_debugModeActive = false;
};

} // namespace Debugger::Internal
