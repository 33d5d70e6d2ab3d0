/*
 * Implements a navigation tree, a combo box that picks from a tree, and a delegate that paints a
 * second text. In the combo box, the keys and the wheel look for a target row in the popup view's
 * visible order and hand it to setCurrentIndex(), which moves the box and the view together.
 * Pending expansion has to run before any such step or width measurement, since both depend on
 * which rows are laid out. Mouse presses seen by the event filter reach hidePopup() through a
 * one-shot flag.
 */
#include "itemviews.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

namespace Utils {

//
// NavigationTreeView
//

NavigationTreeView::NavigationTreeView(QWidget *parent)
    : TreeView(parent)
{
    setFrameStyle(QFrame::NoFrame);
    // Integer arithmetic: a style indentation of 20 pixels becomes 18.
    setIndentation(indentation() * 9 / 10);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setHeaderHidden(true);
    // The hidden header still decides the column width. Sizing to contents without stretching lets
    // the column become wider than the viewport, so long names are reached by scrolling sideways.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

// A popup taking or returning the focus leaves the current item as it is.
void NavigationTreeView::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        TreeView::focusInEvent(event);
}

void NavigationTreeView::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        TreeView::focusOutEvent(event);
}

// The minimum is set before the base class lays out the rows. In a viewport 300 pixels wide,
// contents of 120 get a column of 300, while contents of 500 keep 500.
void NavigationTreeView::resizeEvent(QResizeEvent *event)
{
    header()->setMinimumSectionSize(viewport()->width());
    TreeView::resizeEvent(event);
}

//
// TreeViewComboBox
//

TreeViewComboBoxView::TreeViewComboBoxView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setItemsExpandable(true);
}

TreeViewComboBox::TreeViewComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_view(new TreeViewComboBoxView)
{
    // The view is made without a parent because setView() takes ownership of it. Mouse events
    // arrive at its viewport, so the filter goes there and not on the view.
    setView(m_view);
    m_view->viewport()->installEventFilter(this);
}

// QComboBox selects by row below its root index, so the root is moved to the item's parent for
// that one call and then back to the top, which keeps the whole tree in the popup. For row 2 below
// the first top-level item, the root is that item and the row 2. The view's current index is set
// as well because the keys and the wheel step from it. An invalid index leaves the selection
// alone.
void TreeViewComboBox::setCurrentIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    setRootModelIndex(model()->parent(index));
    QComboBox::setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
    m_view->setCurrentIndex(index);
}

void TreeViewComboBox::expandAllBeforeUse()
{
    m_expandPending = true;
}

void TreeViewComboBox::expandIfPending()
{
    if (!m_expandPending)
        return;
    // Cleared first, so one request gives one expansion and nodes the user collapses later stay
    // collapsed.
    m_expandPending = false;
    m_view->expandAll();
}

bool TreeViewComboBox::isSelectable(const QModelIndex &index) const
{
    return model()->flags(index) & Qt::ItemIsSelectable;
}

// Steps at least once, then on past rows that can't be selected. Children of collapsed nodes are
// not visited, and running out of rows gives an invalid index.
QModelIndex TreeViewComboBox::indexAbove(QModelIndex index) const
{
    do
        index = m_view->indexAbove(index);
    while (index.isValid() && !isSelectable(index));
    return index;
}

QModelIndex TreeViewComboBox::indexBelow(QModelIndex index) const
{
    do
        index = m_view->indexBelow(index);
    while (index.isValid() && !isSelectable(index));
    return index;
}

// Follows the last child downwards as long as nodes are expanded; a collapsed or childless node is
// itself the answer. An invalid index stands for the top of the tree and comes back unchanged if
// the model is empty.
QModelIndex TreeViewComboBox::lastVisibleIndex(const QModelIndex &index) const
{
    if (!index.isValid() || m_view->isExpanded(index)) {
        const int rows = model()->rowCount(index);
        if (rows > 0)
            return lastVisibleIndex(model()->index(rows - 1, 0, index));
    }
    return index;
}

void TreeViewComboBox::wheelEvent(QWheelEvent *event)
{
    expandIfPending();
    QModelIndex index = m_view->currentIndex();
    const int delta = event->angleDelta().y();
    if (delta > 0)
        index = indexAbove(index);
    else if (delta < 0)
        index = indexBelow(index);
    // Accepted even when there is no further row, so that a scroll area around the box does not
    // scroll instead.
    event->accept();
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    // The row counts within the item's parent, so the number alone does not identify an item in
    // the tree.
    emit activated(index.row());
}

