#pragma once

#include "utils_global.h"

#include <functional>

namespace Utils {

// Runs work(0) on the calling thread and work(1) .. work(count - 1) on
// threads of their own, and returns when all have finished. Not on the
// global thread pool: the callers wait, and parses may fill the pool.
ORBELIN_UTILS_EXPORT void runSideBySide(int count, const std::function<void(int)> &work);

} // namespace Utils
