#include "indexitem.h"

#include <QDir>

namespace CppTools {

IndexItem::Ptr IndexItem::create(const QString &symbolName, const QString &symbolType,
                                 const QString &symbolScope, ItemType type,
                                 const QString &fileName, int line, int column,
                                 const QIcon &icon)
{
    Ptr item(new IndexItem);
    item->m_symbolName = symbolName;
    item->m_symbolType = symbolType;
    item->m_symbolScope = symbolScope;
    item->m_fileName = fileName;
    item->m_icon = icon;
    item->m_type = type;
    item->m_line = line;
    item->m_column = column;
    return item;
}

IndexItem::Ptr IndexItem::create(const QString &fileName, int sizeHint)
{
    Ptr item(new IndexItem);
    item->m_fileName = fileName;
    item->m_type = Declaration;
    item->m_children.reserve(sizeHint);
    return item;
}

QString IndexItem::scopedSymbolName() const
{
    if (m_symbolScope.isEmpty())
        return m_symbolName;
    return m_symbolScope + QLatin1String("::") + m_symbolName;
}

QString IndexItem::representDeclaration() const
{
    if (m_symbolType.isEmpty())
        return QString();
    QString declaration = m_symbolType;
    if (!declaration.endsWith(QLatin1Char('*')))
        declaration += QLatin1Char(' ');
    return declaration + m_symbolName;
}

bool IndexItem::unqualifiedNameAndScope(const QString &defaultName, QString *name,
                                        QString *scope) const
{
    *name = defaultName;
    *scope = m_symbolScope;
    const QString qualifiedName = scopedSymbolName();
    const int colonColonPosition = qualifiedName.lastIndexOf(QLatin1String("::"));
    if (colonColonPosition == -1)
        return false;
    *name = qualifiedName.mid(colonColonPosition + 2);
    *scope = qualifiedName.left(colonColonPosition);
    return true;
}

QString IndexItem::shortNativeFilePath() const
{
    return QDir::toNativeSeparators(m_fileName);
}

void IndexItem::squeeze()
{
    m_children.squeeze();
    for (const Ptr &child : qAsConst(m_children))
        child->squeeze();
}

IndexItem::VisitorResult IndexItem::visitAllChildren(const Visitor &visitor) const
{
    VisitorResult result = Recurse;
    for (const Ptr &child : m_children) {
        result = visitor(child);
        switch (result) {
        case Break:
            return Break;
        case Continue:
            continue;
        case Recurse:
            if (!child->m_children.isEmpty()) {
                result = child->visitAllChildren(visitor);
                if (result == Break)
                    return Break;
            }
        }
    }
    return result;
}

} // namespace CppTools
