/*
 * Keeps the nodes of the results tree, each holding its hit, its parent and an owned list of
 * children. Appending and inserting note the row of the new child as a hint, which rowInParent()
 * checks before it searches the siblings. Insertions leave the hints of later siblings behind;
 * they are corrected one by one on lookup or all at once by updateChildRows(). Sorted insertion
 * takes two calls, findInsertPosition() for the row and then insertChild().
 */
#include "searchresulttreeitems.h"

#include <algorithm>

namespace Core {
namespace Internal {

// Only stores the parent; the node enters the parent's list through appendChild() or
// insertChild().
SearchResultTreeItem::SearchResultTreeItem(const SearchResultItem &item,
                                           SearchResultTreeItem *parent)
    : item(item)
    , m_parent(parent)
{
}

SearchResultTreeItem::SearchResultTreeItem(SearchResultItem &&item, SearchResultTreeItem *parent)
    : item(std::move(item))
    , m_parent(parent)
{
}

SearchResultTreeItem::~SearchResultTreeItem()
{
    clearChildren();
}

// A node without a parent reports row 0. If a child was added at row 5 and two rows went in front,
// the search starts at 5 and finds it at 7.
int SearchResultTreeItem::rowInParent() const
{
    if (!m_parent)
        return 0;
    const QVector<SearchResultTreeItem *> &siblings = m_parent->m_children;
    // Rows are only ever inserted, so a sorted insertion in front of this row
    // moves it forward: look from the last known row on, then everywhere.
    auto self = const_cast<SearchResultTreeItem *>(this);
    // The bound turns the initial -1 into 0 and a hint beyond the end into the size, which the
    // next check keeps away from at().
    const int from = qBound(0, m_rowHint, siblings.size());
    if (from < siblings.size() && siblings.at(from) == self)
        return from;
    m_rowHint = siblings.indexOf(self, from);
    if (m_rowHint < 0)
        m_rowHint = siblings.indexOf(self);
    return m_rowHint;
}

static bool lessThanByText(SearchResultTreeItem *item, const QString &text)
{
    return item->item.lineText < text;
}

// The children must already be sorted by lineText, case-sensitively, for the binary search to
// work. Among "a", "c" and "e", the text "c" gives 1 with the existing node, "d" gives 2 with
// nullptr. existingItem may be null.
int SearchResultTreeItem::findInsertPosition(const QString &text,
                                             SearchResultTreeItem **existingItem) const
{
    const auto insertionPosition = std::lower_bound(m_children.begin(), m_children.end(),
                                                    text, lessThanByText);
    if (existingItem) {
        *existingItem = insertionPosition != m_children.end()
                && (*insertionPosition)->item.lineText == text
            ? *insertionPosition : nullptr;
    }
    return int(insertionPosition - m_children.begin());
}

void SearchResultTreeItem::appendChild(const SearchResultItem &item)
{
    appendChild(new SearchResultTreeItem(item, this));
}

void SearchResultTreeItem::appendChild(SearchResultItem &&item)
{
    appendChild(new SearchResultTreeItem(std::move(item), this));
}

void SearchResultTreeItem::appendChild(SearchResultTreeItem *child)
{
    // The size before appending is the row the child is about to get.
    child->m_rowHint = m_children.size();
    m_children.append(child);
}

void SearchResultTreeItem::reserveChildren(int count)
{
    // With 100 children at capacity 100, a batch of 10 needs 110 and reserves 200.
    const int needed = m_children.size() + count;
    // Geometric growth, or many small batches would copy the list each time.
    if (needed > m_children.capacity())
        m_children.reserve(qMax(needed, 2 * m_children.capacity()));
}

void SearchResultTreeItem::insertChild(int index, const SearchResultItem &item)
{
    insertChild(index, new SearchResultTreeItem(item, this));
}

// Takes ownership of child, whose parent must already be this node. Index may run from 0 to
// childCount().
void SearchResultTreeItem::insertChild(int index, SearchResultTreeItem *child)
{
    child->m_rowHint = index;
    m_children.insert(index, child);
}

void SearchResultTreeItem::clearChildren()
{
    // Each child deletes its own children in turn, so pointers to any node below this one become
    // invalid.
    qDeleteAll(m_children);
    m_children.clear();
}

// One pass over the children. With 1000 rows newly in front, each lookup by an old hint would
// otherwise walk about 1000 siblings.
void SearchResultTreeItem::updateChildRows()
{
    for (int row = 0; row < m_children.size(); ++row)
        m_children.at(row)->m_rowHint = row;
}

} // namespace Internal
} // namespace Core
