#pragma once

#include "classviewsymbolkey.h"
#include "classviewsymbollocation.h"

#include <QHash>
#include <QIcon>
#include <QSet>
#include <QSharedPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QStandardItem;
QT_END_NAMESPACE

namespace ClassView::Internal {

class SymbolTreeItemPrivate;

// One node of the parser's symbol trees. A tree is never changed once it is
// shared with another tree or with the GUI thread; rebuilding makes new items.
class SymbolTreeItem
{
    Q_DISABLE_COPY(SymbolTreeItem)

public:
    using Ptr = QSharedPointer<SymbolTreeItem>;
    using ConstPtr = QSharedPointer<const SymbolTreeItem>;

    SymbolTreeItem();
    ~SymbolTreeItem();

    void addLocation(const SymbolLocation &location);
    QSet<SymbolLocation> locations() const;

    // A null item is ignored.
    void setChild(const Ptr &item, const SymbolKey &key);
    Ptr child(const SymbolKey &key) const;
    int childCount() const;

    void setIcon(const QIcon &icon);
    QIcon icon() const;

    // Takes other's locations, icon and children; the children are shared.
    void shareContent(const ConstPtr &other);
    // Takes other's locations and icon and a deep copy of its children.
    void deepCopy(const ConstPtr &other);
    // Unites other into this item without changing other or anything below it.
    void merge(const ConstPtr &other);

    // Sorts the children and converts the locations of this item and of every
    // unfinished item below it once, so that fillStandardItem, which runs on
    // the GUI thread, only copies. Call it before the tree is shared; a later
    // change undoes it for the changed item.
    void finish();

    // Appends one row per child, sorted by key, without deeper rows.
    void fillStandardItem(QStandardItem *item) const;
    bool canFetchMore(QStandardItem *item) const;
    void fetchMore(QStandardItem *item) const;

private:
    std::unique_ptr<SymbolTreeItemPrivate> d;
};

} // namespace ClassView::Internal
