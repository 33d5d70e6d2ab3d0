/*
 * Draws a two-row tab bar by hand and turns mouse positions back into tabs. A paint first runs
 * updateVisibleOrder(), which settles the order of the first-row tabs and how many fit; drawing,
 * hitTest(), the overflow menu and the tooltips then share that result, so hits refer to the bar
 * as last drawn. paintEvent() and hitTest() measure separately with the same margins, so a change
 * to one must be made in the other. A new current tab or page is stored before currentIndexChanged
 * goes out, so receivers can already query it.
 */
#include "doubletabwidget.h"

#include <utils/fileutils.h>
#include <utils/imagecache.h>
#include <utils/plaintext.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QDir>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace ProjectExplorer {
namespace Internal {

namespace {

const int kFirstBarHeight = 24;
const int kSecondBarHeight = 38;
const int kMargin = 12;
const int kOverflowWidth = 24;
const int kSubTabTop = 33;
const int kSubTabBottom = 53;

// A line in the flat theme colour, or in the default style a light line
// with a dark one to its left, both fading by the given alphas.
void drawSeparator(QPainter *painter, const QPoint &top, const QPoint &bottom,
                   Utils::Theme::Color flatColor, const int (&light)[4], const int (&dark)[4])
{
    QPen pen(Qt::black, 0);
    if (Utils::isFlatThemeStyle()) {
        pen.setColor(Utils::globalThemeColor(flatColor));
        painter->setPen(pen);
        painter->drawLine(top, bottom);
        return;
    }
    const qreal stops[4] = {0, 0.4, 0.7, 1};
    QLinearGradient grad(top, bottom);
    for (int i = 0; i < 4; ++i)
        grad.setColorAt(stops[i], QColor(255, 255, 255, light[i]));
    pen.setBrush(grad);
    painter->setPen(pen);
    painter->drawLine(top, bottom);
    // Setting a colour at a stop that already exists replaces it, so the same gradient serves for
    // the dark line.
    for (int i = 0; i < 4; ++i)
        grad.setColorAt(stops[i], QColor(0, 0, 0, dark[i]));
    pen.setBrush(grad);
    painter->setPen(pen);
    painter->drawLine(top - QPoint(1, 0), bottom - QPoint(1, 0));
}

void drawFirstLevelSeparator(QPainter *painter, const QPoint &top, const QPoint &bottom)
{
    drawSeparator(painter, top, bottom, Utils::Theme::DoubleTabWidget1stSeparatorColor,
                  {20, 60, 50, 40}, {30, 70, 70, 40});
}

void drawSecondLevelSeparator(QPainter *painter, const QPoint &top, const QPoint &bottom)
{
    drawSeparator(painter, top, bottom, Utils::Theme::DoubleTabWidget2ndSeparatorColor,
                  {0, 100, 100, 0}, {0, 100, 100, 0});
}

} // namespace

QString DoubleTabWidget::Tab::displayName() const
{
    return nameIsUnique ? name : QDir::toNativeSeparators(fullName);
}

// The bar starts with no tabs and no current one. With a Fixed vertical policy and no size hint of
// its own, a layout takes its height from minimumSizeHint().
DoubleTabWidget::DoubleTabWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__DoubleTabWidget"));
    resize(600, 400);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setWindowTitle(tr("DoubleTabWidget"));
}

// The selection marker's pieces, read when first painted: the bar is made at
// start-up, long before it is shown.
static QPixmap selectionPixmap(const char *piece)
{
    return Utils::ImageCache::pixmap(QLatin1String(":/projectexplorer/images/")
                                     + QLatin1String(piece) + QLatin1String("selection.png"));
}

int DoubleTabWidget::markerHeight() const
{
    return selectionPixmap("left").height();
}

// 24 + 38 + 1 = 63 pixels high, the last row being the line drawn at y 62. The width of 0 lets the
// bar shrink freely, since tabs that do not fit go to the overflow menu.
QSize DoubleTabWidget::minimumSizeHint() const
{
    return QSize(0, kFirstBarHeight + kSecondBarHeight + 1);
}

void DoubleTabWidget::setCurrentIndex(int index)
{
    Q_ASSERT_X(index < m_tabs.size(), Q_FUNC_INFO, "index < m_tabs.size()");
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit currentIndexChanged(index, m_tabs.at(index).currentSubTab);
    update();
}

