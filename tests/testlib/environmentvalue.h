/*
 * Sets or unsets an environment variable for an object's lifetime and then restores the earlier
 * state, so objects for the same name must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace TestLib {

// An environment variable; a null value unsets it.
class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Not copied: the string must outlive the object, as a literal does.
    const char *m_name;
    // Tells a variable that was set but empty from one that was not set.
    bool m_had;
    QByteArray m_old;
};

} // namespace TestLib
