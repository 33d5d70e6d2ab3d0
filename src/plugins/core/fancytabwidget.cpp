/*
 * Draws the column of large mode tabs and lays it out beside the pages it switches. The bar holds
 * the tab data and the current index; its currentChanged signal reaches
 * FancyTabWidget::showWidget(), which turns the page stack to the same index. Bar and stack must
 * therefore keep the same order, so tabs are added and removed through FancyTabWidget. A tab
 * starts disabled and cannot be selected until setTabEnabled() turns it on.
 */
#include "fancytabwidget.h"

#include <utils/styledbar.h>
#include <utils/stylehelper.h>

#include <QColorDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {
namespace Internal {

// tabSizeHint() measures labels with this font and paintTab() draws with it; a change made on one
// side only would let labels outgrow their tabs.
QFont boldSidebarFont(const QFont &base)
{
    QFont font(base);
    font.setPointSizeF(StyleHelper::sidebarFontSize());
    font.setBold(true);
    return font;
}

FancyTab::FancyTab(QWidget *tabbar)
    : QObject(tabbar)
    , m_tabbar(tabbar)
{
}

void FancyTab::setFader(float value)
{
    m_fader = value;
    m_tabbar->update();
}

FancyTabBar::FancyTabBar(QWidget *parent)
    : QWidget(parent)
{
    // create() returns null for an unknown style, and the bar then keeps the application style.
    // setStyle() takes no ownership, so the destructor deletes it.
    m_style = QStyleFactory::create(QLatin1String("windows"));
    if (m_style)
        setStyle(m_style);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumWidth(44);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // reach mouseMoveEvent().
    setMouseTracking(true);
    // A second press before the timer fires restarts it, so listeners are told once, with the
    // index that is current by then.
    m_triggerTimer.setSingleShot(true);
    connect(&m_triggerTimer, &QTimer::timeout, this, &FancyTabBar::emitCurrentIndex);
}

FancyTabBar::~FancyTabBar()
{
    // Back to the application style first: the widget must not outlive its style.
    setStyle(nullptr);
    delete m_style;
}

// The widest label sets the width of the whole column, with 70 as the floor: a 50 pixel label
// gives 70, a 90 pixel one 94. With a font height of 15 a tab is 32 + 8 + 15 = 55 high, or 23 in
// the minimum form, which leaves out the icon.
QSize FancyTabBar::tabSizeHint(bool minimum) const
{
    const QFontMetrics fm(boldSidebarFont(font()));
    int maxLabelWidth = 0;
    for (const FancyTab *tab : m_tabs)
        maxLabelWidth = qMax(maxLabelWidth, fm.horizontalAdvance(tab->text));
    const int iconHeight = minimum ? 0 : 32;
    return QSize(qMax(70, maxLabelWidth + 4), iconHeight + 8 + fm.height());
}

// Tabs share the height evenly once their hints no longer fit: six tabs of 55 need 330, so a bar
// 300 high gives them 50 each. Painting and mouse hit tests both use this rectangle and so agree
// on where a tab is. The index is not checked here.
QRect FancyTabBar::tabRect(int index) const
{
    QSize sh = tabSizeHint();
    if (!m_tabs.isEmpty() && sh.height() * m_tabs.count() > height())
        sh.setHeight(height() / m_tabs.count());
    return QRect(0, index * sh.height(), sh.width(), sh.height());
}

QSize FancyTabBar::sizeHint() const
{
    const QSize sh = tabSizeHint();
    return QSize(sh.width(), sh.height() * m_tabs.count());
}

QSize FancyTabBar::minimumSizeHint() const
{
    const QSize sh = tabSizeHint(true);
    return QSize(sh.width(), sh.height() * m_tabs.count());
}

void FancyTabBar::insertTab(int index, const QIcon &icon, const QString &label)
{
    auto tab = new FancyTab(this);
    tab->icon = icon;
    tab->text = label;
    // With three tabs, -1 becomes 0 and 99 becomes 3, which appends. The result is never negative,
    // so a current index of -1 stays -1 below, while 1 becomes 2 when a tab goes in at 0 or 1.
    index = qBound(0, index, m_tabs.count());
    m_tabs.insert(index, tab);
    // The current index names a tab, not a row: keep it on the same tab.
    if (m_currentIndex >= index)
        ++m_currentIndex;
    updateGeometry();
}

void FancyTabBar::removeTab(int index)
{
    if (!validIndex(index))
        return;
    // With tab 2 current, removing tab 0 makes the current index 1; removing tab 2 itself makes it
    // -1, no selection. Neither case emits currentChanged.
    delete m_tabs.takeAt(index);
    if (m_currentIndex == index)
        m_currentIndex = -1;
    else if (m_currentIndex > index)
        --m_currentIndex;
    if (m_hoverIndex >= m_tabs.count())
        m_hoverIndex = -1;
    updateGeometry();
    update();
}

void FancyTabBar::setTabEnabled(int index, bool enable)
{
    if (!validIndex(index))
        return;
    m_tabs.at(index)->enabled = enable;
    update(tabRect(index));
}

bool FancyTabBar::isTabEnabled(int index) const
{
    return validIndex(index) && m_tabs.at(index)->enabled;
}

void FancyTabBar::setTabToolTip(int index, const QString &toolTip)
{
    if (validIndex(index))
        m_tabs.at(index)->toolTip = toolTip;
}

QString FancyTabBar::tabToolTip(int index) const
{
    return validIndex(index) ? m_tabs.at(index)->toolTip : QString();
}

QString FancyTabBar::tabText(int index) const
{
    return validIndex(index) ? m_tabs.at(index)->text : QString();
}

QIcon FancyTabBar::tabIcon(int index) const
{
    return validIndex(index) ? m_tabs.at(index)->icon : QIcon();
}

// A disabled tab or an index out of range leaves the selection as it is. Otherwise the signal is
// emitted directly, even if the index was already current, without the delay a mouse press has.
void FancyTabBar::setCurrentIndex(int index)
{
    if (!isTabEnabled(index))
        return;
    m_currentIndex = index;
    update();
    emit currentChanged(m_currentIndex);
}

void FancyTabBar::emitCurrentIndex()
{
    emit currentChanged(m_currentIndex);
}

bool FancyTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && validIndex(m_hoverIndex)) {
        const QString tt = m_tabs.at(m_hoverIndex)->toolTip;
        if (!tt.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tt, this);
            return true;
        }
    }
    return QWidget::event(event);
}

void FancyTabBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    for (int index = 0; index < m_tabs.count(); ++index) {
        if (!tabRect(index).contains(event->pos()))
            continue;
        if (isTabEnabled(index)) {
            // The index changes at once so that the next paint shows the tab selected; the page
            // follows when the timer calls emitCurrentIndex().
            m_currentIndex = index;
            update();
            // Switching modes may open dialogs; do it outside the mouse handler.
            m_triggerTimer.start(0);
        }
        break;
    }
}

void FancyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    int newHover = -1;
    for (int i = 0; i < m_tabs.count(); ++i) {
        if (tabRect(i).contains(event->pos())) {
            newHover = i;
            break;
        }
    }
    // Moves within one tab end here and cause no repaint. On a change the old tab's fader drops to
    // 0 and the new one's rises to 40, the full strength in paintHoverHighlight().
    if (newHover == m_hoverIndex)
        return;
    if (validIndex(m_hoverIndex))
        m_tabs.at(m_hoverIndex)->setFader(0);
    m_hoverIndex = newHover;
    if (validIndex(m_hoverIndex))
        m_tabs.at(m_hoverIndex)->setFader(40);
}

void FancyTabBar::enterEvent(QEvent *)
{
    m_hoverIndex = -1;
}

void FancyTabBar::leaveEvent(QEvent *)
{
    m_hoverIndex = -1;
    for (FancyTab *tab : m_tabs)
        tab->setFader(0);
}

void FancyTabBar::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // In the other look nothing is filled here, and the gradient from FancyTabWidget::paintEvent()
    // shows through.
    if (isFlatThemeStyle())
        p.fillRect(event->rect(), globalThemeColor(Theme::FancyTabBarBackgroundColor));

    for (int i = 0; i < count(); ++i) {
        if (i != m_currentIndex)
            paintTab(&p, i);
    }
    // The current tab overlaps its neighbours, so it goes last.
    if (validIndex(m_currentIndex))
        paintTab(&p, m_currentIndex);
}

