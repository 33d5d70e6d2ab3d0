#include "classviewsymboltreeitem.h"

#include "classviewutils.h"

#include <QStandardItem>

#include <algorithm>
#include <vector>

namespace ClassView::Internal {

namespace {

// A child that came from another tree (shared, not deep-copied) is borrowed:
// this item may never change it, and copies it the first time a merge has
// to reach into it. Built trees stay unchanged, and merging thousands of
// document trees costs only the keys that they have in common.
struct ChildEntry
{
    SymbolTreeItem::Ptr item;
    bool borrowed = false;
};

struct SortedChild
{
    SymbolKey key;
    SymbolTreeItem::Ptr item;
};

} // namespace

class SymbolTreeItemPrivate
{
public:
    void changed() { finished = false; }

    QSet<SymbolLocation> locations;
    QHash<SymbolKey, ChildEntry> children;
    QIcon icon;

    // Made by finish().
    bool finished = false;
    std::vector<SortedChild> sortedChildren;
    QVariant locationsVariant;
};

namespace {

std::vector<SortedChild> sortedChildren(const QHash<SymbolKey, ChildEntry> &children)
{
    std::vector<SortedChild> sorted;
    sorted.reserve(size_t(children.size()));
    for (auto it = children.cbegin(), end = children.cend(); it != end; ++it)
        sorted.push_back(SortedChild{it.key(), it->item});
    std::sort(sorted.begin(), sorted.end(),
              [](const SortedChild &a, const SortedChild &b) { return a.key < b.key; });
    return sorted;
}

} // namespace

SymbolTreeItem::SymbolTreeItem()
    : d(std::make_unique<SymbolTreeItemPrivate>())
{
}

SymbolTreeItem::~SymbolTreeItem() = default;

void SymbolTreeItem::addLocation(const SymbolLocation &location)
{
    d->changed();
    d->locations.insert(location);
}

QSet<SymbolLocation> SymbolTreeItem::locations() const
{
    return d->locations;
}

void SymbolTreeItem::setChild(const Ptr &item, const SymbolKey &key)
{
    if (item.isNull())
        return;
    d->changed();
    d->children.insert(key, ChildEntry{item, false});
}

SymbolTreeItem::Ptr SymbolTreeItem::child(const SymbolKey &key) const
{
    const auto it = d->children.constFind(key);
    return it == d->children.constEnd() ? Ptr() : it->item;
}

int SymbolTreeItem::childCount() const
{
    return d->children.size();
}

void SymbolTreeItem::setIcon(const QIcon &icon)
{
    d->icon = icon;
}

QIcon SymbolTreeItem::icon() const
{
    return d->icon;
}

void SymbolTreeItem::shareContent(const ConstPtr &other)
{
    if (other.isNull())
        return;
    d->changed();
    d->locations = other->d->locations;
    d->icon = other->d->icon;
    d->children = other->d->children;
    for (ChildEntry &entry : d->children)
        entry.borrowed = true;
}

void SymbolTreeItem::deepCopy(const ConstPtr &other)
{
    if (other.isNull())
        return;
    d->changed();
    d->locations = other->d->locations;
    d->icon = other->d->icon;
    d->children.clear();
    d->children.reserve(other->d->children.size());
    for (auto it = other->d->children.cbegin(), end = other->d->children.cend(); it != end; ++it) {
        Ptr copy(new SymbolTreeItem);
        copy->deepCopy(it->item);
        d->children.insert(it.key(), ChildEntry{copy, false});
    }
}

void SymbolTreeItem::merge(const ConstPtr &other)
{
    if (other.isNull())
        return;
    d->changed();
    if (d->locations.isEmpty())
        d->locations = other->d->locations;
    else
        d->locations.unite(other->d->locations);

    for (auto it = other->d->children.cbegin(), end = other->d->children.cend(); it != end; ++it) {
        const auto mine = d->children.find(it.key());
        if (mine == d->children.end()) {
            d->children.insert(it.key(), ChildEntry{it->item, true});
            continue;
        }
        if (mine->borrowed) {
            Ptr own(new SymbolTreeItem);
            own->shareContent(mine->item);
            mine->item = own;
            mine->borrowed = false;
        }
        mine->item->merge(it->item);
    }
}

void SymbolTreeItem::finish()
{
    if (d->finished)
        return;
    for (const ChildEntry &entry : qAsConst(d->children))
        entry.item->finish();
    d->sortedChildren = sortedChildren(d->children);
    d->locationsVariant = locationsToVariantList(d->locations);
    d->finished = true;
}

void SymbolTreeItem::fillStandardItem(QStandardItem *item) const
{
    if (!item)
        return;

    const std::vector<SortedChild> sorted = d->finished ? std::vector<SortedChild>()
                                                        : sortedChildren(d->children);
    const std::vector<SortedChild> &children = d->finished ? d->sortedChildren : sorted;

    QList<QStandardItem *> rows;
    rows.reserve(int(children.size()));
    for (const SortedChild &entry : children) {
        auto row = new QStandardItem;
        setSymbolKeyToItem(entry.key, row);
        if (const SymbolTreeItemPrivate *child = entry.item ? entry.item->d.get() : nullptr) {
            // A null icon reads back the same as none.
            if (!child->icon.isNull())
                row->setData(child->icon, Qt::DecorationRole);
            if (!child->locations.isEmpty() && !(row->flags() & Qt::ItemIsDragEnabled))
                row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
            row->setData(child->finished ? child->locationsVariant
                                         : QVariant(locationsToVariantList(child->locations)),
                         Constants::LocationsRole);
        }
        rows.append(row);
    }
    if (!rows.isEmpty())
        item->appendRows(rows);
}

bool SymbolTreeItem::canFetchMore(QStandardItem *item) const
{
    return item && item->rowCount() < d->children.size();
}

void SymbolTreeItem::fetchMore(QStandardItem *item) const
{
    if (item)
        fillStandardItem(item);
}

} // namespace ClassView::Internal
