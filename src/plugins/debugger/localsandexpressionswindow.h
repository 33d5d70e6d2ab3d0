#pragma once

#include <QTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QStackedWidget;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Stacks the locals (or, for a QML session, the inspector) over the return
// value and the watchers.
class LocalsAndExpressionsWindow : public QWidget
{
    Q_OBJECT

public:
    LocalsAndExpressionsWindow(QWidget *locals, QWidget *inspector,
                               QWidget *returnWidget, QWidget *watchers);

    // Engines switch this back and forth while a session starts; only the
    // last value counts, so the switch waits for the event loop.
    void setShowLocals(bool showLocals);
    // What is shown now, not what was last asked for.
    bool showsLocals() const;

private:
    void showLocals();

    QStackedWidget *m_localsAndInspector;
    QTimer m_timer;
    bool m_showLocals = true;
};

} // namespace Debugger::Internal
