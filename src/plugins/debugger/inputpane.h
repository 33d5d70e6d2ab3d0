#pragma once

#include "debuggerpane.h"

namespace Debugger::Internal {

// The commands that went to the debugger; a line can be run again with
// Ctrl+Return, and a double click finds the command's reply.
class InputPane : public DebuggerPane
{
    Q_OBJECT

public:
    explicit InputPane(LogWindow *logWindow);

signals:
    void executeLineRequested();
    void clearContentsRequested();
    void statusMessageRequested(const QString &message, int timeout);
    void commandSelected(int number);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace Debugger::Internal
