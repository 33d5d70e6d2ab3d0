/*
 * Stacks task widgets in a column and keeps the column's bottom right corner on the top right
 * corner of an anchor widget. Resizes of the view, its parent or the anchor all lead to
 * reposition(), the parent and anchor being watched through event filters. The hover state is
 * tracked here and announced by signal. A small arrow button is painted here as well.
 */
#include "progressview.h"

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {
namespace Internal {

ProgressView::ProgressView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
{
    setLayout(m_layout);
    m_layout->setContentsMargins(0, 0, 0, 1);
    m_layout->setSpacing(0);
    // The view takes the size its layout asks for, so adding or removing a task widget resizes it,
    // and the resize event then moves it back onto the anchor.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle(tr("Processes"));
}

ProgressView::~ProgressView() = default;

void ProgressView::addTaskWidget(QWidget *widget)
{
    // Index 0 puts the newest task at the top.
    m_layout->insertWidget(0, widget);
}

void ProgressView::removeTaskWidget(QWidget *widget)
{
    // Only the layout lets go of the widget; it stays a child of the view and is not deleted.
    m_layout->removeWidget(widget);
}

bool ProgressView::isHovered() const
{
    return m_hovered;
}

void ProgressView::setAnchorWidget(QWidget *widget)
{
    if (m_anchorWidget)
        m_anchorWidget->removeEventFilter(this);
    m_anchorWidget = widget;
    if (m_anchorWidget)
        m_anchorWidget->installEventFilter(this);
    reposition();
}

bool ProgressView::event(QEvent *event)
{
    switch (event->type()) {
    // At this point parentWidget() is still the old parent, the last chance to take the filter off
    // it; ParentChange already sees the new one.
    case QEvent::ParentAboutToChange:
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        break;
    case QEvent::Resize:
        reposition();
        break;
    case QEvent::Enter:
        // Stored before the signal, so a slot that calls isHovered() gets the new state.
        m_hovered = true;
        emit hoveredChanged(m_hovered);
        break;
    case QEvent::Leave:
        m_hovered = false;
        emit hoveredChanged(m_hovered);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool ProgressView::eventFilter(QObject *obj, QEvent *event)
{
    if ((obj == parentWidget() || obj == m_anchorWidget) && event->type() == QEvent::Resize)
        reposition();
    // The filter only observes, so the watched widgets still receive their events.
    return false;
}

void ProgressView::reposition()
{
    if (!parentWidget() || !m_anchorWidget)
        return;
    // mapTo() needs the view's parent to be an ancestor of the anchor. For a 200x100 view,
    // rect().bottomRight() is (199, 99); with the anchor corner at (799, 580) the view moves to
    // (600, 481), and its last pixel falls on the corner.
    const QPoint topRightAnchor = m_anchorWidget->mapTo(parentWidget(), m_anchorWidget->rect().topRight());
    move(topRightAnchor - rect().bottomRight());
}

ToggleButton::ToggleButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (isFlatThemeStyle()) {
        QPalette p = palette();
        p.setBrush(QPalette::Base, globalThemeColor(Theme::ToggleButtonBackgroundColor));
        setPalette(p);
    }
}

QSize ToggleButton::sizeHint() const
{
    return QSize(13, 12);
}

void ToggleButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter p(this);
    QStyleOption arrowOpt;
    arrowOpt.initFrom(this);
    // At the hinted size of 13x12 this leaves a 10x10 area starting at x = 2.
    arrowOpt.rect.adjust(2, 0, -1, -2);
    StyleHelper::drawArrow(QStyle::PE_IndicatorArrowUp, &p, &arrowOpt);
}

} // namespace Internal
} // namespace Core