// Counts as a change when either the tab or its page differs, and emits one signal for both.
void DoubleTabWidget::setCurrentIndex(int index, int subIndex)
{
    Q_ASSERT_X(index < m_tabs.size(), Q_FUNC_INFO, "index < m_tabs.size()");
    if (index == m_currentIndex && m_tabs.at(index).currentSubTab == subIndex)
        return;
    m_currentIndex = index;
    m_tabs[index].currentSubTab = subIndex;
    emit currentIndexChanged(index, subIndex);
    update();
}

int DoubleTabWidget::currentSubIndex() const
{
    if (m_currentIndex >= 0 && m_currentIndex < m_tabs.size())
        return m_tabs.at(m_currentIndex).currentSubTab;
    return -1;
}

// An index equal to the tab count appends; one outside 0 to that count is ignored. Inserting does
// not select: the first tab added to an empty bar leaves m_currentIndex at -1.
void DoubleTabWidget::insertTab(int index, const QString &name, const QString &fullName,
                                const QStringList &subTabs)
{
    if (index < 0 || index > m_tabs.size())
        return;
    Tab tab;
    tab.name = name;
    tab.fullName = fullName;
    tab.subTabs = subTabs;
    tab.currentSubTab = subTabs.isEmpty() ? -1 : 0;
    // One match is enough: if several tabs already share the name, they lost nameIsUnique when the
    // second of them came in. Only a sole namesake can still have the flag set, and it is then the
    // first match.
    for (Tab &other : m_tabs) {
        if (other.name == name) {
            other.nameIsUnique = false;
            tab.nameIsUnique = false;
            break;
        }
    }
    m_tabs.insert(index, tab);
    // The current tab moved one place right. With tab 2 current, inserting at 1 makes it 3; the
    // signal passes on the new number although the same tab stays selected.
    if (m_currentIndex >= index) {
        ++m_currentIndex;
        emit currentIndexChanged(m_currentIndex, m_tabs.at(m_currentIndex).currentSubTab);
    }
    update();
}

void DoubleTabWidget::removeTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    const Tab tab = m_tabs.takeAt(index);
    // A duplicated name becomes unique again when exactly one holder is left. With three tabs of
    // one name, removing one leaves two, and both go on showing full paths.
    if (!tab.nameIsUnique) {
        int count = 0;
        int last = -1;
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs.at(i).name == tab.name) {
                ++count;
                last = i;
            }
        }
        if (count == 1)
            m_tabs[last].nameIsUnique = true;
    }

    // Removing a tab left of the current one shifts it down; removing the current one selects its
    // left neighbour, or the new first tab if it had none. With tab 0 of three current and
    // removed, -1 is raised to 0 and the signal still goes out, as index 0 is now another tab. An
    // emptied bar reports -1, -1.
    if (m_currentIndex >= index) {
        --m_currentIndex;
        if (m_currentIndex < 0 && !m_tabs.isEmpty())
            m_currentIndex = 0;
        if (m_currentIndex < 0)
            emit currentIndexChanged(-1, -1);
        else
            emit currentIndexChanged(m_currentIndex, m_tabs.at(m_currentIndex).currentSubTab);
    }
    update();
}

void DoubleTabWidget::setSubTabs(int index, const QStringList &subTabs)
{
    if (index >= 0 && index < m_tabs.size())
        m_tabs[index].subTabs = subTabs;
    update();
}

QStringList DoubleTabWidget::subTabs(int index) const
{
    if (index >= 0 && index < m_tabs.size())
        return m_tabs.at(index).subTabs;
    return {};
}

QString DoubleTabWidget::tabDisplayName(int index) const
{
    return m_tabs.at(index).displayName();
}

// Slots after m_lastVisibleIndex are the hidden ones. The order stems from the last paint and may
// still hold numbers past the end when tabs were removed since; those are left out.
QStringList DoubleTabWidget::overflowNames() const
{
    QStringList names;
    for (int i = m_lastVisibleIndex + 1; i < m_visibleOrder.size(); ++i) {
        const int tab = m_visibleOrder.at(i);
        if (tab < m_tabs.size())
            names.append(m_tabs.at(tab).displayName());
    }
    return names;
}

