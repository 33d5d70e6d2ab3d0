#pragma once

#include <QtGlobal>

#include <unistd.h>

namespace TestLib {

// Permission checks do not apply to root, so tests of refused writes run
// with the effective user id of "nobody" for their duration.
class Unprivileged
{
public:
    Unprivileged()
    {
        if (::geteuid() == 0)
            m_dropped = ::seteuid(65534) == 0;
    }
    ~Unprivileged()
    {
        if (m_dropped && ::seteuid(0) != 0)
            qFatal("cannot restore the effective user id");
    }
    bool isEffective() const { return ::geteuid() != 0; }

private:
    Q_DISABLE_COPY(Unprivileged)

    bool m_dropped = false;
};

} // namespace TestLib
