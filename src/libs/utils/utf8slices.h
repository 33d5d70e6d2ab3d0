#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QString>

namespace Utils {

// QString::toUtf8 of a long text, converted in slices side by side
// (runSideBySide): the same bytes in a fraction of the time. slices 0 takes one a processor, up to eight; a text of less than
// minimumSlice characters a slice is converted at once.
ORBELIN_UTILS_EXPORT QByteArray toUtf8InSlices(const QString &text, int slices = 0,
                                               int minimumSlice = 1 << 20);

} // namespace Utils
