/*
 * Keeps a button's tool tip in step with one command at a time. setCommandId() moves the signal
 * connection to the new command, and updateToolTip() rebuilds the text from the base and the
 * current shortcut.
 */
#include "commandbutton.h"

#include "actionmanager.h"
#include "command.h"

#include <utils/orbassert.h>
#include <utils/proxyaction.h>

namespace Core {

CommandButton::CommandButton(Id id, QWidget *parent)
    : QToolButton(parent)
{
    setCommandId(id);
}

void CommandButton::setCommandId(Id id)
{
    // Otherwise the previous command would go on triggering updates of this button.
    if (m_command)
        disconnect(m_command.data(), &Command::keySequenceChanged, this, &CommandButton::updateToolTip);

    m_command = ActionManager::command(id);
    // An unknown id keeps whatever base text there is.
    ORB_ASSERT(m_command, return);

    // A base that is already set wins, so switching to a second command keeps the first one's
    // description.
    if (m_toolTipBase.isEmpty())
        m_toolTipBase = m_command->description();

    updateToolTip();
    connect(m_command.data(), &Command::keySequenceChanged, this, &CommandButton::updateToolTip);
}

QString CommandButton::toolTipBase() const
{
    return m_toolTipBase;
}

void CommandButton::setToolTipBase(const QString &toolTipBase)
{
    m_toolTipBase = toolTipBase;
    updateToolTip();
}

void CommandButton::updateToolTip()
{
    if (m_command)
        setToolTip(Utils::ProxyAction::stringWithAppendedShortcut(m_toolTipBase,
                                                                  m_command->keySequence()));
}

} // namespace Core
