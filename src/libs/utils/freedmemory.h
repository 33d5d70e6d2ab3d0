#pragma once

#include "utils_global.h"

namespace Utils {

// Hands the free pages of the heap back to the system. The C library keeps
// what a big job freed for later allocations, so a process stays at the
// size of its peak; where the C library has no such call, does nothing.
ORBELIN_UTILS_EXPORT void returnFreedMemory();

} // namespace Utils
