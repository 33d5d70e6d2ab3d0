/*
 * Arranges the debugger's value views in a vertical splitter and switches its top part between
 * locals and inspector, with a timer delaying each switch.
 */
#include "localsandexpressionswindow.h"

#include <core/minisplitter.h>

#include <QStackedWidget>
#include <QVBoxLayout>

namespace Debugger::Internal {

// These must match the order in which the constructor adds the pages to the stack.
enum { LocalsIndex = 0, InspectorIndex = 1 };

LocalsAndExpressionsWindow::LocalsAndExpressionsWindow(QWidget *locals, QWidget *inspector,
                                                       QWidget *returnWidget, QWidget *watchers)
    : m_splitter(new Core::MiniSplitter(Qt::Vertical))
    , m_localsAndInspector(new QStackedWidget)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);

    m_localsAndInspector->addWidget(locals);
    m_localsAndInspector->addWidget(inspector);
    // Agrees with m_showLocals, which starts out false.
    m_localsAndInspector->setCurrentWidget(inspector);

    m_splitter->addWidget(m_localsAndInspector);
    m_splitter->addWidget(returnWidget);
    m_splitter->addWidget(watchers);
    // Of spare height, the top part gets three shares and the expressions one; the return value
    // keeps the default factor of 0.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(2, 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &LocalsAndExpressionsWindow::showLocals);
}

void LocalsAndExpressionsWindow::setShowLocals(bool showLocals)
{
    m_showLocals = showLocals;
    // Restarts a running timer, so the half second counts from the latest request.
    m_timer.start();
}

bool LocalsAndExpressionsWindow::showsLocals() const
{
    return m_localsAndInspector->currentIndex() == LocalsIndex;
}

void LocalsAndExpressionsWindow::showLocals()
{
    m_localsAndInspector->setCurrentIndex(m_showLocals ? LocalsIndex : InspectorIndex);
}

} // namespace Debugger::Internal
