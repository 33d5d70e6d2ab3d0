/*
 * Moves the single right pane between the place holders of the modes and remembers its width and
 * visibility. On a mode change each place holder runs movePane(): the current one lets the pane
 * go, and the one whose mode matches takes it. A static pointer shared by the place holders tells
 * which one holds the pane. The pane hosts one foreign widget, which it detaches rather than
 * deletes.
 */
#include "rightpane.h"

#include <core/imode.h>
#include <core/modemanager.h>
#include <utils/orbassert.h>

#include <QResizeEvent>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace Core {

namespace Internal {

PanePlaceHolder::PanePlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void PanePlaceHolder::applyStoredSize(int width)
{
    if (width == 0)
        return;
    auto splitter = qobject_cast<QSplitter *>(parentWidget());
    if (!splitter) {
        resize(width, height());
        return;
    }
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(this);
    if (index < 0 || index >= sizes.size())
        return;
    // Sizes {600, 200, 200} with index 2 and width 400 give a share of (400 - 200) / 2 = 100,
    // hence {500, 100, 400} with the same total.
    const int others = sizes.size() - 1;
    const int share = others > 0 ? (width - sizes.at(index)) / others : 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i != index)
            sizes[i] -= share;
    }
    sizes[index] = width;
    splitter->setSizes(sizes);
}

bool PanePlaceHolder::movePane(PanePlaceHolder *&current, IMode *mode, QWidget *pane,
                               int width, bool shown)
{
    // Works in whichever order the place holders hear of the mode change. If the new one acts
    // first, it becomes current and the old one's release then does nothing.
    releasePane(current, pane);
    if (mode != m_mode || !pane)
        return false;
    current = this;
    m_layout->addWidget(pane);
    pane->show();
    // The width was read before the pane was moved, so resize events during the move cannot
    // falsify it.
    applyStoredSize(width);
    setVisible(shown);
    return true;
}

void PanePlaceHolder::releasePane(PanePlaceHolder *&current, QWidget *pane)
{
    if (current != this)
        return;
    current = nullptr;
    if (pane) {
        // Without a parent the pane survives the destruction of this place holder.
        pane->setParent(nullptr);
        pane->hide();
    }
}

} // namespace Internal

Internal::PanePlaceHolder *RightPanePlaceHolder::m_current = nullptr;
RightPaneWidget *RightPaneWidget::m_instance = nullptr;

RightPanePlaceHolder::RightPanePlaceHolder(IMode *mode, QWidget *parent)
    : PanePlaceHolder(mode, parent)
{
    if (ModeManager *manager = ModeManager::instance()) {
        connect(manager, &ModeManager::currentModeChanged,
                this, &RightPanePlaceHolder::modeChanged);
    }
}

RightPanePlaceHolder::~RightPanePlaceHolder()
{
    releasePane(m_current, RightPaneWidget::instance());
}

RightPanePlaceHolder *RightPanePlaceHolder::current()
{
    // The cast holds because only RightPanePlaceHolder passes m_current to movePane(), which
    // stores its own object there.
    return static_cast<RightPanePlaceHolder *>(m_current);
}

void RightPanePlaceHolder::modeChanged(IMode *mode)
{
    RightPaneWidget *pane = RightPaneWidget::instance();
    movePane(m_current, mode, pane, pane ? pane->storedWidth() : 0, pane && pane->isShown());
}

RightPaneWidget::RightPaneWidget()
    : m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_instance = this;
}

RightPaneWidget::~RightPaneWidget()
{
    // Detaches the supplier's widget, which would otherwise be destroyed as a child of the pane.
    clearWidget();
    m_instance = nullptr;
}

RightPaneWidget *RightPaneWidget::instance()
{
    return m_instance;
}

void RightPaneWidget::setWidget(QWidget *widget)
{
    // Setting the same widget again must not detach and hide it; a null widget just empties the
    // pane.
    if (widget == m_widget)
        return;
    clearWidget();
    m_widget = widget;
    if (!m_widget)
        return;
    m_widget->setParent(this);
    m_layout->addWidget(m_widget);
    setFocusProxy(m_widget);
    m_widget->show();
}

QWidget *RightPaneWidget::widget() const
{
    return m_widget;
}

void RightPaneWidget::clearWidget()
{
    if (!m_widget)
        return;
    if (focusProxy() == m_widget)
        setFocusProxy(nullptr);
    m_widget->hide();
    m_widget->setParent(nullptr);
    m_widget = nullptr;
}

void RightPaneWidget::setShown(bool shown)
{
    // The place holder is shown or hidden, not the pane. Without a current one the flag is only
    // stored, and modeChanged() applies it later.
    if (RightPanePlaceHolder *holder = RightPanePlaceHolder::current())
        holder->setVisible(shown);
    m_shown = shown;
}

bool RightPaneWidget::isShown() const
{
    return m_shown;
}

void RightPaneWidget::readSettings(QSettings *settings)
{
    ORB_ASSERT(settings, return);
    // A missing key counts as hidden, although m_shown starts as true.
    setShown(settings->contains("RightPane/Visible")
             && settings->value("RightPane/Visible").toBool());
    // A missing or non-numeric width reads as 0 and becomes 500.
    const int width = settings->value("RightPane/Width").toInt();
    m_width = width == 0 ? 500 : width;
    if (RightPanePlaceHolder *holder = RightPanePlaceHolder::current())
        holder->applyStoredSize(m_width);
}

int RightPaneWidget::storedWidth() const
{
    return m_width;
}

void RightPaneWidget::resizeEvent(QResizeEvent *event)
{
    // Widths are recorded only after readSettings() has set one, so early layout passes do not
    // count. A width of 0 is ignored, which keeps the last usable width.
    if (m_width != 0 && event->size().width() != 0)
        m_width = event->size().width();
    QWidget::resizeEvent(event);
}

} // namespace Core
