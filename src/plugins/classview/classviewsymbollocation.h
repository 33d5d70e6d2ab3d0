#pragma once

#include <QMetaType>
#include <QString>

namespace ClassView::Internal {

// Where one declaration of a symbol is: line from 1, column from 0.
class SymbolLocation
{
public:
    SymbolLocation() = default;
    SymbolLocation(const QString &file, int lineNumber = 0, int columnNumber = 0);

    const QString &fileName() const { return m_fileName; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    uint hash() const { return m_hash; }

    bool operator==(const SymbolLocation &other) const
    {
        return m_line == other.m_line && m_column == other.m_column
                && m_fileName == other.m_fileName;
    }
    bool operator!=(const SymbolLocation &other) const { return !(*this == other); }

private:
    QString m_fileName;
    int m_line = 0;
    int m_column = 0;
    uint m_hash = 0;
};

inline uint qHash(const SymbolLocation &location, uint = 0)
{
    return location.hash();
}

} // namespace ClassView::Internal

Q_DECLARE_METATYPE(ClassView::Internal::SymbolLocation)
