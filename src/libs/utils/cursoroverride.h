#pragma once

#include "utils_global.h"

#include <QCursor>

namespace Utils {

// Shows an application-wide cursor for its lifetime; holds at most one level
// of the override stack and never leaves one behind.
class ORBELIN_UTILS_EXPORT CursorOverride
{
    Q_DISABLE_COPY(CursorOverride)

public:
    explicit CursorOverride(const QCursor &cursor);
    ~CursorOverride();

    void restore();
    void reapply();

private:
    bool m_set = true;
    QCursor m_cursor;
};

} // namespace Utils
