#pragma once

#include <QPlainTextEdit>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Debugger::Internal {

class LogWindow;

// A pane of the debugger log. Appends keep the pane bounded: past the line
// limit only the last tenth survives.
class DebuggerPane : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DebuggerPane(LogWindow *logWindow);

    bool saveContentsToFile();
    void appendWithLimit(const QString &text);

    enum { MaximalBlockCount = 100000 };

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *m_clearContentsAction;
    QAction *m_saveContentsAction;
    QAction *m_reloadDebuggingHelpersAction;
};

} // namespace Debugger::Internal