// Fills m_visibleOrder with every tab number, drawn ones first, and sets m_lastVisibleIndex to the
// last drawn slot. Widths add up as paintEvent() advances x, text plus a margin on both sides, so
// the two must stay in step.
void DoubleTabWidget::updateVisibleOrder(int width)
{
    const QFontMetrics fm(font());
    const int count = m_tabs.size();
    QVector<int> textWidth(count);
    int lastFitting = -1;      // last tab whose end lies inside the widget
    int lastBeforeArrow = -1;  // ... and leaves room for the overflow arrow
    int s = 0;
    for (int t = 0; t < count; ++t) {
        textWidth[t] = fm.horizontalAdvance(m_tabs.at(t).displayName());
        s += textWidth.at(t) + 2 * kMargin;
        if (s < width)
            lastFitting = t;
        if (s < width - kOverflowWidth)
            lastBeforeArrow = t;
    }

    m_visibleOrder.clear();
    m_lastVisibleIndex = -1;

    // The natural order will do when all tabs fit or the current one is among those that leave
    // room for the arrow. This also takes an empty bar, where lastFitting and count - 1 are both
    // -1, and a bar with no current tab, as -1 is never above lastBeforeArrow.
    if (lastFitting == count - 1 || m_currentIndex <= lastBeforeArrow) {
        for (int t = 0; t < count; ++t)
            m_visibleOrder.append(t);
        m_lastVisibleIndex = lastFitting == count - 1 ? count - 1 : lastBeforeArrow;
        return;
    }

    // The current tab does not fit: draw it right after as many leading tabs
    // as leave room for it and the arrow.
    const int current = m_currentIndex;
    // Take three tabs of 100 pixels each, the last one current, in a width of 250. Tabs 0 and 2
    // need 200, below 250 - 24 = 226, so tab 0 goes first; adding tab 1 would need 300, so tab 2
    // takes slot 1 and m_lastVisibleIndex becomes 1. Tab 1 fills the remaining slot: 0, 2, 1.
    int used = 0;
    int next = 0;
    bool placed = false;
    for (int slot = 0; slot < count; ++slot) {
        // The current tab gets its own slot, so the run through the others steps over it. When it
        // is the last tab, next can reach count here, which is why next < count is tested before
        // textWidth.at(next).
        if (next == current)
            ++next;
        if (!placed && next < count
            && used + 2 * kMargin + textWidth.at(next) + 2 * kMargin + textWidth.at(current)
                   < width - kOverflowWidth) {
            m_visibleOrder.append(next);
            used += textWidth.at(next) + 2 * kMargin;
            ++next;
        } else if (!placed) {
            // No fit is asked for here, so the current tab is drawn even in a widget too narrow
            // for it.
            m_visibleOrder.append(current);
            placed = true;
            m_lastVisibleIndex = slot;
        } else {
            m_visibleOrder.append(next);
            ++next;
        }
    }
}

void DoubleTabWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool flat = Utils::isFlatThemeStyle();
    const QFontMetrics fm(font());
    const int w = r.width();

    // First bar.
    const QRect firstBar(0, 0, w, kFirstBarHeight);
    if (flat) {
        painter.fillRect(firstBar,
                         Utils::globalThemeColor(Utils::Theme::DoubleTabWidget1stEmptyAreaBackgroundColor));
    } else {
        QRect spanRect = window()->rect();
        spanRect.moveTopLeft(window()->mapToGlobal(QPoint()) - mapToGlobal(QPoint()));
        Utils::StyleHelper::horizontalGradient(&painter, spanRect, firstBar);
        painter.setPen(Utils::StyleHelper::borderColor());
        painter.drawLine(0, kFirstBarHeight - 1, w - 1, kFirstBarHeight - 1);
        painter.setPen(QColor(255, 255, 255, 40));
        painter.drawLine(0, 0, w - 1, 0);
    }

    const int baseline = (kFirstBarHeight + fm.ascent()) / 2 - 1;

    // Second bar.
    QLinearGradient selectionGradient(0, 0, 0, kFirstBarHeight + kSecondBarHeight - 1);
    if (flat) {
        // A single stop colours the whole gradient evenly, so the flat style can share the fills
        // below with the default one.
        selectionGradient.setColorAt(
            0, Utils::globalThemeColor(Utils::Theme::DoubleTabWidget1stTabBackgroundColor));
    } else {
        selectionGradient.setColorAt(0, QColor(247, 247, 247));
        selectionGradient.setColorAt(1, QColor(205, 205, 205));
    }
    painter.fillRect(QRect(0, kFirstBarHeight, w, kSecondBarHeight), selectionGradient);
    if (!flat) {
        painter.setPen(QColor(0x505050));
        painter.drawLine(0, 62, w, 62);
        painter.setPen(Qt::white);
        painter.drawLine(0, kFirstBarHeight, w, kFirstBarHeight);
    }

    // Has to run before the first row is drawn, which reads m_visibleOrder and m_lastVisibleIndex.
    updateVisibleOrder(w);

    // First-level tabs.
    int x = 0;
    for (int slot = 0; slot <= m_lastVisibleIndex; ++slot) {
        const int t = m_visibleOrder.at(slot);
        const QString text = m_tabs.at(t).displayName();
        const int textWidth = fm.horizontalAdvance(text);
        if (t == m_currentIndex) {
            painter.setPen(Utils::StyleHelper::borderColor());
            painter.drawLine(x - 1, 0, x - 1, kFirstBarHeight - 1);
            // One pixel taller than the first row, so the fill covers the line at the top of the
            // second row and the tab runs into it without a border. Both fills use one gradient
            // starting at y 0, which makes their shades meet.
            painter.fillRect(QRect(x, 0, textWidth + 2 * kMargin, kFirstBarHeight + 1),
                             selectionGradient);
            if (!flat && t != 0) {
                painter.setPen(QColor(255, 255, 255, 170));
                painter.drawLine(x, 0, x, kFirstBarHeight);
            }
            painter.setPen(
                Utils::globalThemeColor(Utils::Theme::DoubleTabWidget1stTabActiveTextColor));
            painter.drawText(x + kMargin, baseline, text);
            x += textWidth + 2 * kMargin;
            if (!flat) {
                painter.setPen(Utils::StyleHelper::borderColor());
                painter.drawLine(x, 0, x, kFirstBarHeight - 1);
                painter.setPen(QColor(0, 0, 0, 20));
                painter.drawLine(x + 1, 0, x + 1, kFirstBarHeight - 1);
                painter.setPen(QColor(255, 255, 255, 170));
                painter.drawLine(x - 1, 0, x - 1, kFirstBarHeight);
            }
        } else {
            if (!flat && slot == 0)
                drawFirstLevelSeparator(&painter, QPoint(x, 0), QPoint(x, kFirstBarHeight - 1));
            painter.setPen(
                Utils::globalThemeColor(Utils::Theme::DoubleTabWidget1stTabInactiveTextColor));
            painter.drawText(x + kMargin + 1, baseline, text);
            x += textWidth + 2 * kMargin;
            drawFirstLevelSeparator(&painter, QPoint(x, 0), QPoint(x, kFirstBarHeight - 1));
        }
    }

    if (m_lastVisibleIndex < m_visibleOrder.size() - 1) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = QRect(x, 0, kOverflowWidth - 1, kFirstBarHeight - 1);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &painter, this);
        x += kOverflowWidth;
        drawFirstLevelSeparator(&painter, QPoint(x, 0), QPoint(x, kFirstBarHeight - 1));
    }

    // Second level.
    if (m_currentIndex < 0 || m_currentIndex >= m_tabs.size())
        return;
    const Tab &tab = m_tabs.at(m_currentIndex);
    const int marker = markerHeight();
    // Centres the marker in the second row: one 20 pixels high starts at (38 - 20) / 2 + 24 = 33.
    const int y = int((kSecondBarHeight - marker) * 0.5 + kFirstBarHeight);
    x = 0;
    for (int i = 0; i < tab.subTabs.size(); ++i) {
        const int textWidth = fm.horizontalAdvance(tab.subTabs.at(i));
        if (i == tab.currentSubTab) {
            if (flat) {
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.setBrush(
                    Utils::globalThemeColor(Utils::Theme::DoubleTabWidget2ndTabBackgroundColor));
                painter.setRenderHint(QPainter::Antialiasing);
                painter.drawRoundedRect(QRectF(x + kMargin, y, textWidth + 20, marker),
                                        5, 5, Qt::AbsoluteSize);
                painter.restore();
            } else {
                painter.drawPixmap(x + kMargin, y, selectionPixmap("left"));
                painter.drawPixmap(QRect(x + kMargin + 10, y, textWidth, marker),
                                   selectionPixmap("mid"));
                painter.drawPixmap(x + kMargin + 10 + textWidth, y, selectionPixmap("right"));
            }
            painter.setPen(
                Utils::globalThemeColor(Utils::Theme::DoubleTabWidget2ndTabActiveTextColor));
        } else {
            painter.setPen(
                Utils::globalThemeColor(Utils::Theme::DoubleTabWidget2ndTabInactiveTextColor));
        }
        painter.drawText(x + kMargin + 10, int(y + (fm.ascent() + marker) * 0.5 - 1),
                         tab.subTabs.at(i));
        // A page takes its text, 10 pixels of marker at each end and kMargin outside that. A 60
        // pixel text gets a marker from 12 to 92 and the next page starts at 104, the same steps
        // hitTest() takes.
        x += textWidth + 2 * kMargin + 20;
        drawSecondLevelSeparator(&painter, QPoint(x, y), QPoint(x, y + marker));
    }
}

