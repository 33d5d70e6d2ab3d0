#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

// A readable text for a system error code (a Windows error code on Windows,
// an errno value elsewhere).
ORBELIN_UTILS_EXPORT QString winErrorMessage(unsigned long error);

// True for a 64-bit executable of the host's format (PE on Windows, ELF elsewhere).
ORBELIN_UTILS_EXPORT bool is64BitWindowsBinary(const QString &binary);

// True when the system's native processor architecture is 64-bit.
ORBELIN_UTILS_EXPORT bool winIs64BitSystem();

} // namespace Utils