static void paintSelectedTabBackground(QPainter *painter, const QRect &rect)
{
    const QRect fillRect = rect.adjusted(0, 0, 0, -1);
    if (isFlatThemeStyle()) {
        painter->fillRect(fillRect, globalThemeColor(Theme::BackgroundColorSelected));
        return;
    }
    QLinearGradient grad(rect.topLeft(), rect.topRight());
    grad.setColorAt(0, QColor(255, 255, 255, 140));
    grad.setColorAt(1, QColor(255, 255, 255, 210));
    painter->fillRect(fillRect, grad);

    // These lines reach two pixels above the rectangle and one below it, so a neighbour painted
    // later would cover them.
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    painter->setPen(QColor(0, 0, 0, 110));
    painter->drawLine(l + 1, t - 1, r, t - 1);
    painter->drawLine(l, b, r, b);
    painter->setPen(QColor(0, 0, 0, 40));
    painter->drawLine(l, t, l, b);
    painter->setPen(QColor(255, 255, 255, 50));
    painter->drawLine(l, t - 2, r, t - 2);
    painter->drawLine(l, b + 1, r, b + 1);
    painter->setPen(QColor(255, 255, 255, 40));
    painter->drawLine(l, t, r, t);
    painter->drawLine(r, t + 1, r, b - 1);
    painter->drawLine(l, b - 1, r, b - 1);
}

