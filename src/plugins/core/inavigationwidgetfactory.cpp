/*
 * Stores what describes a kind of navigation view and provides empty settings hooks. The setters
 * emit no signal, so code that has already read a value is not told of a later change.
 */
#include "inavigationwidgetfactory.h"

namespace Core {

INavigationWidgetFactory::INavigationWidgetFactory() = default;

void INavigationWidgetFactory::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

QString INavigationWidgetFactory::displayName() const
{
    return m_displayName;
}

void INavigationWidgetFactory::setPriority(int priority)
{
    m_priority = priority;
}

int INavigationWidgetFactory::priority() const
{
    return m_priority;
}

void INavigationWidgetFactory::setId(Id id)
{
    m_id = id;
}

Id INavigationWidgetFactory::id() const
{
    return m_id;
}

void INavigationWidgetFactory::setActivationSequence(const QKeySequence &keys)
{
    m_activationSequence = keys;
}

QKeySequence INavigationWidgetFactory::activationSequence() const
{
    return m_activationSequence;
}

// Does nothing here, like restoreSettings, so a factory whose views have no state to keep
// overrides neither.
void INavigationWidgetFactory::saveSettings(int position, QWidget *widget)
{
    Q_UNUSED(position)
    Q_UNUSED(widget)
}

void INavigationWidgetFactory::restoreSettings(int position, QWidget *widget)
{
    Q_UNUSED(position)
    Q_UNUSED(widget)
}

} // namespace Core
