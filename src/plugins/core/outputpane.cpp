/*
 * Gives each mode its own slot for the single output pane manager widget and sizes that slot
 * inside a splitter. When the current mode changes, each placeholder compares it with its own
 * mode; the matching one becomes m_current and pulls the manager into its layout. The manager in
 * turn asks for the current placeholder to show, hide, grow or maximize it. A placeholder without
 * a splitter still hosts the manager, but the sizing methods then return without effect.
 */
#include "outputpane.h"

#include "imode.h"
#include "modemanager.h"
#include "outputpanemanager.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace Core {

OutputPanePlaceHolder *OutputPanePlaceHolder::m_current = nullptr;

OutputPanePlaceHolder::OutputPanePlaceHolder(IMode *mode, QSplitter *parent)
    : QWidget(parent), m_mode(mode), m_splitter(parent)
{
    setVisible(false);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (ModeManager *mm = ModeManager::instance())
        connect(mm, &ModeManager::currentModeChanged,
                this, &OutputPanePlaceHolder::currentModeChanged);
}

OutputPanePlaceHolder::~OutputPanePlaceHolder()
{
    if (m_current != this)
        return;
    // The manager outlives every mode; keep it from being deleted with us.
    if (Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance()) {
        om->setParent(nullptr);
        om->hide();
    }
    m_current = nullptr;
}

void OutputPanePlaceHolder::currentModeChanged(IMode *mode)
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    // The slots of the old and new placeholder may run in either order. If the new one ran first,
    // m_current no longer equals the old one, which then leaves the manager where it is.
    if (m_current == this) {
        m_current = nullptr;
        if (om) {
            om->setParent(nullptr);
            om->hide();
            om->updateStatusButtons(false);
        }
    }
    if (mode && m_mode == mode) {
        m_current = this;
        if (om) {
            layout()->addWidget(om);
            om->show();
            om->updateStatusButtons(isVisible());
        }
    }
}

OutputPanePlaceHolder *OutputPanePlaceHolder::getCurrent()
{
    return m_current;
}

bool OutputPanePlaceHolder::isCurrentVisible()
{
    return m_current && m_current->isVisible();
}

bool OutputPanePlaceHolder::isMaximized() const
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    return om && om->isMaximized();
}

void OutputPanePlaceHolder::unmaximize()
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    if (om && om->isMaximized())
        om->slotMinMax();
}

bool OutputPanePlaceHolder::canMaximizeOrMinimize() const
{
    return m_splitter != nullptr;
}

void OutputPanePlaceHolder::maximizeOrMinimize(bool maximize)
{
    if (!m_splitter)
        return;
    const int idx = m_splitter->indexOf(this);
    if (idx < 0)
        return;

    QList<int> sizes = m_splitter->sizes();
    const int n = sizes.count();
    if (maximize) {
        m_nonMaximizedSize = sizes[idx];
        int sum = 0;
        for (int s : qAsConst(sizes))
            sum += s;
        for (int i = 0; i < n; ++i)
            sizes[i] = 32;
        // Sizes {300, 200, 100} with this widget last become {32, 32, 536}, so the sum of 600 is
        // kept.
        sizes[idx] = sum - (n - 1) * 32;
    } else {
        const int target = m_nonMaximizedSize > 0 ? m_nonMaximizedSize : sizeHint().height();
        // The space gained is shared evenly, not in the former proportions: {32, 32, 536} with a
        // target of 100 frees 436 and gives {250, 250, 100}. Fewer than two widgets would divide
        // by zero.
        const int space = sizes[idx] - target;
        if (space <= 0 || n < 2)
            return;
        for (int i = 0; i < n; ++i)
            sizes[i] += space / (n - 1);
        sizes[idx] = target;
    }
    m_splitter->setSizes(sizes);
}

void OutputPanePlaceHolder::ensureSizeHintAsMinimum()
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    if (!m_splitter || !om)
        return;
    const QSize hint = om->sizeHint();
    growToHeight(m_splitter->orientation() == Qt::Vertical ? hint.height() : hint.width());
}

void OutputPanePlaceHolder::growToHeight(int height)
{
    if (height == 0 || !m_splitter)
        return;
    const int idx = m_splitter->indexOf(this);
    if (idx < 0)
        return;

    m_splitter->refresh();
    QList<int> sizes = m_splitter->sizes();
    const int n = sizes.count();
    // Sizes {300, 300, 100} and a height of 200 give {250, 250, 200}. A widget that is already
    // large enough is not shrunk.
    const int difference = height - sizes.at(idx);
    if (difference <= 0 || n < 2)
        return;
    for (int i = 0; i < n; ++i)
        sizes[i] -= difference / (n - 1);
    sizes[idx] = height;
    m_splitter->setSizes(sizes);
}

} // namespace Core
