/*
 * Turns keys and double clicks in the pane into signals and does none of the work itself.
 * Ctrl+Return and Ctrl+R are used up here and other keys go on to the base class, while a double
 * click reads the command number from the clicked line.
 */
#include "inputpane.h"

#include "inputhighlighter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace Debugger::Internal {

InputPane::InputPane(LogWindow *logWindow)
    : DebuggerPane(logWindow)
{
    new InputHighlighter(document());
}

void InputPane::keyPressEvent(QKeyEvent *event)
{
    // The comparison is exact: Ctrl+Shift+Return does not match and goes to the base class.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Return) {
            emit executeLineRequested();
            return;
        }
        if (event->key() == Qt::Key_R) {
            emit clearContentsRequested();
            return;
        }
    }
    DebuggerPane::keyPressEvent(event);
}

void InputPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    QString line = cursorForPosition(event->pos()).block().text();
    // Lines of the older form carry an 18-character time stamp in brackets.
    if (line.size() > 18 && line.startsWith(QLatin1Char('[')))
        line.remove(0, 18);
    // "42executeStep(...)" gives 42. A line without leading digits gives 0, which LldbEngine never
    // uses as a token, as it counts from 1.
    int digits = 0;
    while (digits < line.size() && line.at(digits).isDigit() && line.at(digits).unicode() < 128)
        ++digits;
    // Up to nine digits: a token, never an overflow.
    emit commandSelected(line.leftRef(qMin(digits, 9)).toInt());
}

void InputPane::focusInEvent(QFocusEvent *event)
{
    emit statusMessageRequested(tr("Type Ctrl-<Return> to execute a line."), -1);
    DebuggerPane::focusInEvent(event);
}

void InputPane::focusOutEvent(QFocusEvent *event)
{
    emit statusMessageRequested(QString(), -1);
    DebuggerPane::focusOutEvent(event);
}

} // namespace Debugger::Internal
