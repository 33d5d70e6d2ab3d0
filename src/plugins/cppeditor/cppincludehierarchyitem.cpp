/*
 * Implements the tree of files behind the include hierarchy model, in which deleting an item
 * deletes its whole subtree.
 */
#include "cppincludehierarchyitem.h"

#include <utils/orbassert.h>

namespace CppEditor::Internal {

// The name is what follows the last slash: "/src/a.h" gives "a.h". Without a slash lastIndexOf
// returns -1, so mid(0) keeps the whole text. Passing a parent only sets the pointer; the item
// joins the parent's list through appendChild.
CppIncludeHierarchyItem::CppIncludeHierarchyItem(const QString &filePath,
                                                 CppIncludeHierarchyItem *parent, bool isCyclic)
    : m_fileName(filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1)),
      m_filePath(filePath),
      m_parent(parent),
      m_isCyclic(isCyclic)
{
}

CppIncludeHierarchyItem::~CppIncludeHierarchyItem()
{
    removeChildren();
}

void CppIncludeHierarchyItem::appendChild(CppIncludeHierarchyItem *childItem)
{
    childItem->m_parent = this;
    m_childItems.append(childItem);
}

QList<CppIncludeHierarchyItem *> CppIncludeHierarchyItem::takeChildren()
{
    QList<CppIncludeHierarchyItem *> children;
    children.swap(m_childItems);
    return children;
}

CppIncludeHierarchyItem *CppIncludeHierarchyItem::child(int row) const
{
    ORB_ASSERT(row >= 0 && row < m_childItems.size(), return nullptr);
    return m_childItems.at(row);
}

int CppIncludeHierarchyItem::row() const
{
    // A linear search in the parent's list, which gives -1 for an item not yet appended. The root
    // has no parent and reports 0.
    if (m_parent)
        return m_parent->m_childItems.indexOf(const_cast<CppIncludeHierarchyItem *>(this));
    return 0;
}

void CppIncludeHierarchyItem::removeChildren()
{
    qDeleteAll(m_childItems);
    m_childItems.clear();
}

} // namespace CppEditor::Internal
