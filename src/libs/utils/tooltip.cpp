/*
 * Shows at most one tip at a time through a single shared object. A request goes through
 * acceptShow, which either updates the visible tip or lets showInternal create one; in both cases
 * setUp sizes it, places it and starts its timer. While a tip is up, an application-wide event
 * filter watches for input that should end it. The timers and the filter both lead to
 * hideTipImmediately, where the tip is disposed of.
 */
#include "tooltip.h"

#include "orbassert.h"
#include "tips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

namespace Utils {

using namespace Internal;

ToolTip::ToolTip()
{
    // Children with names, so that tests can read how long a tip stays.
    m_showTimer.setParent(this);
    m_showTimer.setObjectName(QLatin1String("showTimer"));
    m_hideDelayTimer.setParent(this);
    m_hideDelayTimer.setObjectName(QLatin1String("hideDelayTimer"));
    m_showTimer.setSingleShot(true);
    m_showTimer.setTimerType(Qt::PreciseTimer);
    m_hideDelayTimer.setSingleShot(true);
    m_hideDelayTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_showTimer, &QTimer::timeout, this, &ToolTip::hideTipImmediately);
    connect(&m_hideDelayTimer, &QTimer::timeout, this, &ToolTip::hideTipImmediately);
}

// The timers are members that also have this object as parent. They are destroyed before the
// QObject base and leave its child list then, so they are not deleted twice.
ToolTip::~ToolTip() = default;

ToolTip *ToolTip::instance()
{
    static ToolTip tooltip;
    return &tooltip;
}

void ToolTip::show(const QPoint &pos, const QString &content, QWidget *w,
                   const QString &helpId, const QRect &rect)
{
    if (content.isEmpty())
        instance()->hideLater();
    else
        instance()->showInternal(pos, QVariant(content), TextContent, w, helpId, rect);
}

void ToolTip::show(const QPoint &pos, QWidget *content, QWidget *w,
                   const QString &helpId, const QRect &rect)
{
    if (!content)
        instance()->hideLater();
    else
        instance()->showInternal(pos, QVariant::fromValue(content), WidgetContent, w, helpId,
                                 rect);
}

// Changes only the position; the remaining show time and the rectangle stay as they are.
void ToolTip::move(const QPoint &pos, QWidget *w)
{
    if (isVisible())
        instance()->placeTip(pos, w);
}

QPoint ToolTip::tipOffset()
{
    return QPoint(2, 21);
}

// Searches from w upwards for the tip that contains it and returns false if there is none. The
// hide() afterwards closes the emptied tip window.
bool ToolTip::pinToolTip(QWidget *w, QWidget *parent)
{
    ORB_ASSERT(w, return false);

    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto tip = qobject_cast<WidgetTip *>(p)) {
            if (!tip->pinToolTipWidget(parent))
                return false;
            ToolTip::hide();
            return true;
        }
    }
    return false;
}

QString ToolTip::contextHelpId()
{
    return instance()->m_tip ? instance()->m_tip->helpId() : QString();
}

// Returns true if the caller must create a tip. False means the visible one was updated, or
// already showed the same thing and was left alone with its timer running.
bool ToolTip::acceptShow(const QVariant &content, int typeId, const QPoint &pos, QWidget *w,
                         const QString &helpId, const QRect &rect)
{
    if (isVisible()) {
        if (m_tip->canReplaceContent(typeId)) {
            // The rectangle is kept in the coordinates of w, so the global position is mapped
            // before the comparison.
            const QPoint localPos = w ? w->mapFromGlobal(pos) : pos;
            if (tipChanged(localPos, content, typeId, w, helpId)) {
                m_tip->setContent(content);
                m_tip->setHelpId(helpId);
                setUp(pos, w, rect);
            }
            return false;
        }
        hideTipImmediately();
    }
    return true;
}

// Placement needs the final width and height, so configure comes first. A pending delayed hide is
// cancelled, or it would close the tip that has just been updated.
void ToolTip::setUp(const QPoint &pos, QWidget *w, const QRect &rect)
{
    m_tip->configure(pos, w);

    placeTip(pos, w);
    setTipRect(w, rect);

    if (m_hideDelayTimer.isActive())
        m_hideDelayTimer.stop();
    m_showTimer.start(m_tip->showTime());
}

bool ToolTip::tipChanged(const QPoint &pos, const QVariant &content, int typeId, QWidget *w,
                         const QString &helpId) const
{
    if (!m_tip->equals(typeId, content, helpId) || m_widget != w)
        return true;
    // With a rectangle set, leaving it counts as a change even if the content is the same.
    if (!m_rect.isNull())
        return !m_rect.contains(pos);
    return false;
}

