#pragma once

#include <QTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QStackedWidget;
QT_END_NAMESPACE

namespace Core { class MiniSplitter; }

namespace Debugger::Internal {

// Stacks the locals (or the inspector) over the return value and the
// expressions.
class LocalsAndExpressionsWindow : public QWidget
{
    Q_OBJECT

public:
    LocalsAndExpressionsWindow(QWidget *locals, QWidget *inspector,
                               QWidget *returnWidget, QWidget *watchers);

    // Only the last request within half a second counts, so a single step
    // keeps the locals on screen instead of flashing the inspector.
    void setShowLocals(bool showLocals);
    // What is shown now, not what was last asked for.
    bool showsLocals() const;

private:
    void showLocals();

    Core::MiniSplitter *m_splitter;
    QStackedWidget *m_localsAndInspector;
    QTimer m_timer;
    bool m_showLocals = false;
};

} // namespace Debugger::Internal
