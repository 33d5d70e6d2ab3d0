#pragma once

#include "utils_global.h"

#include <QByteArray>

namespace Utils {

// Inflates one zlib stream without ever holding more than maxSize bytes of
// its output. sizeHint (a size the stream's container claims) only sizes the
// first buffer, and not beyond 16 times the input: the buffer grows with what
// really comes out. Returns the whole output, or a null array for a stream
// that is broken, cut short or larger than maxSize (*tooLarge tells which).
ORBELIN_UTILS_EXPORT QByteArray boundedInflate(const char *data, qint64 size, qint64 sizeHint,
                                               qint64 maxSize, bool *tooLarge = nullptr);

} // namespace Utils
