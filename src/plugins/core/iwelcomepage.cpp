/*
 * Gives a page that overrides none of the optional hooks priority 0, no search bar and an
 * attachHost() that ignores its host.
 */
#include "iwelcomepage.h"

namespace Core {

IWelcomePage::IWelcomePage(QObject *parent)
    : QObject(parent)
{
}

IWelcomePage::~IWelcomePage() = default;

int IWelcomePage::priority() const
{
    return 0;
}

void IWelcomePage::attachHost(QObject *host)
{
}

bool IWelcomePage::hasSearchBar() const
{
    return false;
}

} // namespace Core
