#include "classviewsymbollocation.h"

#include <QHash>
#include <QPair>

namespace ClassView::Internal {

SymbolLocation::SymbolLocation(const QString &file, int lineNumber, int columnNumber)
    : m_fileName(file)
    , m_line(lineNumber)
    , m_column(qMax(columnNumber, 0))
    , m_hash(::qHash(qMakePair(m_fileName, qMakePair(m_line, m_column))))
{
}

} // namespace ClassView::Internal
