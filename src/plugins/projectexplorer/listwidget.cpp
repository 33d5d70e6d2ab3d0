/*
 * Gives the kit and target selector its columns and the order of their names. A column stores two
 * numbers for MiniProjectTargetSelector: the entry count, which sets the popup's height, and the
 * preferred width. Changing either one asks the parent for a new layout.
 */
#include "listwidget.h"

#include "targetselectordelegate.h"

#include <QKeyEvent>
#include <QStyle>

namespace ProjectExplorer {

int compareDisplayNames(const QString &a, const QString &b)
{
    // "ABC" and "abc" are equal in the first comparison; the second puts "ABC" first, since 'A'
    // (65) is below 'a' (97). Without it such names would have no fixed order.
    const int result = a.compare(b, Qt::CaseInsensitive);
    return result != 0 ? result : a.compare(b, Qt::CaseSensitive);
}

namespace Internal {

ListWidget::ListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlternatingRowColors(false);
    setFocusPolicy(Qt::WheelFocus);
    setItemDelegate(new TargetSelectorDelegate(this));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QLatin1String("QListWidget { background: #464646; border-style: none; }"));
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void ListWidget::setLargestCount(int count)
{
    m_largestCount = count;
    updateGeometry();
}

void ListWidget::setPreferredWidth(int width)
{
    m_preferredWidth = width;
    updateGeometry();
}

int ListWidget::entryPadding() const
{
    return 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this)
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 10;
}

int ListWidget::entryWidth(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text) + entryPadding();
}

void ListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left)
        focusNextPrevChild(false);
    else if (event->key() == Qt::Key_Right)
        focusNextPrevChild(true);
    else
        QListWidget::keyPressEvent(event);
}

void ListWidget::keyReleaseEvent(QKeyEvent *event)
{
    // Swallowed to match keyPressEvent(), which used the press to move the focus.
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)
        QListWidget::keyReleaseEvent(event);
}

} // namespace Internal
} // namespace ProjectExplorer
