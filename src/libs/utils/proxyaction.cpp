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
    disconnectAction();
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
    if (hasAttribute(Hide))
        setVisible(false);
    setEnabled(false);
}

void ProxyAction::disconnectAction()
{
    if (!m_action)
        return;
    disconnect(m_action.data(), &QAction::changed, this, &ProxyAction::actionChanged);
    disconnect(this, &QAction::triggered, m_action.data(), &QAction::triggered);
    disconnect(this, &QAction::toggled, m_action.data(), &QAction::setChecked);
}

void ProxyAction::connectAction()
{
    if (!m_action)
        return;
    connect(m_action.data(), &QAction::changed, this, &ProxyAction::actionChanged);
    connect(this, &QAction::triggered, m_action.data(), &QAction::triggered);
    connect(this, &QAction::toggled, m_action.data(), &QAction::setChecked);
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
    disconnectAction();
    disconnect(this, &QAction::changed, this, &ProxyAction::updateToolTipWithKeySequence);
    if (initialize) {
        setSeparator(action->isSeparator());
        setMenuRole(action->menuRole());
    }
    if (hasAttribute(UpdateIcon) || initialize) {
        setIcon(action->icon());
        setIconText(action->iconText());
        setIconVisibleInMenu(action->isIconVisibleInMenu());
    }
    if (hasAttribute(UpdateText) || initialize) {
        setText(action->text());
        m_toolTip = action->toolTip();
        updateToolTipWithKeySequence();
        setStatusTip(action->statusTip());
        setWhatsThis(action->whatsThis());
    }

    setCheckable(action->isCheckable());

    if (!initialize) {
        setChecked(action->isChecked());
        setEnabled(action->isEnabled());
        setVisible(action->isVisible());
    }
    connectAction();
    connect(this, &QAction::changed, this, &ProxyAction::updateToolTipWithKeySequence);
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
    if (m_block)
        return;
    m_block = true;
    if (!m_showShortcut || shortcut().isEmpty())
        setToolTip(m_toolTip);
    else
        setToolTip(stringWithAppendedShortcut(m_toolTip, shortcut()));
    m_block = false;
}

QString ProxyAction::stringWithAppendedShortcut(const QString &str, const QKeySequence &shortcut)
{
    QString s = str;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return QString::fromLatin1("%1 <span style=\"color: gray; font-size: small\">%2</span>")
            .arg(s, shortcut.toString(QKeySequence::NativeText));
}

} // namespace Utils
