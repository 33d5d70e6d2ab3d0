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

} // namespace

class SymbolTreeItemPrivate
{
public:
    QSet<SymbolLocation> locations;
    QHash<SymbolKey, ChildEntry> children;
    QIcon icon;
};

SymbolTreeItem::SymbolTreeItem()
    : d(std::make_unique<SymbolTreeItemPrivate>())
{
}

SymbolTreeItem::~SymbolTreeItem() = default;

void SymbolTreeItem::addLocation(const SymbolLocation &location)
{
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

void SymbolTreeItem::fillStandardItem(QStandardItem *item) const
{
    if (!item)
        return;

    using Entry = QHash<SymbolKey, ChildEntry>::const_iterator;
    std::vector<Entry> entries;
    entries.reserve(size_t(d->children.size()));
    for (auto it = d->children.cbegin(), end = d->children.cend(); it != end; ++it)
        entries.push_back(it);
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.key() < b.key(); });

    QList<QStandardItem *> rows;
    rows.reserve(int(entries.size()));
    for (const Entry &entry : entries) {
        auto row = new QStandardItem;
        setSymbolKeyToItem(entry.key(), row);
        if (const Ptr &child = entry->item) {
            row->setData(child->d->icon, Qt::DecorationRole);
            if (!child->d->locations.isEmpty())
                row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
            row->setData(locationsToVariantList(child->d->locations), Constants::LocationsRole);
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
