#pragma once

// The front end's own soft assertion: it reports a broken expectation on
// standard error and carries on. It does not go through the environment's
// assertion writer, so no setting makes it fatal.

namespace CPlusPlus {

// Writes: SOFT ASSERT: "condition" in file file, line line
void writeSoftAssertion(const char *condition, const char *file, int line);

} // namespace CPlusPlus

#define CPP_ASSERT(cond, action) \
    if (__builtin_expect(!!(cond), 1)) {} else { \
        ::CPlusPlus::writeSoftAssertion(#cond, __FILE__, __LINE__); action; } do {} while (0)
#define CPP_CHECK(cond) \
    if (__builtin_expect(!!(cond), 1)) {} else { \
        ::CPlusPlus::writeSoftAssertion(#cond, __FILE__, __LINE__); } do {} while (0)
