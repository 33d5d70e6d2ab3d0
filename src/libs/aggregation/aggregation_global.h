#pragma once

#include <QtGlobal>

// The library is linked statically, but the executable exports the marked
// classes by name, so the macro sets default visibility where the compiler
// knows it.
#if defined(Q_CC_GNU) || defined(Q_CC_CLANG)
#  define AGGREGATION_EXPORT __attribute__((visibility("default")))
#else
#  define AGGREGATION_EXPORT Q_DECL_EXPORT
#endif
