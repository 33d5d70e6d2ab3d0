/*
 * Prints the failed condition and its place on standard error, then returns.
 */
#include "cppassert.h"

#include <cstdio>

namespace CPlusPlus {

void writeSoftAssertion(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "SOFT ASSERT: \"%s\" in file %s, line %d\n", condition, file, line);
}

} // namespace CPlusPlus
