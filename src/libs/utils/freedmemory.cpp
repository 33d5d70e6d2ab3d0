/*
 * Trims the glibc heap with zero padding, keeping only the minimum at its top.
 */
#include "freedmemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Utils {

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace Utils
