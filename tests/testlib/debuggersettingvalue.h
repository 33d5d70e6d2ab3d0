#pragma once

#include <debugger/debuggeractions.h>

#include <utils/savedaction.h>

#include <QVariant>

namespace TestLib {

// A debugger setting for the length of a test function.
class SettingValue
{
public:
    SettingValue(int code, const QVariant &value)
        : m_action(Debugger::Internal::settingAction(code)), m_old(m_action->value())
    {
        m_action->setValue(value);
    }
    ~SettingValue() { m_action->setValue(m_old); }

private:
    Utils::SavedAction *m_action;
    QVariant m_old;
};

} // namespace TestLib
