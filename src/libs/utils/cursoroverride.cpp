#include "cursoroverride.h"

#include <QGuiApplication>

namespace Utils {

CursorOverride::CursorOverride(const QCursor &cursor) : m_cursor(cursor)
{
    QGuiApplication::setOverrideCursor(m_cursor);
}

CursorOverride::~CursorOverride()
{
    restore();
}

void CursorOverride::restore()
{
    if (!m_set)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_set = false;
}

void CursorOverride::reapply()
{
    if (m_set)
        return;
    QGuiApplication::setOverrideCursor(m_cursor);
    m_set = true;
}

} // namespace Utils
