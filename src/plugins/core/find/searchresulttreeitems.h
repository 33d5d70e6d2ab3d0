#pragma once

#include "searchresultitem.h"

#include <QString>
#include <QVector>

namespace Core {
namespace Internal {

// One row of a search result tree: a hit, or a node made for a part of the
// hits' paths. A node owns its children.
class SearchResultTreeItem
{
public:
    explicit SearchResultTreeItem(const SearchResultItem &item = SearchResultItem(),
                                  SearchResultTreeItem *parent = nullptr);
    SearchResultTreeItem(SearchResultItem &&item, SearchResultTreeItem *parent);
    virtual ~SearchResultTreeItem();

    SearchResultTreeItem *parent() const { return m_parent; }
    SearchResultTreeItem *childAt(int index) const { return m_children.at(index); }
    int childCount() const { return m_children.size(); }
    int rowInParent() const;
    int findInsertPosition(const QString &text, SearchResultTreeItem **existingItem) const;
    void appendChild(const SearchResultItem &item);
    void appendChild(SearchResultItem &&item);
    // Room for count more children, so that a batch appends without regrowing.
    void reserveChildren(int count);
    void insertChild(int index, const SearchResultItem &item);
    void insertChild(int index, SearchResultTreeItem *child);
    void clearChildren();
    // Tells every child its row again, after many rows went in front of others.
    void updateChildRows();

    bool isPathNode() const { return m_isPathNode; }
    void setPathNode(bool isPathNode) { m_isPathNode = isPathNode; }
    Qt::CheckState checkState() const { return Qt::CheckState(m_checkState); }
    void setCheckState(Qt::CheckState checkState) { m_checkState = quint8(checkState); }

    SearchResultItem item;

private:
    void appendChild(SearchResultTreeItem *child);

    SearchResultTreeItem *m_parent;
    QVector<SearchResultTreeItem *> m_children;
    // Last known row in the parent; checked before searching the siblings.
    mutable int m_rowHint = -1;
    // A search keeps one node per hit: the flags are packed behind the row.
    bool m_isPathNode = false;
    quint8 m_checkState = Qt::Checked;

    Q_DISABLE_COPY(SearchResultTreeItem)
};

} // namespace Internal
} // namespace Core
