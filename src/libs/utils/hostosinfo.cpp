/*
 * Answers two questions about the running host: whether file names differ by case, and which
 * processor it has. Case sensitivity is derived from the host unless an override is set, and is
 * read afresh on each call; the processor is looked up once and cached.
 */
#include "hostosinfo.h"

#include <QString>
#include <QSysInfo>

#include <atomic>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace Utils {

// Both values are atomic because they can be read on one thread while another changes the
// override. The sensitivity counts only while the flag is true.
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
    // The value is stored before the flag, so a reader that sees a newly set flag does not pick up
    // the older sensitivity.
    s_overrideSensitivity = sensitivity;
    s_useOverride = true;
}

void HostOsInfo::unsetOverrideFileNameCaseSensitivity()
{
    s_useOverride = false;
}

static HostOsInfo::HostArchitecture nativeArchitecture()
{
#ifdef Q_OS_WIN
    SYSTEM_INFO info;
    // Unlike GetSystemInfo(), this reports the 64-bit processor to a 32-bit process running on
    // 64-bit Windows.
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return HostOsInfo::HostArchitectureX86;
    case PROCESSOR_ARCHITECTURE_AMD64: return HostOsInfo::HostArchitectureAMD64;
    case PROCESSOR_ARCHITECTURE_IA64: return HostOsInfo::HostArchitectureItanium;
    case PROCESSOR_ARCHITECTURE_ARM: return HostOsInfo::HostArchitectureArm;
    }
    return HostOsInfo::HostArchitectureUnknown;
#else
    // The kernel's machine name, whatever this build was compiled for.
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Qt reports the whole 32-bit x86 family as "i386", so names such as "i686" need no case of
    // their own.
    if (cpu == QLatin1String("i386"))
        return HostOsInfo::HostArchitectureX86;
    if (cpu == QLatin1String("x86_64"))
        return HostOsInfo::HostArchitectureAMD64;
    if (cpu == QLatin1String("ia64"))
        return HostOsInfo::HostArchitectureItanium;
    if (cpu == QLatin1String("arm"))
        return HostOsInfo::HostArchitectureArm;
    return HostOsInfo::HostArchitectureUnknown;
#endif
}

HostOsInfo::HostArchitecture HostOsInfo::hostArchitecture()
{
    // Initialised on the first call, and only once even when several threads arrive together.
    static const HostArchitecture architecture = nativeArchitecture();
    return architecture;
}

} // namespace Utils
