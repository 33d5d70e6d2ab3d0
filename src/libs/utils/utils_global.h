#pragma once

// The library is linked statically; the export macro stays so that headers
// read the same as those of a shared build.
#define ORBELIN_UTILS_EXPORT
