/*
 * Paints a scrollable row of kit tabs and turns mouse input into a choice of tab and of Build or
 * Run within it. The press, move and tool tip handlers start from hitTest, which repeats the
 * geometry that paintEvent draws, so the two must change together. Both count from m_startIndex,
 * the first tab shown, which paintEvent brings back into range before drawing. A new choice is
 * reported through currentChanged, while hovering moves a single button that opens the menu.
 */
#include "targetselector.h"

#include <utils/orbassert.h>
#include <utils/stylehelper.h>

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace ProjectExplorer {
namespace Internal {

static const int TARGET_HEIGHT = 43;
static const int NAVBUTTON_WIDTH = 27;
// Left and right of the tab row: the scroll buttons and their borders.
static const int OUTSIDE_WIDTH = 59;

// One width for all selectors, so that the kit tabs line up across projects.
static int s_targetWidth = -1;

QPixmapButton::QPixmapButton(QWidget *parent, const QPixmap &first, const QPixmap &second)
    : QPushButton(parent), m_firstPixmap(first), m_secondPixmap(second)
{
    // The size comes from the first pixmap alone and painting does not scale, so both pixmaps need
    // the same size.
    setFixedSize(m_firstPixmap.size());
}

void QPixmapButton::setShowFirst(bool showFirst)
{
    m_showFirst = showFirst;
    update();
}

void QPixmapButton::paintEvent(QPaintEvent *)
{
    // The base class is not called, so the usual frame, text and menu arrow of a push button do
    // not appear.
    QPainter p(this);
    p.drawPixmap(0, 0, m_showFirst ? m_firstPixmap : m_secondPixmap);
}

TargetSelector::TargetSelector(QWidget *parent)
    : QWidget(parent),
      m_unselected(QLatin1String(":/projectexplorer/images/targetunselected.png")),
      m_runselected(QLatin1String(":/projectexplorer/images/targetrunselected.png")),
      m_buildselected(QLatin1String(":/projectexplorer/images/targetbuildselected.png")),
      m_targetRightButton(QLatin1String(":/projectexplorer/images/targetrightbutton.png")),
      m_targetLeftButton(QLatin1String(":/projectexplorer/images/targetleftbutton.png")),
      m_targetChangePixmap(QLatin1String(":/projectexplorer/images/targetchangebutton.png")),
      m_targetChangePixmap2(QLatin1String(":/projectexplorer/images/targetchangebutton2.png"))
{
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    setFont(f);
    // Without tracking, move events arrive only while a mouse button is held down, and plain
    // hovering would not bring up the change button.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_changeButton = new QPixmapButton(this, m_targetChangePixmap2, m_targetChangePixmap);
    m_changeButton->hide();
    connect(m_changeButton, &QAbstractButton::pressed, this, &TargetSelector::changeButtonPressed);
}

void TargetSelector::changeButtonPressed()
{
    // One button and one menu serve the whole row, so the hovered index tells the receiver which
    // tab the menu is about.
    emit menuShown(m_hoveredTargetIndex);
}

void TargetSelector::menuAboutToShow()
{
    m_menuOpen = true;
    updateButtons();
}

void TargetSelector::menuAboutToHide()
{
    // Cleared first, because updateButtons does nothing while the flag is set. If the mouse left
    // the row in the meantime, the hovered index is -1 and the button is hidden now.
    m_menuOpen = false;
    updateButtons();
}

void TargetSelector::setTargetMenu(QMenu *menu)
{
    // The selector keeps a plain pointer and setMenu takes no ownership, so the previous menu must
    // still exist here. Passing null detaches it without connecting another.
    if (m_targetMenu)
        disconnect(m_targetMenu, nullptr, this, nullptr);
    m_targetMenu = menu;
    m_changeButton->setMenu(menu);
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, &TargetSelector::menuAboutToShow);
    connect(menu, &QMenu::aboutToHide, this, &TargetSelector::menuAboutToHide);
}

void TargetSelector::insertTarget(int index, int subIndex, const QString &name)
{
    // An index equal to the count is allowed and appends the tab.
    ORB_ASSERT(index >= 0 && index <= m_targets.count(), return);

    Target target;
    target.name = name;
    target.currentSubIndex = subIndex;
    m_targets.insert(index, target);

    // The new tab must already be in the list, since setCurrentIndex checks against the count.
    // With current index 1, an insertion at 0 moves it to 2; currentChanged is emitted although
    // the same tab stays current.
    if (m_currentTargetIndex >= index)
        setCurrentIndex(m_currentTargetIndex + 1);
    m_targetWidthNeedsUpdate = true;
    updateGeometry();
    update();
}

void TargetSelector::renameTarget(int index, const QString &name)
{
    ORB_ASSERT(index >= 0 && index < m_targets.count(), return);
    m_targets[index].name = name;
    m_targetWidthNeedsUpdate = true;
    updateGeometry();
    update();
}

void TargetSelector::removeTarget(int index)
{
    ORB_ASSERT(index >= 0 && index < m_targets.count(), return);

    m_targets.removeAt(index);
    // The entry is already gone, so the lowered index names the same tab as before: with current
    // index 2, removing tab 0 gives 1.
    if (m_currentTargetIndex > index) {
        --m_currentTargetIndex;
        // Emitted directly: setCurrentIndex would ignore the unchanged index.
        emit currentChanged(m_currentTargetIndex, m_targets.at(m_currentTargetIndex).currentSubIndex);
    }
    m_targetWidthNeedsUpdate = true;
    updateGeometry();
    update();
}

void TargetSelector::setCurrentIndex(int index)
{
    if (index < -1 || index >= m_targets.count() || index == m_currentTargetIndex)
        return;
    // -1 stands for no current tab and is accepted only when the list is empty.
    if (index == -1 && !m_targets.isEmpty())
        return;

    m_currentTargetIndex = index;
    // A hidden widget may not have its final width yet; showEvent does the scrolling once it is
    // shown.
    if (isVisible())
        ensureCurrentIndexVisible();
    update();
    emit currentChanged(m_currentTargetIndex,
                        m_currentTargetIndex >= 0 ? m_targets.at(m_currentTargetIndex).currentSubIndex
                                                  : -1);
}

void TargetSelector::setCurrentSubIndex(int subindex)
{
    // Each tab keeps its own sub index, and this changes that of the current tab only.
    if (subindex < 0 || subindex >= 2 || m_currentTargetIndex < 0
            || m_currentTargetIndex >= m_targets.count()
            || m_targets.at(m_currentTargetIndex).currentSubIndex == subindex) {
        return;
    }
    m_targets[m_currentTargetIndex].currentSubIndex = subindex;
    update();
    emit currentChanged(m_currentTargetIndex, subindex);
}

int TargetSelector::currentSubIndex() const
{
    if (m_currentTargetIndex < 0 || m_currentTargetIndex >= m_targets.count())
        return -1;
    return m_targets.at(m_currentTargetIndex).currentSubIndex;
}

QSize TargetSelector::sizeHint() const
{
    return QSize((targetWidth() + 1) * m_targets.size() + OUTSIDE_WIDTH, TARGET_HEIGHT + 1);
}

int TargetSelector::targetWidth() const
{
    // The width is shared but the flag belongs to each selector, so a selector measures its own
    // names on first use even if another has already set the width.
    if (s_targetWidth < 0 || m_targetWidthNeedsUpdate) {
        m_targetWidthNeedsUpdate = false;
        const QFontMetrics fm(font());
        s_targetWidth = 149;
        for (const Target &target : m_targets)
            s_targetWidth = qMax(s_targetWidth, fm.horizontalAdvance(target.name) + 8);
        // The cap holds for names, which paintEvent elides, but the button labels are applied
        // after it and may exceed it. A 400 pixel name gives 408, cut to 299; labels 140 pixels
        // wide then raise that to 311.
        s_targetWidth = qMin(s_targetWidth, 299);
        const int buttonWidth = qMax(fm.horizontalAdvance(runButtonString()), fm.horizontalAdvance(buildButtonString()));
        s_targetWidth = qMax(s_targetWidth, buttonWidth * 2 + 31);
    }
    return s_targetWidth;
}

int TargetSelector::maxVisibleTargets() const
{
    // A tab takes one pixel more than its width, for the separator line. At width 500 with tabs of
    // 149 this is 441 / 150, so 2.
    return (width() - OUTSIDE_WIDTH) / (targetWidth() + 1);
}

int TargetSelector::visibleTargets() const
{
    // At least one, so that a very narrow widget still shows and scrolls a tab.
    return qMax(1, maxVisibleTargets());
}

void TargetSelector::ensureCurrentIndexVisible()
{
    // Scrolls by the least amount needed. With 2 visible tabs and m_startIndex 0, current index 3
    // moves the start to 2, which makes it the last tab shown. Without a current tab the start
    // becomes -1 until paintEvent raises it to 0.
    if (m_currentTargetIndex < m_startIndex)
        m_startIndex = m_currentTargetIndex;
    const int n = visibleTargets();
    if (m_currentTargetIndex >= m_startIndex + n)
        m_startIndex = m_currentTargetIndex - n + 1;
}

TargetSelector::HitTest TargetSelector::hitTest(int x, int y) const
{
    HitTest result;
    if (m_startIndex > 0 && x >= 0 && x <= NAVBUTTON_WIDTH + 1) {
        result.button = 0;
        return result;
    }

    const int n = visibleTargets();
    const int tabWidth = targetWidth();
    const int right = NAVBUTTON_WIDTH + 2 + n * (tabWidth + 1);
    if (x > right) {
        if (m_targets.count() > n && x <= right + NAVBUTTON_WIDTH + 1)
            result.button = 1;
        return result;
    }

    // Steps tab by tab until tx, the left edge of the next tab, reaches x, then goes back one.
    // With tabs of 149 and no scrolling, x = 100 takes tx from 30 to 180 and gives tab 0.
    int index = m_startIndex;
    int tx = NAVBUTTON_WIDTH + 3;
    while (index < m_targets.count() && tx < x) {
        ++index;
        tx += tabWidth + 1;
    }
    --index;
    if (index < 0 || index >= m_targets.count())
        return result;

    result.target = index;
    // The lower part of a tab holds the sub-buttons; above it subTarget stays -1. In the example
    // above, 100 + 149 - 180 - 1 = 68 is not over 74, so it is Build, while x = 110 gives 78 and
    // Run.
    if (y >= 26)
        result.subTarget = x + tabWidth - tx - 1 > tabWidth / 2 ? 1 : 0;
    return result;
}

void TargetSelector::mousePressEvent(QMouseEvent *event)
{
    const HitTest hit = hitTest(event->x(), event->y());
    // No lower bound check is needed, as hitTest reports the left button only when m_startIndex is
    // above 0.
    if (hit.button == 0) {
        event->accept();
        --m_startIndex;
        update();
        return;
    }
    if (hit.button == 1) {
        event->accept();
        ++m_startIndex;
        update();
        return;
    }
    if (hit.target == -1) {
        event->ignore();
        return;
    }

    event->accept();
    bool changed = false;
    // Set directly and not through setCurrentIndex, so that a click changing both tab and
    // sub-button emits one signal. A click on the name keeps the sub index the tab had.
    if (hit.target != m_currentTargetIndex) {
        m_currentTargetIndex = hit.target;
        changed = true;
    }
    Target &target = m_targets[m_currentTargetIndex];
    if (hit.subTarget != -1 && hit.subTarget != target.currentSubIndex) {
        target.currentSubIndex = hit.subTarget;
        changed = true;
    }
    if (changed) {
        update();
        emit currentChanged(m_currentTargetIndex, target.currentSubIndex);
    }
}

void TargetSelector::mouseMoveEvent(QMouseEvent *event)
{
    const HitTest hit = hitTest(event->x(), event->y());
    if (hit.target == m_hoveredTargetIndex)
        return;
    m_hoveredTargetIndex = hit.target;
    if (hit.target != -1)
        event->accept();
    updateButtons();
    update();
}

void TargetSelector::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hoveredTargetIndex = -1;
    updateButtons();
    update();
}

