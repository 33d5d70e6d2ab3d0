#pragma once

#include "utils_global.h"

#include <QtGlobal>

namespace Utils {
// Reports a failed internal check; fatal when ORB_FATAL_ASSERTS is set.
ORBELIN_UTILS_EXPORT void writeAssertLocation(const char *msg);
// The same report for a check that names its source as its users know it
// ("cpptools/symbolfinder") rather than by the compiled path.
ORBELIN_UTILS_EXPORT void writeAssertLocation(const char *condition, const char *file, int line);
} // namespace Utils

#define ORB_ASSERT_STRINGIFY_HELPER(x) #x
#define ORB_ASSERT_STRINGIFY(x) ORB_ASSERT_STRINGIFY_HELPER(x)
#define ORB_ASSERT_STRING(cond) ::Utils::writeAssertLocation( \
    "\"" cond "\" in file " __FILE__ ", line " ORB_ASSERT_STRINGIFY(__LINE__))

// The action is taken after the report, typically an early return.
#define ORB_ASSERT(cond, action) if (Q_LIKELY(cond)) {} else { ORB_ASSERT_STRING(#cond); action; } do {} while (0)
#define ORB_CHECK(cond) if (Q_LIKELY(cond)) {} else { ORB_ASSERT_STRING(#cond); } do {} while (0)

// A broken invariant the program cannot go on from: stops in every build type,
// whatever ORB_FATAL_ASSERTS says.
#define ORB_HARD_ASSERT(cond) if (Q_LIKELY(cond)) {} else { qFatal("%s", \
    "\"" #cond "\" in file " __FILE__ ", line " ORB_ASSERT_STRINGIFY(__LINE__)); } do {} while (0)
