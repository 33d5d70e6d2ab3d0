#include "messageoutputwindow.h"

#include "find/basetextfind.h"
#include "outputwindow.h"

#include <aggregation/aggregate.h>

#include <QPalette>

namespace Core {
namespace Internal {

MessageOutputWindow::MessageOutputWindow()
{
    m_widget = new OutputWindow(Context(Id("Core.GeneralOutputPane")));
    m_widget->setReadOnly(true);

    // A selection, and the find highlight, look the same in an inactive view.
    QPalette p = m_widget->palette();
    p.setColor(QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    m_widget->setPalette(p);

    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(m_widget);
    aggregate->add(new BaseTextFind(m_widget));
}

MessageOutputWindow::~MessageOutputWindow()
{
    // Takes the aggregate and the find support with it.
    delete m_widget;
}

QWidget *MessageOutputWindow::outputWidget(QWidget *parent)
{
    m_widget->setParent(parent);
    return m_widget;
}

QList<QWidget *> MessageOutputWindow::toolBarWidgets() const
{
    return {};
}

QString MessageOutputWindow::displayName() const
{
    return tr("General Messages");
}

int MessageOutputWindow::priorityInStatusBar() const
{
    return -1;
}

void MessageOutputWindow::clearContents()
{
    m_widget->clear();
}

void MessageOutputWindow::visibilityChanged(bool visible)
{
    Q_UNUSED(visible)
}

void MessageOutputWindow::setFocus()
{
    m_widget->setFocus();
}

bool MessageOutputWindow::hasFocus() const
{
    return m_widget->window()->focusWidget() == m_widget;
}

bool MessageOutputWindow::canFocus() const
{
    return true;
}

bool MessageOutputWindow::canNavigate() const
{
    return false;
}

bool MessageOutputWindow::canNext() const
{
    return false;
}

bool MessageOutputWindow::canPrevious() const
{
    return false;
}

void MessageOutputWindow::goToNext()
{
}

void MessageOutputWindow::goToPrev()
{
}

void MessageOutputWindow::append(const QString &text)
{
    m_widget->appendText(text);
}

} // namespace Internal
} // namespace Core
