#pragma once

#include "utils_global.h"

namespace Utils {
namespace Internal {

// Lets tests wait less than the real half minute for a hanging qmake.
ORBELIN_UTILS_EXPORT void setQtVersionTimeout(int milliseconds);

} // namespace Internal
} // namespace Utils
