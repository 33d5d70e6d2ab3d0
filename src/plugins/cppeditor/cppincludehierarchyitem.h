#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>

namespace CppEditor::Internal {

// One file of the include hierarchy; owns its children.
class CppIncludeHierarchyItem
{
    Q_DISABLE_COPY(CppIncludeHierarchyItem)

public:
    CppIncludeHierarchyItem(const QString &filePath, CppIncludeHierarchyItem *parent = nullptr,
                            bool isCyclic = false);
    virtual ~CppIncludeHierarchyItem();

    const QString &fileName() const { return m_fileName; }
    const QString &filePath() const { return m_filePath; }
    CppIncludeHierarchyItem *parent() const { return m_parent; }
    bool isCyclic() const { return m_isCyclic; }

    // Becomes the child's parent.
    void appendChild(CppIncludeHierarchyItem *childItem);
    // Gives up the children without deleting them.
    QList<CppIncludeHierarchyItem *> takeChildren();
    CppIncludeHierarchyItem *child(int row) const;
    int childCount() const { return m_childItems.size(); }
    int row() const;
    void removeChildren();
    // Set but not yet populated: the next level waits for an expansion.
    bool needChildrenPopulate() const { return m_hasChildren && m_childItems.isEmpty(); }

    bool hasChildren() const { return m_hasChildren; }
    void setHasChildren(bool hasChildren) { m_hasChildren = hasChildren; }

    // The include directive's line for "Included by" items, else 0.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

private:
    QString m_fileName;
    QString m_filePath;
    QList<CppIncludeHierarchyItem *> m_childItems;
    CppIncludeHierarchyItem *m_parent;
    int m_line = 0;
    bool m_isCyclic;
    bool m_hasChildren = false;
};

} // namespace CppEditor::Internal
