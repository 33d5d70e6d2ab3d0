#pragma once

#include "utils_global.h"

#include <QtGlobal>
#include <qnamespace.h>

namespace Utils {

// The kind of system a command line or an environment is meant for.
enum OsType { OsTypeWindows, OsTypeLinux, OsTypeMac, OsTypeOtherUnix, OsTypeOther };

class ORBELIN_UTILS_EXPORT HostOsInfo
{
public:
    enum HostArchitecture {
        HostArchitectureX86,
        HostArchitectureAMD64,
        HostArchitectureItanium,
        HostArchitectureArm,
        HostArchitectureUnknown
    };
    // The processor of the machine, not of this build; 64-bit Arm is Unknown.
    static HostArchitecture hostArchitecture();

    static constexpr OsType hostOs()
    {
#if defined(Q_OS_WIN)
        return OsTypeWindows;
#elif defined(Q_OS_LINUX)
        return OsTypeLinux;
#elif defined(Q_OS_MAC)
        return OsTypeMac;
#elif defined(Q_OS_UNIX)
        return OsTypeOtherUnix;
#else
        return OsTypeOther;
#endif
    }

    static constexpr bool isWindowsHost() { return hostOs() == OsTypeWindows; }
    static constexpr bool isLinuxHost() { return hostOs() == OsTypeLinux; }
    static constexpr bool isMacHost() { return hostOs() == OsTypeMac; }
    static constexpr bool isAnyUnixHost() { return !isWindowsHost() && hostOs() != OsTypeOther; }

    // The host default, unless the user overrode it in the settings.
    static Qt::CaseSensitivity fileNameCaseSensitivity();
    static void setOverrideFileNameCaseSensitivity(Qt::CaseSensitivity sensitivity);
    static void unsetOverrideFileNameCaseSensitivity();

private:
    static Qt::CaseSensitivity hostFileNameCaseSensitivity();
};

} // namespace Utils
