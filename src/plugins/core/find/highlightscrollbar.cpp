/*
 * Draws coloured marks over a scroll bar through a separate overlay widget. Changing marks or
 * priorities on the bar makes the overlay's cache stale and queues one paint; that paint resolves
 * the cache to one category per position, turns the positions into merged rectangles and fills
 * them. While the bar is hidden, the overlay can move to the scrolled widget and follow its size
 * through an event filter, until showing the bar takes it back. The overlay may be destroyed with
 * whichever parent it has, so the bar holds it in a QPointer and tests it before use.
 */
#include "highlightscrollbar.h"

#include <QHash>
#include <QMap>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

namespace Core {

static const int kMarkMargin = 3;
static const int kMaxMarkHeight = 4;

// Paints the marks of a highlight scroll bar. It lies over the bar, or at the
// right edge of the scrolled widget while the bar itself is hidden.
class HighlightScrollBarOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit HighlightScrollBarOverlay(HighlightScrollBar *scrollBar);

    void followScrollBar();
    void requestRepaint();

    float m_visibleSpan = 0;
    float m_offset = 0;
    QHash<Id, QSet<int>> m_highlights;
    QHash<Id, Utils::Theme::Color> m_colors;
    QHash<Id, int> m_priorities;
    // Means both that a paint is queued and that m_cache no longer matches m_highlights and
    // m_priorities.
    bool m_cacheUpdateScheduled = false;
    // Position to winning category. markRects needs QMap's ascending key order to compare each
    // mark with the one before.
    QMap<int, Id> m_cache;
    HighlightScrollBar *m_scrollBar;

protected:
    void paintEvent(QPaintEvent *paintEvent) override;

private:
    void rebuildMarkCache();
    QHash<Id, QVector<QRect>> markRects(const QRect &groove, int total);
};

HighlightScrollBarOverlay::HighlightScrollBarOverlay(HighlightScrollBar *scrollBar)
    : QWidget(scrollBar)
    , m_scrollBar(scrollBar)
{
    // The bar underneath must still get the clicks and drags.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(scrollBar->size());
}

void HighlightScrollBarOverlay::followScrollBar()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // The bar's own origin: pos() is in its parent's coordinates, not its own.
    move(parent->mapFromGlobal(m_scrollBar->mapToGlobal(QPoint(0, 0))));
}

// Coalesces every change made in one pass of the event loop into one rebuild
// and one paint.
void HighlightScrollBarOverlay::requestRepaint()
{
    if (m_cacheUpdateScheduled)
        return;
    m_cacheUpdateScheduled = true;
    QTimer::singleShot(0, this, QOverload<>::of(&QWidget::update));
}

void HighlightScrollBarOverlay::rebuildMarkCache()
{
    if (!m_cacheUpdateScheduled)
        return;
    m_cache.clear();
    for (auto it = m_highlights.cbegin(), end = m_highlights.cend(); it != end; ++it) {
        const Id category = it.key();
        // A category without a priority counts as 0. If position 10 is in categories of priority 1
        // and 2, the second gets it whichever comes first; on a tie the one reached first stays.
        const int priority = m_priorities[category];
        for (const int position : it.value()) {
            auto cached = m_cache.find(position);
            if (cached == m_cache.end())
                m_cache.insert(position, category);
            else if (m_priorities[cached.value()] < priority)
                cached.value() = category;
        }
    }
    m_cacheUpdateScheduled = false;
}

void HighlightScrollBarOverlay::paintEvent(QPaintEvent *paintEvent)
{
    QWidget::paintEvent(paintEvent);
    rebuildMarkCache();
    if (m_cache.isEmpty())
        return;

    const QRect groove = m_scrollBar->grooveRect();
    // The length of the whole content: a maximum of 80 with a page step of 20 gives 100.
    const int scrollRange = m_scrollBar->maximum() + m_scrollBar->pageStep();
    const int total = int(qMax(m_visibleSpan, float(scrollRange)));
    // Nothing to map positions onto; the division needs at least one unit.
    if (total < 1)
        return;

    const QHash<Id, QVector<QRect>> marks = markRects(groove, total);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto it = marks.cbegin(), end = marks.cend(); it != end; ++it) {
        const QColor color = Utils::globalThemeColor(m_colors[it.key()]);
        for (const QRect &rect : it.value())
            painter.fillRect(rect, color);
    }
}