void ToolTip::setTipRect(QWidget *w, const QRect &rect)
{
    if (!rect.isNull() && !w) {
        qWarning("ToolTip::show: Cannot pass null widget if rect is set");
        return;
    }
    m_widget = w;
    m_rect = rect;
}

bool ToolTip::isVisible()
{
    ToolTip *t = instance();
    return t->m_tip && t->m_tip->isVisible();
}

void ToolTip::showTip()
{
    m_tip->show();
}

void ToolTip::hide()
{
    instance()->hideLater();
}

void ToolTip::hideLater()
{
    // Further calls do not extend the wait: the tip closes 300 ms after the first.
    if (!m_hideDelayTimer.isActive())
        m_hideDelayTimer.start(300);
}

void ToolTip::hideTipImmediately()
{
    if (m_tip) {
        m_tip->close();
        // This can run from the event filter while an event for the tip itself is being delivered,
        // so the tip must not be destroyed on the spot.
        m_tip->deleteLater();
        m_tip = nullptr;
    }
    m_showTimer.stop();
    m_hideDelayTimer.stop();
    qApp->removeEventFilter(this);
    // Emitted even if there was no tip, as after a show() with empty text.
    emit hidden();
}

void ToolTip::showInternal(const QPoint &pos, const QVariant &content, int typeId, QWidget *w,
                           const QString &helpId, const QRect &rect)
{
    if (acceptShow(content, typeId, pos, w, helpId, rect)) {
        // Tip windows are top-level tool tips; placement puts them on the target screen.
        if (typeId == TextContent)
            m_tip = new TextTip(nullptr);
        else
            m_tip = new WidgetTip(nullptr);
        m_tip->setContent(content);
        m_tip->setHelpId(helpId);
        setUp(pos, w, rect);
        qApp->installEventFilter(this);
        showTip();
    }
    // Also emitted when an existing tip was updated or left unchanged.
    emit shown();
}

// Tries below and to the right of pos, then flips to the other side, then clamps. On a 1920 by
// 1080 screen at the origin, a 200 by 50 tip for (1850, 1060) starts at (1852, 1081), overflows
// both ways and lands at (1648, 1007), left of and above the position.
void ToolTip::placeTip(const QPoint &pos, QWidget *w)
{
    const QScreen *screen = tipScreen(pos, w);
    const QRect s = screen ? screen->geometry() : QRect();
    QPoint p = pos + tipOffset();
    const int tw = m_tip->width();
    const int th = m_tip->height();
    if (p.x() + tw > s.x() + s.width())
        p.rx() -= 4 + tw;
    if (p.y() + th > s.y() + s.height())
        p.ry() -= 24 + th;
    if (p.y() < s.y())
        p.setY(s.y());
    if (p.x() + tw > s.x() + s.width())
        p.setX(s.x() + s.width() - tw);
    // Follows the right-edge clamp so that a tip wider than the screen still shows its beginning.
    if (p.x() < s.x())
        p.setX(s.x());
    if (p.y() + th > s.y() + s.height())
        p.setY(s.y() + s.height() - th);
    m_tip->move(p);
}

// Always returns false, so the watched events still reach their targets.
bool ToolTip::eventFilter(QObject *o, QEvent *event)
{
    if (!o->isWidgetType())
        return false;
    auto widget = static_cast<QWidget *>(o);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // A press inside an interactive tip has to reach the hosted widget, so only input
        // elsewhere closes that kind.
        if (m_tip && (!m_tip->isInteractive()
                      || (widget != m_tip && !m_tip->isAncestorOf(widget)))) {
            hideTipImmediately();
        }
        break;
    case QEvent::MouseMove:
        // Both the event position and m_rect are relative to m_widget, so moves over other widgets
        // are not compared.
        if (widget == m_widget && !m_rect.isNull()
                && !m_rect.contains(static_cast<QMouseEvent *>(event)->pos())) {
            hideLater();
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (m_tip && !m_tip->isInteractive())
            hideTipImmediately();
        break;
    case QEvent::Enter:
        // The pointer reached the tip within the hide delay, so it stays open for use.
        if (m_tip && m_tip->isInteractive() && widget == m_tip)
            m_hideDelayTimer.stop();
        break;
    case QEvent::Leave:
        if (m_tip && widget == m_tip) {
            QWidget *focus = QApplication::focusWidget();
            // Keeps a tip open while something in it has the keyboard focus. With no focus widget
            // at all, leaving starts the hide delay.
            if (focus != m_tip && !m_tip->isAncestorOf(focus))
                hideLater();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace Utils