void TargetSelector::updateButtons()
{
    // The button stays where it is while its menu is open, even if the mouse moves to another tab
    // or leaves the row.
    if (m_menuOpen)
        return;
    if (m_hoveredTargetIndex == -1) {
        m_changeButton->hide();
        return;
    }
    const int tabWidth = targetWidth();
    // Lines the button up with the right edge of the hovered tab. The offset uses one change
    // pixmap and the button is sized by the other, so their widths must agree.
    m_changeButton->move(NAVBUTTON_WIDTH + 2 + (m_hoveredTargetIndex - m_startIndex) * (tabWidth + 1)
                         + tabWidth - m_targetChangePixmap.width(), 3);
    m_changeButton->setVisible(true);
    m_changeButton->setShowFirst(m_hoveredTargetIndex == m_currentTargetIndex);
}

bool TargetSelector::event(QEvent *e)
{
    // Other events must reach the base class, which dispatches them to the mouse, paint and resize
    // handlers here.
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto helpEvent = static_cast<QHelpEvent *>(e);
    const HitTest hit = hitTest(helpEvent->x(), helpEvent->y());
    // Tool tips are requested for the name area only, not over the sub-buttons.
    if (hit.target == -1 || hit.subTarget != -1)
        return QWidget::event(e);
    emit toolTipRequested(helpEvent->globalPos(), hit.target);
    e->accept();
    return true;
}