// Expects a fader from 0 to 40. The flat look stretches it to the alpha range: 20 gives int(127.5)
// = 127 and 40 gives 255, so a larger fader would leave the range. The gradient look uses it
// directly as the alpha at the tab's centre.
static void paintHoverHighlight(QPainter *painter, const QRect &rect, int fader)
{
    painter->save();
    if (isFlatThemeStyle()) {
        QColor color = globalThemeColor(Theme::BackgroundColorHover);
        color.setAlpha(int(fader * 255 / 40.0));
        painter->fillRect(rect, color);
    } else {
        QLinearGradient grad(rect.topLeft(), rect.topRight());
        grad.setColorAt(0, Qt::transparent);
        grad.setColorAt(0.5, QColor(255, 255, 255, fader));
        grad.setColorAt(1, Qt::transparent);
        painter->fillRect(rect, grad);
        painter->setPen(QPen(grad, 1.0));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter->restore();
}

void FancyTabBar::paintTab(QPainter *painter, int tabIndex) const
{
    if (!validIndex(tabIndex)) {
        qWarning("invalid index");
        return;
    }
    painter->save();

    const FancyTab *tab = m_tabs.at(tabIndex);
    const QRect rect = tabRect(tabIndex);
    const bool selected = tabIndex == m_currentIndex;
    const bool enabled = tab->enabled;

    if (selected)
        paintSelectedTabBackground(painter, rect);

    // Tabs of 36 pixels or less show only their label. Ten tabs in a bar 300 high get 30 each and
    // lose their icons; six get 50 and keep them.
    const bool drawIcon = rect.height() > 36;
    const QRect textRect = rect.translated(0, drawIcon ? -2 : 1);
    QRect iconRect(rect);

    painter->setFont(boldSidebarFont(painter->font()));

    // The selected tab has its own background. A disabled tab stays unlit although
    // mouseMoveEvent() raises its fader too.
    if (!selected && enabled)
        paintHoverHighlight(painter, rect, int(tab->fader()));

    if (!enabled)
        painter->setOpacity(0.7);

    if (drawIcon) {
        // The icon gets what the label leaves: in a tab 55 high with a label of 15, 4 come off the
        // top and 15 off the bottom, leaving 36. Measuring with word wrap lets a label of two
        // lines shrink the icon area.
        const int textHeight = painter->fontMetrics()
                                   .boundingRect(this->rect(), Qt::TextWordWrap, tab->text)
                                   .height();
        iconRect.adjust(0, 4, 0, -textHeight);
        StyleHelper::drawIconWithShadow(tab->icon, iconRect, painter,
                                        enabled ? QIcon::Normal : QIcon::Disabled, 3,
                                        QColor(0, 0, 0, 130), QPoint(1, -2));
    }

    // Disabled labels have their own theme colour, so the reduced opacity must end with the icon.
    painter->setOpacity(1.0);
    Theme::Color textRole;
    if (enabled) {
        textRole = selected ? Theme::FancyTabWidgetEnabledSelectedTextColor
                            : Theme::FancyTabWidgetEnabledUnselectedTextColor;
    } else {
        textRole = selected ? Theme::FancyTabWidgetDisabledSelectedTextColor
                            : Theme::FancyTabWidgetDisabledUnselectedTextColor;
    }
    painter->setPen(globalThemeColor(textRole));

    painter->translate(0, -1);
    const int textFlags = Qt::AlignCenter | (drawIcon ? Qt::AlignBottom : Qt::AlignVCenter)
                          | Qt::TextWordWrap;
    painter->drawText(textRect, textFlags, tab->text);
    painter->restore();
}

// The argument serves only as the dialog's parent. The button itself becomes a child when
// FancyTabWidget adds it to the strip's layout.
FancyColorButton::FancyColorButton(QWidget *parent)
    : m_parent(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
}

void FancyColorButton::mousePressEvent(QMouseEvent *event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return;
    const QColor color = QColorDialog::getColor(StyleHelper::requestedBaseColor(), m_parent);
    if (color.isValid())
        StyleHelper::setBaseColor(color);
}

FancyTabWidget::FancyTabWidget(QWidget *parent)
    : QWidget(parent)
{
    m_tabBar = new FancyTabBar(this);

    m_selectionWidget = new QWidget(this);
    auto selectionLayout = new QVBoxLayout;
    selectionLayout->setSpacing(0);
    selectionLayout->setContentsMargins(0, 0, 0, 0);

    auto bar = new StyledBar;
    auto barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addWidget(new FancyColorButton(this));
    selectionLayout->addWidget(bar);

    selectionLayout->addWidget(m_tabBar, 1);
    // This reparents the strip and the tab bar to m_selectionWidget, so hiding that widget hides
    // them with it.
    m_selectionWidget->setLayout(selectionLayout);
    m_selectionWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    m_cornerWidgetContainer = new QWidget(this);
    m_cornerWidgetContainer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_cornerWidgetContainer->setAutoFillBackground(false);
    auto cornerWidgetLayout = new QVBoxLayout;
    cornerWidgetLayout->setSpacing(0);
    cornerWidgetLayout->setContentsMargins(0, 0, 0, 0);
    cornerWidgetLayout->addStretch(0);
    m_cornerWidgetContainer->setLayout(cornerWidgetLayout);
    selectionLayout->addWidget(m_cornerWidgetContainer, 0);

    m_modesStack = new QStackedLayout;
    m_statusBar = new QStatusBar;
    m_statusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto pagesLayout = new QVBoxLayout;
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->setSpacing(0);
    pagesLayout->addLayout(m_modesStack);
    pagesLayout->addWidget(m_statusBar);

    auto mainLayout = new QHBoxLayout;
    mainLayout->setContentsMargins(0, 0, 0, 0);
    // The gap of one pixel leaves room for the border line that paintEvent() draws beside the
    // tabs.
    mainLayout->setSpacing(1);
    mainLayout->addWidget(m_selectionWidget);
    mainLayout->addLayout(pagesLayout);
    setLayout(mainLayout);

    connect(m_tabBar, &FancyTabBar::currentChanged, this, &FancyTabWidget::showWidget);
}

void FancyTabWidget::insertTab(int index, QWidget *tab, const QIcon &icon, const QString &label)
{
    // The stack appends for any index out of range, the bar clamps: agree first,
    // so that every tab keeps its own page.
    index = qBound(0, index, m_tabBar->count());
    m_modesStack->insertWidget(index, tab);
    m_tabBar->insertTab(index, icon, label);
}

// removeWidget() takes the page out of the stack without deleting it. For an index out of range
// there is no page, and the bar ignores the call too.
void FancyTabWidget::removeTab(int index)
{
    if (QWidget *page = m_modesStack->widget(index))
        m_modesStack->removeWidget(page);
    m_tabBar->removeTab(index);
}

void FancyTabWidget::setTabEnabled(int index, bool enable)
{
    m_tabBar->setTabEnabled(index, enable);
}

void FancyTabWidget::setTabToolTip(int index, const QString &toolTip)
{
    m_tabBar->setTabToolTip(index, toolTip);
}

void FancyTabWidget::addCornerWidget(QWidget *widget)
{
    m_cornerWidgetContainer->layout()->addWidget(widget);
}

int FancyTabWidget::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void FancyTabWidget::setCurrentIndex(int index)
{
    if (m_tabBar->isTabEnabled(index))
        m_tabBar->setCurrentIndex(index);
}

void FancyTabWidget::setSelectionWidgetVisible(bool visible)
{
    m_selectionWidget->setVisible(visible);
}

// Presses and setCurrentIndex() both arrive here through the bar's signal. Listeners of
// currentAboutToShow run before the stack turns, those of currentChanged after it.
void FancyTabWidget::showWidget(int index)
{
    emit currentAboutToShow(index);
    m_modesStack->setCurrentIndex(index);
    emit currentChanged(index);
}

void FancyTabWidget::paintEvent(QPaintEvent *)
{
    if (!m_selectionWidget->isVisible())
        return;
    QPainter painter(this);
    QRect rect = m_selectionWidget->rect().adjusted(0, 0, 1, 0);
    rect = style()->visualRect(layoutDirection(), geometry(), rect);
    StyleHelper::verticalGradient(&painter, rect, rect);
    painter.setPen(StyleHelper::borderColor());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace Internal
} // namespace Core
