#include "hostosinfo.h"

#include <atomic>

namespace Utils {

static std::atomic<bool> s_useOverride{false};
static std::atomic<int> s_overrideSensitivity{Qt::CaseSensitive};

Qt::CaseSensitivity HostOsInfo::hostFileNameCaseSensitivity()
{
    return isWindowsHost() || isMacHost() ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

Qt::CaseSensitivity HostOsInfo::fileNameCaseSensitivity()
{
    if (s_useOverride)
        return Qt::CaseSensitivity(s_overrideSensitivity.load());
    return hostFileNameCaseSensitivity();
}

void HostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseSensitivity sensitivity)
{
    s_overrideSensitivity = sensitivity;
    s_useOverride = true;
}

void HostOsInfo::unsetOverrideFileNameCaseSensitivity()
{
    s_useOverride = false;
}

} // namespace Utils