void TargetSelector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureCurrentIndexVisible();
}

void TargetSelector::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureCurrentIndexVisible();
}

void TargetSelector::paintEvent(QPaintEvent *)
{
    // Scrolling, removing tabs or widening the widget can leave the start out of range. With 5
    // tabs and 2 visible it is at most 3; with fewer tabs than fit it is 0.
    m_startIndex = qMax(0, qMin(m_startIndex, m_targets.count() - visibleTargets()));

    QPainter p(this);
    const QColor borderColor(89, 89, 89);
    const int tabWidth = targetWidth();

    p.setPen(borderColor);
    if (m_startIndex > 0)
        p.drawPixmap(2, 1, m_targetLeftButton);
    // The first tab is drawn at x0 + 1 but hitTest expects it at NAVBUTTON_WIDTH + 3, so the left
    // image has to be NAVBUTTON_WIDTH wide.
    const int x0 = m_targetLeftButton.width() + 2;
    if (m_startIndex == 0)
        p.drawLine(x0, 1, x0, TARGET_HEIGHT);

    int x = x0 + 1;
    // Without tabs this is -1: the loop is skipped and the right border falls on the left one.
    const int last = qMin(m_startIndex + visibleTargets(), m_targets.count()) - 1;
    const QFontMetrics fm(font());
    for (int i = m_startIndex; i <= last; ++i) {
        const Target &target = m_targets.at(i);
        const bool isCurrent = i == m_currentTargetIndex;
        const QImage *image = &m_unselected;
        if (isCurrent)
            image = target.currentSubIndex == 0 ? &m_buildselected : &m_runselected;

        const QRect tabRect(x, 1, tabWidth, image->height());
        Utils::StyleHelper::drawCornerImage(*image, &p, tabRect, 16, 0, 16, 0);

        p.setPen(isCurrent ? QColor(255, 255, 255) : QColor(0, 0, 0));
        const QString name = fm.elidedText(target.name, Qt::ElideRight, tabWidth - 6);
        p.drawText(x + (tabWidth - fm.horizontalAdvance(name)) / 2 + 1, 7 + fm.ascent(), name);

        const int h = fm.height();
        const QRect buildRect(x + 2, height() - h - 5, tabWidth / 2, h);
        // Shifted by 6 less than half a tab, so the two label areas overlap: for a tab of 149 each
        // is 74 wide and they start 68 apart.
        const QRect runRect = buildRect.translated(tabWidth / 2 - 6, 0);
        const QColor white(255, 255, 255);
        const QColor black(0, 0, 0);
        const QColor other(0x55, 0x55, 0x55);
        p.setPen(isCurrent ? (target.currentSubIndex == 0 ? black : white) : other);
        p.drawText(buildRect, Qt::AlignHCenter, buildButtonString());
        p.setPen(isCurrent ? (target.currentSubIndex == 1 ? black : white) : other);
        p.drawText(runRect, Qt::AlignHCenter, runButtonString());

        x += tabWidth;
        p.setPen(isCurrent ? QColor(0x22, 0x22, 0x22) : QColor(0xcc, 0xcc, 0xcc));
        p.drawLine(x, 1, x, TARGET_HEIGHT);
        ++x;
    }

    p.setPen(borderColor);
    // Drawn after the loop, when x is known; x - 1 is the last separator, which becomes the right
    // border if no tabs follow.
    p.drawLine(x0, 0, x - 1, 0);
    if (last < m_targets.count() - 1)
        p.drawPixmap(x, 1, m_targetRightButton);
    else
        p.drawLine(x - 1, 1, x - 1, TARGET_HEIGHT);
}

} // namespace Internal
} // namespace ProjectExplorer
