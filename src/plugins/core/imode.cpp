/*
 * Reports a mode's enabled state only when it really changes, after the new value is stored.
 */
#include "imode.h"

namespace Core {

IMode::IMode(QObject *parent)
    : IContext(parent)
{
}

void IMode::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    emit enabledStateChanged(m_isEnabled);
}

} // namespace Core