// One rectangle per run of adjacent positions of a category; where marks of
// two categories overlap, the higher priority keeps the shared pixels.
QHash<Id, QVector<QRect>> HighlightScrollBarOverlay::markRects(const QRect &groove, int total)
{
    const int markWidth = groove.width() - 2 * kMarkMargin + 1;
    // Whole pixels per position. A groove 160 high with a total of 20 gives 8, a mark height of 4
    // and a margin of 2, so with no offset position 5 starts 40 + 2 pixels below the groove's top.
    // With more positions than pixels this is 0 and marks are one pixel high.
    const int perUnit = groove.height() / total;
    const int markHeight = qMin(perUnit + 1, kMaxMarkHeight);
    const int offset = int(float(perUnit) * m_offset);
    const int margin = (perUnit - markHeight) / 2;

    QHash<Id, QVector<QRect>> marks;
    Id previousCategory;
    int previousIndex = -1;
    int previousBottom = -1;
    for (auto it = m_cache.cbegin(), end = m_cache.cend(); it != end; ++it) {
        const Id category = it.value();
        int top = int(float(it.key()) / float(total) * float(groove.height())
                      + float(groove.top() + offset + margin));
        const int bottom = top + markHeight;

        // QRect's bottom is inclusive, so the + 1 also joins marks that merely touch. With 2
        // pixels per position, marks are 3 high: one at 16 to 18 and the next at 18 to 20 become a
        // single rectangle from 16 to 20.
        if (previousIndex >= 0 && category == previousCategory && previousBottom + 1 >= top) {
            marks[previousCategory][previousIndex].setBottom(bottom - 1);
        } else {
            if (previousIndex >= 0 && previousBottom >= top) {
                QVector<QRect> &previousMarks = marks[previousCategory];
                // For the same two marks in different categories, a higher previous priority
                // leaves 19 to 20 for the new one; otherwise the previous is cut to 16 to 17.
                // Equal priorities favour the later position.
                if (m_priorities[previousCategory] > m_priorities[category]) {
                    top = previousBottom + 1;
                    if (top >= bottom)
                        continue;
                } else {
                    previousMarks[previousIndex].setBottom(top - 1);
                    // A mark cut to no height is dropped instead of staying as an empty rectangle.
                    if (previousMarks[previousIndex].height() == 0)
                        previousMarks.removeAt(previousIndex);
                }
            }
            QVector<QRect> &categoryMarks = marks[category];
            categoryMarks.append(QRect(groove.left() + kMarkMargin, top, markWidth, bottom - top));
            previousCategory = category;
            previousIndex = categoryMarks.size() - 1;
        }
        previousBottom = marks[previousCategory][previousIndex].bottom();
    }
    return marks;
}

HighlightScrollBar::HighlightScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
    , m_widget(parent)
    , m_overlay(new HighlightScrollBarOverlay(this))
{
    // Bars shown only while scrolling show themselves once at start.
    emit valueChanged(0);
}

HighlightScrollBar::~HighlightScrollBar()
{
    // While lent to the scrolled widget, the overlay isn't a child of the bar, so Qt wouldn't
    // delete it with the bar.
    if (m_overlay && m_overlay->parent() != this)
        delete m_overlay;
}

// Span, offset and colour don't enter the cache, so their setters only store the value for the
// next paint.
void HighlightScrollBar::setVisibleSpan(float visibleSpan)
{
    if (m_overlay)
        m_overlay->m_visibleSpan = visibleSpan;
}

void HighlightScrollBar::setSpanOffset(float spanOffset)
{
    if (m_overlay)
        m_overlay->m_offset = spanOffset;
}

void HighlightScrollBar::setCategoryColor(Id category, Utils::Theme::Color color)
{
    if (m_overlay)
        m_overlay->m_colors[category] = color;
}

void HighlightScrollBar::setCategoryPriority(Id category, int priority)
{
    if (!m_overlay)
        return;
    m_overlay->m_priorities[category] = priority;
    m_overlay->requestRepaint();
}

void HighlightScrollBar::addMark(Id category, int position)
{
    if (!m_overlay)
        return;
    m_overlay->m_highlights[category].insert(position);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::addMarks(Id category, const QSet<int> &positions)
{
    if (!m_overlay)
        return;
    m_overlay->m_highlights[category].unite(positions);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::removeMarks(Id category)
{
    if (!m_overlay)
        return;
    m_overlay->m_highlights.remove(category);
    m_overlay->requestRepaint();
}

void HighlightScrollBar::clearMarks()
{
    if (!m_overlay)
        return;
    m_overlay->m_highlights.clear();
    m_overlay->requestRepaint();
}

QRect HighlightScrollBar::grooveRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                   QStyle::SC_ScrollBarGroove, this);
}

// Acts only while the overlay is lent out: with a widget 300 wide and a bar extent of 15, it is
// placed at x 285. Returning false lets the widget handle its own event.
bool HighlightScrollBar::eventFilter(QObject *object, QEvent *event)
{
    if (!m_overlay || object != m_widget || m_overlay->parent() != m_widget)
        return QScrollBar::eventFilter(object, event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        m_overlay->move(m_widget->width() - extent, 0);
        m_overlay->resize(extent, m_widget->height());
    }
    return false;
}

void HighlightScrollBar::moveEvent(QMoveEvent *event)
{
    QScrollBar::moveEvent(event);
    if (m_overlay)
        m_overlay->followScrollBar();
}

void HighlightScrollBar::resizeEvent(QResizeEvent *event)
{
    QScrollBar::resizeEvent(event);
    if (m_overlay)
        m_overlay->resize(size());
}

void HighlightScrollBar::showEvent(QShowEvent *event)
{
    QScrollBar::showEvent(event);
    if (!m_overlay)
        return;
    if (m_widget)
        m_widget->removeEventFilter(this);
    // setParent hides a widget, so show() must follow, and followScrollBar relies on the new
    // parent.
    m_overlay->setParent(this);
    m_overlay->followScrollBar();
    m_overlay->show();
}

void HighlightScrollBar::hideEvent(QHideEvent *event)
{
    QScrollBar::hideEvent(event);
    // A bar still directly inside its original parent keeps the overlay, which then disappears
    // along with it.
    if (!m_overlay || !m_widget || parentWidget() == m_widget)
        return;
    m_widget->installEventFilter(this);
    m_overlay->setParent(m_widget);
    m_overlay->followScrollBar();
    m_overlay->show();
}

void HighlightScrollBar::changeEvent(QEvent *event)
{
    // Re-applying the style keeps the bar's look after it moved into the
    // scroll area's container.
    if (event->type() == QEvent::ParentChange)
        setStyle(style());
}

} // namespace Core

#include "highlightscrollbar.moc"
