/*
 * Builds the nodes of a symbol tree, composes names and declarations from their fields, and walks
 * the tree. A node comes out of one of the two create functions, then takes its children; squeeze
 * belongs after the last child, since it trims the spare room of the whole subtree. The scoped
 * name joined from scope and symbol is also what unqualifiedNameAndScope cuts again, possibly at a
 * different "::".
 */
#include "indexitem.h"

#include <QDir>

#include <algorithm>

namespace CppTools {

IndexItem::Ptr IndexItem::create(const QString &symbolName, const QString &symbolType,
                                 const QString &symbolScope, ItemType type,
                                 const QString &fileName, int line, int column,
                                 const QIcon &icon)
{
    // One block for the item and its reference counts.
    const Ptr item = Ptr::create();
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
    const Ptr item = Ptr::create();
    item->m_fileName = fileName;
    item->m_type = Declaration;
    item->m_children.reserve(sizeHint);
    return item;
}

QString IndexItem::scopedSymbolName() const
{
    if (m_symbolScope.isEmpty())
        return m_symbolName;
    // One allocation: the locator makes this text for each of its hits.
    const int scopeSize = m_symbolScope.size();
    // The text starts uninitialized, so the three writes below must cover it exactly: scope "A"
    // and name "f" give 1 + 2 + 1 = 4 characters.
    QString name(scopeSize + 2 + m_symbolName.size(), Qt::Uninitialized);
    QChar *const chars = name.data();
    std::copy_n(m_symbolScope.constData(), scopeSize, chars);
    chars[scopeSize] = chars[scopeSize + 1] = QLatin1Char(':');
    std::copy_n(m_symbolName.constData(), m_symbolName.size(), chars + scopeSize + 2);
    return name;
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
    // Without a colon in the name or at the scope's end, the last "::" of
    // the scoped name is the one between them: nothing to cut.
    if (!m_symbolName.contains(QLatin1Char(':')) && !m_symbolScope.endsWith(QLatin1Char(':'))) {
        // Without a scope the caller gets defaultName, even though the symbol has a name of its
        // own.
        const bool hasScope = !m_symbolScope.isEmpty();
        *name = hasScope ? m_symbolName : defaultName;
        *scope = m_symbolScope;
        return hasScope;
    }
    *name = defaultName;
    *scope = m_symbolScope;
    const QString qualifiedName = scopedSymbolName();
    // The last "::" outside template arguments and parameter lists: the one
    // in "tf<N::X>" belongs to the name.
    int colonColonPosition = -1;
    // Counts open brackets. It is held at 0 because a name such as "operator->" closes one that
    // was never opened, and a negative depth would hide later separators.
    int depth = 0;
    for (int i = 0; i + 1 < qualifiedName.size(); ++i) {
        const QChar c = qualifiedName.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char('>') || c == QLatin1Char(')') || c == QLatin1Char(']'))
            depth = std::max(0, depth - 1);
        else if (depth == 0 && c == QLatin1Char(':') && qualifiedName.at(i + 1) == QLatin1Char(':'))
            colonColonPosition = i++;
    }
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
    // Gives back what reserve(sizeHint) or growth left over, here and then in each descendant.
    m_children.squeeze();
    for (const Ptr &child : qAsConst(m_children))
        child->squeeze();
}

IndexItem::VisitorResult IndexItem::visitAllChildren(const Visitor &visitor) const
{
    // Callers can rely on Break alone: without it, the value is just the last answer seen, or
    // Recurse when there are no children.
    VisitorResult result = Recurse;
    for (const Ptr &child : m_children) {
        result = visitor(child);
        switch (result) {
        case Break:
            return Break;
        case Continue:
            continue;
        case Recurse:
            // A leaf keeps the visitor's own answer; a Break from deeper down is passed up through
            // each level.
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
