/*
 * Implements an output pane around a single read-only text view. append(), setFocus() and
 * outputWidget() go through view() and so create the widget if needed, while clearContents() and
 * hasFocus() leave a missing one alone. Navigation is reported as unavailable, so the two move
 * functions are empty.
 */
#include "messageoutputwindow.h"

#include "find/basetextfind.h"
#include "outputwindow.h"

#include <aggregation/aggregate.h>


namespace Core {
namespace Internal {

MessageOutputWindow::MessageOutputWindow() = default;

// Made when the pane is first shown or first gets a message, not at start-up.
OutputWindow *MessageOutputWindow::view()
{
    if (m_widget)
        return m_widget;
    m_widget = new OutputWindow(Context(Id("Core.GeneralOutputPane")));
    m_widget->setReadOnly(true);
    m_widget->keepSelectionLookWhenInactive();

    // Aggregating the two objects lets code that holds only the widget find its text search
    // support.
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(m_widget);
    aggregate->add(new BaseTextFind(m_widget));
    return m_widget;
}

MessageOutputWindow::~MessageOutputWindow()
{
    // Takes the aggregate and the find support with it.
    delete m_widget;
}

QWidget *MessageOutputWindow::outputWidget(QWidget *parent)
{
    // There is one view, so a later call moves it to the new parent. QWidget::setParent() also
    // hides it.
    view()->setParent(parent);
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
    if (m_widget)
        m_widget->clear();
}

void MessageOutputWindow::visibilityChanged(bool visible)
{
    Q_UNUSED(visible)
}

void MessageOutputWindow::setFocus()
{
    view()->setFocus();
}

bool MessageOutputWindow::hasFocus() const
{
    // Asks the view's own window, so this can be true while another window is active.
    return m_widget && m_widget->window()->focusWidget() == m_widget;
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
    view()->appendText(text);
}

} // namespace Internal
} // namespace Core
