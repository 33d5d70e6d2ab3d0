/*
 * Copies the state of a current action into the proxy and passes clicks and check changes back to
 * it. setAction() makes the connections and then calls updateState(); later changes arrive through
 * actionChanged(), and both end in update(). While update() runs, m_updating stops the copied
 * state from being sent back as if the user had changed it.
 */
#include "proxyaction.h"

namespace Utils {

ProxyAction::ProxyAction(QObject *parent)
    : QAction(parent)
{
    connect(this, &QAction::changed, this, &ProxyAction::updateToolTipWithKeySequence);
    updateState();
}

void ProxyAction::setAction(QAction *action)
{
    if (m_action == action)
        return;
    m_action = action;
    connectAction();
    updateState();
}

void ProxyAction::updateState()
{
    if (m_action) {
        update(m_action, false);
        return;
    }
    // Hide only matters without an action; once there is one, update() copies its visibility.
    if (hasAttribute(Hide))
        setVisible(false);
    setEnabled(false);
}

void ProxyAction::connectAction()
{
    if (!m_action)
        return;
    QAction *current = m_action.data();
    bool watched = false;
    bool stale = false;
    for (const QPointer<QAction> &action : qAsConst(m_watched)) {
        const QAction *a = action.data();
        watched |= a == current;
        stale |= !a;
    }
    // A deleted action leaves a null pointer here; dropping it keeps the list from growing, and a
    // new action at the same address still gets connected.
    if (stale)
        m_watched.removeAll(QPointer<QAction>());
    if (!watched) {
        m_watched.append(current);
        connect(current, &QAction::changed, this, &ProxyAction::actionChanged);
    }
    if (m_forwarding)
        return;
    m_forwarding = true;
    // Made once and kept: they reach whichever action is current, so a switch
    // does not connect and disconnect them for every command.
    connect(this, &QAction::triggered, this, [this](bool checked) {
        // Emits the signal rather than calling trigger(), which would flip a checkable action a
        // second time after toggled has already carried the new state.
        if (m_action && !m_updating)
            emit m_action->triggered(checked);
    });
    connect(this, &QAction::toggled, this, [this](bool checked) {
        if (m_action && !m_updating)
            m_action->setChecked(checked);
    });
}

QAction *ProxyAction::action() const
{
    return m_action;
}

void ProxyAction::setAttribute(Attribute attribute)
{
    m_attributes |= attribute;
    updateState();
}

void ProxyAction::removeAttribute(Attribute attribute)
{
    m_attributes &= ~Attributes(attribute);
    updateState();
}

bool ProxyAction::hasAttribute(Attribute attribute) const
{
    return m_attributes & attribute;
}

void ProxyAction::actionChanged()
{
    if (m_updating || sender() != m_action)
        return;
    update(m_action, false);
}

void ProxyAction::initialize(QAction *action)
{
    update(action, true);
}

void ProxyAction::update(QAction *action, bool initialize)
{
    if (!action)
        return;
    // Restored at the end rather than cleared, so a nested update() does not reset the flag for
    // the outer one.
    const bool wasUpdating = m_updating;
    m_updating = true;
    if (initialize) {
        setSeparator(action->isSeparator());
        setMenuRole(action->menuRole());
    }
    if (hasAttribute(UpdateIcon) || initialize) {
        // Unlike the other setters, setIcon() reports a change even for the same icon.
        if (icon().cacheKey() != action->icon().cacheKey())
            setIcon(action->icon());
        setIconText(action->iconText());
        setIconVisibleInMenu(action->isIconVisibleInMenu());
    }
    if (hasAttribute(UpdateText) || initialize) {
        setText(action->text());
        // Kept without the shortcut, so that a rebuild does not append it to an already extended
        // text.
        m_toolTip = action->toolTip();
        // Called directly, as updateToolTipWithKeySequence() does nothing while m_updating is set.
        applyToolTip();
        setStatusTip(action->statusTip());
        setWhatsThis(action->whatsThis());
    }

    setCheckable(action->isCheckable());

    // initialize() skips these, so a proxy without an action stays disabled.
    if (!initialize) {
        setChecked(action->isChecked());
        setEnabled(action->isEnabled());
        setVisible(action->isVisible());
    }
    m_updating = wasUpdating;
}

bool ProxyAction::shortcutShownInToolTip() const
{
    return m_showShortcut;
}

void ProxyAction::setShortcutShownInToolTip(bool shown)
{
    m_showShortcut = shown;
    updateToolTipWithKeySequence();
}

void ProxyAction::updateToolTipWithKeySequence()
{
    if (m_updating)
        return;
    applyToolTip();
}

void ProxyAction::applyToolTip()
{
    if (m_block)
        return;
    // setToolTip() emits changed, which leads back here; the flag ends that loop.
    m_block = true;
    if (!m_showShortcut || shortcut().isEmpty())
        setToolTip(m_toolTip);
    else
        setToolTip(stringWithAppendedShortcut(m_toolTip, shortcut()));
    m_block = false;
}

QString ProxyAction::stringWithAppendedShortcut(const QString &str, const QKeySequence &shortcut)
{
    // With Ctrl+F, Find && Replace becomes Find & Replace followed by a small grey Ctrl+F.
    QString s = str;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return QString::fromLatin1("%1 <span style=\"color: gray; font-size: small\">%2</span>")
            .arg(s, shortcut.toString(QKeySequence::NativeText));
}

} // namespace Utils
