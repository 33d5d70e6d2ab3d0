#include "localsandexpressionswindow.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Debugger::Internal {

enum { LocalsIndex = 0, InspectorIndex = 1 };

LocalsAndExpressionsWindow::LocalsAndExpressionsWindow(QWidget *locals, QWidget *inspector,
                                                       QWidget *returnWidget, QWidget *watchers)
    : m_localsAndInspector(new QStackedWidget)
{
    auto splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);

    m_localsAndInspector->addWidget(locals);
    m_localsAndInspector->addWidget(inspector);

    splitter->addWidget(m_localsAndInspector);
    splitter->addWidget(returnWidget);
    splitter->addWidget(watchers);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter);

    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &LocalsAndExpressionsWindow::showLocals);
}

void LocalsAndExpressionsWindow::setShowLocals(bool showLocals)
{
    m_showLocals = showLocals;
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