void TreeViewComboBox::keyPressEvent(QKeyEvent *event)
{
    expandIfPending();
    QModelIndex target;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        target = indexAbove(m_view->currentIndex());
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        target = indexBelow(m_view->currentIndex());
        break;
    case Qt::Key_Home:
        // In an empty model this index is invalid, and the current item stays.
        target = model()->index(0, 0);
        if (target.isValid() && !isSelectable(target))
            target = indexBelow(target);
        break;
    case Qt::Key_End:
        target = lastVisibleIndex(m_view->rootIndex());
        if (target.isValid() && !isSelectable(target))
            target = indexAbove(target);
        break;
    default:
        QComboBox::keyPressEvent(event);
        return;
    }
    if (target.isValid())
        setCurrentIndex(target);
    event->accept();
}

// A press beside an item's text (on a branch arrow, below the rows) must not
// close the popup.
bool TreeViewComboBox::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        const QModelIndex index = m_view->indexAt(pos);
        // An invalid index has an empty rectangle, which contains no point, so a press below the
        // last row sets the flag too.
        if (!m_view->visualRect(index).contains(pos))
            m_skipNextHide = true;
    }
    // The press still reaches the view, which lets a branch arrow open or close its node.
    return false;
}

void TreeViewComboBox::showPopup()
{
    expandIfPending();
    const int width = window()->width();
    // QTreeView hides the public QAbstractItemView::sizeHintForColumn.
    const QAbstractItemView *view = m_view;
    m_view->setMaximumWidth(width);
    // Wide enough for the contents but never wider than the window: in an 800 pixel window, a
    // column hint of 300 gives 300 and one of 1000 gives 800.
    m_view->setMinimumWidth(qMin(qMax(m_view->minimumSizeHint().width(),
                                      view->sizeHintForColumn(0)), width));
    QComboBox::showPopup();
}

void TreeViewComboBox::hidePopup()
{
    if (m_skipNextHide) {
        m_skipNextHide = false;
        return;
    }
    QComboBox::hidePopup();
}

//
// AnnotatedItemDelegate
//

AnnotatedItemDelegate::AnnotatedItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// The style draws the complete normal item first; the annotation is then placed behind it from
// rectangles measured with the same style.
void AnnotatedItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QString annotation = index.data(m_annotationRole).toString();
    if (annotation.isEmpty())
        return;
    const int lineEnd = annotation.indexOf(QLatin1Char('\n'));
    // Only the first line is shown: "one\ntwo" becomes "one" and an ellipsis.
    if (lineEnd != -1) {
        annotation.truncate(lineEnd);
        annotation.append(QChar(0x2026));
    }

    painter->save();
    QPalette disabled(opt.palette);
    disabled.setCurrentColorGroup(QPalette::Disabled);
    painter->setPen(disabled.color(QPalette::WindowText));

    // Each delegate measures its own gap: the same layout for the usual
    // single-blank delimiter, and right for any other.
    const int gap = opt.fontMetrics.horizontalAdvance(m_delimiter) + 10;
    // Fetched only to measure the icon, which is already drawn.
    const QPixmap pixmap = opt.icon.pixmap(opt.decorationSize, QIcon::Normal, QIcon::Off);
    const QRect pixmapRect = style->itemPixmapRect(opt.rect, opt.decorationAlignment, pixmap);
    const QRect displayRect = style->itemTextRect(opt.fontMetrics, opt.rect, opt.displayAlignment,
                                                  true, index.data(Qt::DisplayRole).toString());
    QRect annotationRect = style->itemTextRect(opt.fontMetrics, opt.rect, opt.displayAlignment,
                                               true, annotation);
    // Both edges move by the same amount, so the width is kept. An icon of 16, a text of 80 and a
    // gap of 14 shift the annotation by 110 pixels.
    const int shift = pixmapRect.width() + displayRect.width() + gap;
    annotationRect.adjust(shift, 0, shift, 0);
    style->drawItemText(painter, annotationRect, Qt::AlignLeft | Qt::AlignBottom,
                        disabled, true, annotation);
    painter->restore();
}

// Has the style measure the item as if text, delimiter and annotation were one string.
QSize AnnotatedItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString annotation = index.data(m_annotationRole).toString();
    if (!annotation.isEmpty())
        opt.text += m_delimiter + annotation;
    return QApplication::style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(),
                                                   opt.widget);
}

} // namespace Utils