// For HitTab the number is a slot in m_visibleOrder, not a tab number; for HitSubTab it is the
// page's index, and otherwise -1. Before the first paint no first-row tab can be hit, since
// m_lastVisibleIndex is still -1.
QPair<DoubleTabWidget::HitArea, int> DoubleTabWidget::hitTest(const QPoint &point) const
{
    const int x = point.x();
    const int y = point.y();
    const QFontMetrics fm(font());
    if (y < kFirstBarHeight) {
        if (x <= 0)
            return {HitNothing, -1};
        int p = 0;
        for (int slot = 0; slot <= m_lastVisibleIndex; ++slot) {
            // Tabs removed since the last paint are no longer there to hit.
            const int tab = m_visibleOrder.at(slot);
            if (tab >= m_tabs.size())
                return {HitNothing, -1};
            const int q = p + 2 * kMargin + fm.horizontalAdvance(m_tabs.at(tab).displayName());
            // Both bounds are excluded, so the pixel column on a separator belongs to neither tab.
            if (p < x && x < q)
                return {HitTab, slot};
            p = q;
        }
        if (m_lastVisibleIndex < m_visibleOrder.size() - 1 && p < x && x < p + kOverflowWidth)
            return {HitOverflow, -1};
        return {HitNothing, -1};
    }
    if (y < kFirstBarHeight + kSecondBarHeight) {
        if (y < kSubTabTop || y > kSubTabBottom)
            return {HitNothing, -1};
        if (m_currentIndex < 0 || m_currentIndex >= m_tabs.size())
            return {HitNothing, -1};
        const QStringList &subTabs = m_tabs.at(m_currentIndex).subTabs;
        int p = kMargin;
        for (int i = 0; i < subTabs.size(); ++i) {
            const int tw = fm.horizontalAdvance(subTabs.at(i));
            if (p < x && x < p + tw + 20)
                return {HitSubTab, i};
            p += tw + 2 * kMargin + 20;
        }
    }
    return {HitNothing, -1};
}

// A press that changes the selection is accepted. One on the current tab or page, on empty space,
// or one whose menu was dismissed ends in ignore(), which lets the parent widget have it.
void DoubleTabWidget::mousePressEvent(QMouseEvent *event)
{
    const QPair<HitArea, int> hit = hitTest(event->pos());
    switch (hit.first) {
    case HitTab: {
        const int tab = m_visibleOrder.at(hit.second);
        if (tab != m_currentIndex) {
            m_currentIndex = tab;
            update();
            event->accept();
            emit currentIndexChanged(tab, m_tabs.at(tab).currentSubTab);
            return;
        }
        break;
    }
    case HitOverflow: {
        QMenu menu;
        const QStringList names = overflowNames();
        for (const QString &name : names)
            menu.addAction(Utils::literalMenuText(name));
        // Noted before exec(), because a repaint while the menu is open can change
        // m_lastVisibleIndex. If slot 1 was the last one drawn, the action at position 1 stands
        // for slot 1 + 2 = 3.
        const int firstHidden = m_lastVisibleIndex + 1;
        QAction *action = menu.exec(event->globalPos());
        if (!action)
            break;
        const int slot = menu.actions().indexOf(action) + firstHidden;
        const int tab = m_visibleOrder.value(slot, -1);
        // The menu ran its own event loop: the tab may be gone by now.
        if (tab >= 0 && tab < m_tabs.size() && tab != m_currentIndex) {
            m_currentIndex = tab;
            update();
            event->accept();
            emit currentIndexChanged(tab, m_tabs.at(tab).currentSubTab);
            return;
        }
        break;
    }
    case HitSubTab:
        if (hit.second != m_tabs.at(m_currentIndex).currentSubTab) {
            m_tabs[m_currentIndex].currentSubTab = hit.second;
            update();
            event->accept();
            emit currentIndexChanged(m_currentIndex, hit.second);
            return;
        }
        break;
    case HitNothing:
        break;
    }
    event->ignore();
}

bool DoubleTabWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto helpEvent = static_cast<QHelpEvent *>(event);
        const QPair<HitArea, int> hit = hitTest(helpEvent->pos());
        QString text;
        if (hit.first == HitTab) {
            const Tab &tab = m_tabs.at(m_visibleOrder.at(hit.second));
            // A tab with a duplicated name already shows its full path in the bar, so only a
            // unique one needs the tooltip to give it.
            if (tab.nameIsUnique)
                text = Utils::FileName::fromString(tab.fullName).toUserOutput();
        }
        QToolTip::showText(helpEvent->globalPos(), Utils::plainTextToolTip(text), this);
    }
    return QWidget::event(event);
}

} // namespace Internal
} // namespace ProjectExplorer
