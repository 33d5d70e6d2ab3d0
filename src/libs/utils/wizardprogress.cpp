/*
 * Models the steps of a wizard as an acyclic graph of items, each standing for one or more pages,
 * and tracks the way taken through it. WizardProgress owns the items and maps page ids to them;
 * WizardProgressItem changes links and pages, reaching into the private data of its progress
 * object to keep both sides consistent. setCurrentPage extends or shortens the visited items, and
 * updateReachableItems then adds the expected rest. A page must be mapped with addPage before it
 * can become the start or current page.
 */
#include "wizardprogress.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QtDebug>

namespace Utils {

class WizardProgressItemPrivate
{
public:
    QString title;
    bool titleWordWrap = false;
    WizardProgress *progress = nullptr;
    QList<int> pages;
    QList<WizardProgressItem *> nextItems;
    // Mirror of nextItems: a link from A to B is in A's nextItems and in B's prevItems, and both
    // must change together.
    QList<WizardProgressItem *> prevItems;
    // The branch expected to be taken; null or one of nextItems.
    WizardProgressItem *nextShownItem = nullptr;
};

class WizardProgressPrivate
{
public:
    static bool isNextItem(WizardProgressItem *item, WizardProgressItem *nextItem);
    QList<WizardProgressItem *> singlePathBetween(WizardProgressItem *fromItem,
                                                  WizardProgressItem *toItem) const;
    void updateReachableItems();
    void setNextShownItem(WizardProgressItem *item, WizardProgressItem *nextShownItem);

    WizardProgress *q = nullptr;
    // A page belongs to at most one item, while an item may have several pages.
    QMap<int, WizardProgressItem *> itemForPage;
    QSet<WizardProgressItem *> items;
    // The way taken so far, in order; currentItem is its last entry, or null when it is empty.
    QList<WizardProgressItem *> visitedItems;
    // The visited items followed by the expected ones; rebuilt by updateReachableItems, so do not
    // edit it elsewhere without calling that.
    QList<WizardProgressItem *> reachableItems;
    WizardProgressItem *currentItem = nullptr;
    WizardProgressItem *startItem = nullptr;
};

// Whether nextItem can be reached from item by following next links.
bool WizardProgressPrivate::isNextItem(WizardProgressItem *item, WizardProgressItem *nextItem)
{
    QHash<WizardProgressItem *, bool> visited;
    QList<WizardProgressItem *> workingItems = item->nextItems();
    while (!workingItems.isEmpty()) {
        WizardProgressItem *next = workingItems.takeFirst();
        if (next == nextItem)
            return true;
        // Routes may join again, so an item is expanded only once. The start counts only if a link
        // leads back to it, which is why setNextItems compares the item itself separately.
        if (visited.contains(next))
            continue;
        visited.insert(next, true);
        workingItems.append(next->nextItems());
    }
    return false;
}

// The items after fromItem up to toItem, when toItem is reached on exactly one route.
QList<WizardProgressItem *> WizardProgressPrivate::singlePathBetween(
        WizardProgressItem *fromItem, WizardProgressItem *toItem) const
{
    WizardProgressItem *item = fromItem;
    if (!item)
        item = startItem;
    if (!item)
        return {};

    // A direct link wins even if a longer route exists: with A to B, B to C and A to C, the path
    // from A to C is just C.
    if (item->nextItems().contains(toItem))
        return {toItem};

    QHash<WizardProgressItem *, QHash<WizardProgressItem *, bool>> visitedItemsToParents;
    QList<QPair<WizardProgressItem *, WizardProgressItem *>> workingItems;
    for (WizardProgressItem *next : item->nextItems())
        workingItems.append(qMakePair(next, item));

    while (!workingItems.isEmpty()) {
        const QPair<WizardProgressItem *, WizardProgressItem *> itemPair = workingItems.takeFirst();
        QHash<WizardProgressItem *, bool> &parents = visitedItemsToParents[itemPair.first];
        // Each arrival records its parent, but only the first one expands the item; later ones
        // matter only as proof of another route.
        const bool firstVisit = parents.isEmpty();
        parents.insert(itemPair.second, true);
        if (!firstVisit)
            continue;
        for (WizardProgressItem *next : itemPair.first->nextItems())
            workingItems.append(qMakePair(next, itemPair.first));
    }

    if (!visitedItemsToParents.contains(toItem))
        return {};

    QList<WizardProgressItem *> path;
    WizardProgressItem *it = toItem;
    // Walks back from toItem over the recorded parents. For A to B to C it returns B, C without
    // the start A. If A leads to both B and C and both lead to D, D has two parents and the path
    // from A to D is empty. The walk ends because setNextItems admits no cycles.
    while (true) {
        path.prepend(it);
        const auto itParents = visitedItemsToParents.constFind(it);
        if (itParents == visitedItemsToParents.constEnd())
            return {};
        if (itParents->count() > 1)
            return {};
        it = itParents->constBegin().key();
        if (it == item)
            return path;
    }
}

void WizardProgressPrivate::updateReachableItems()
{
    reachableItems = visitedItems;
    WizardProgressItem *item = nullptr;
    if (!visitedItems.isEmpty()) {
        item = visitedItems.last();
    } else if (startItem) {
        item = startItem;
        reachableItems.append(item);
    }
    if (!item)
        return;
    // Continues from the last visited item along the expected branches. With A and B visited and B
    // expecting C, the list is A, B, C; it stops at a fork where no branch is chosen yet.
    while (item->nextShownItem()) {
        item = item->nextShownItem();
        reachableItems.append(item);
    }
}

void WizardProgressPrivate::setNextShownItem(WizardProgressItem *item,
                                             WizardProgressItem *nextShownItem)
{
    WizardProgressItemPrivate *itemD = item->d;
    if (itemD->nextShownItem == nextShownItem)
        return;
    // Refuses an item that is not linked, so callers must update nextItems first.
    if (nextShownItem && !itemD->nextItems.contains(nextShownItem))
        return;
    itemD->nextShownItem = nextShownItem;
    updateReachableItems();
    emit q->nextShownItemChanged(item, nextShownItem);
}

WizardProgress::WizardProgress(QObject *parent)
    : QObject(parent), d(new WizardProgressPrivate)
{
    d->q = this;
}

WizardProgress::~WizardProgress()
{
    // An item's destructor touches only its own data, so the order of deletion does not matter.
    for (WizardProgressItem *item : qAsConst(d->items))
        delete item;
    delete d;
}

WizardProgressItem *WizardProgress::addItem(const QString &title)
{
    auto item = new WizardProgressItem(this, title);
    d->items.insert(item);
    emit itemAdded(item);
    return item;
}

void WizardProgress::removeItem(WizardProgressItem *item)
{
    if (!d->items.contains(item)) {
        qWarning("WizardProgress::removeItem: Item is not a part of the wizard");
        return;
    }

    // Unlink it from the graph first so that no field refers to it afterwards.
    const QList<WizardProgressItem *> prevItems = item->d->prevItems;
    for (WizardProgressItem *prev : prevItems) {
        if (prev->d->nextShownItem == item)
            prev->d->nextShownItem = nullptr;
        prev->d->nextItems.removeOne(item);
    }
    for (WizardProgressItem *next : item->d->nextItems)
        next->d->prevItems.removeOne(item);
    item->d->nextItems.clear();
    item->d->prevItems.clear();
    item->d->nextShownItem = nullptr;
    d->visitedItems.removeOne(item);
    // Falls back to the step before, keeping currentItem the last visited one.
    if (d->currentItem == item)
        d->currentItem = d->visitedItems.isEmpty() ? nullptr : d->visitedItems.last();
    if (d->startItem == item)
        d->startItem = nullptr;

    d->updateReachableItems();

    // Emitted after the unlinking but before the deletion, so that receivers can still read the
    // item's title and pages.
    emit itemRemoved(item);

    for (int pageId : item->pages())
        d->itemForPage.remove(pageId);
    d->items.remove(item);
    delete item;
}

void WizardProgress::removePage(int pageId)
{
    const auto it = d->itemForPage.find(pageId);
    if (it == d->itemForPage.end()) {
        qWarning("WizardProgress::removePage: page is not a part of the wizard");
        return;
    }
    WizardProgressItem *item = it.value();
    d->itemForPage.erase(it);
    item->d->pages.removeOne(pageId);
}

WizardProgressItem *WizardProgress::itemForPage(int pageId) const
{
    return d->itemForPage.value(pageId);
}

WizardProgressItem *WizardProgress::currentItem() const
{
    return d->currentItem;
}

WizardProgressItem *WizardProgress::startItem() const
{
    return d->startItem;
}

QList<WizardProgressItem *> WizardProgress::items() const
{
    return d->items.values();
}

QList<WizardProgressItem *> WizardProgress::visitedItems() const
{
    return d->visitedItems;
}

QList<WizardProgressItem *> WizardProgress::reachableItems() const
{
    return d->reachableItems;
}

bool WizardProgress::isFinalItemReachable() const
{
    // True when the expected way runs to an item without successors; at an undecided fork the last
    // item still has some, giving false.
    if (d->reachableItems.isEmpty())
        return false;
    return d->reachableItems.last()->nextItems().isEmpty();
}

void WizardProgress::setCurrentPage(int pageId)
{
    // QWizard reports -1 when it has no current page. The reachable items then start from the
    // start item again, and currentItemChanged is not emitted.
    if (pageId < 0) { // reset history
        d->currentItem = nullptr;
        d->visitedItems.clear();
        d->reachableItems.clear();
        d->updateReachableItems();
        return;
    }

    WizardProgressItem *item = d->itemForPage.value(pageId);
    if (!item) {
        qWarning("WizardProgress::setCurrentPage: page is not mapped to any wizard progress item");
        return;
    }

    // Moving between pages of one item is no change of step.
    if (d->currentItem == item)
        return;

    // The first step onto the start item has no path, as no item leads to itself, so it is let
    // through separately.
    const bool currentStartItem = !d->currentItem && d->startItem && d->startItem == item;

    const QList<WizardProgressItem *> singleItemPath = d->singlePathBetween(d->currentItem, item);
    const int prevItemIndex = d->visitedItems.indexOf(item);

    if (singleItemPath.isEmpty() && prevItemIndex < 0 && !currentStartItem) {
        qWarning("WizardProgress::setCurrentPage: new current item is not directly reachable "
                 "from the old current item");
        return;
    }

    if (prevItemIndex >= 0) {
        // Going back cuts the history after the item: from A, B, C back to B leaves A, B.
        while (d->visitedItems.count() > prevItemIndex + 1)
            d->visitedItems.removeLast();
    } else {
        // The path leaves out its origin. On a first jump from start item A to C by way of B the
        // path is B, C, so A is put in front; on A itself the path is empty and only A is added.
        if ((!d->currentItem && d->startItem && !singleItemPath.isEmpty()) || currentStartItem)
            d->visitedItems.append(d->startItem);
        d->visitedItems.append(singleItemPath);
    }

    d->currentItem = item;
    // Must follow the new history and precede the signal, so that receivers see matching lists.
    d->updateReachableItems();

    emit currentItemChanged(item);
}

void WizardProgress::setStartPage(int pageId)
{
    WizardProgressItem *item = d->itemForPage.value(pageId);
    if (!item) {
        qWarning("WizardProgress::setStartPage: page is not mapped to any wizard progress item");
        return;
    }

    d->startItem = item;
    d->updateReachableItems();

    // Emitted even if the start item stays the same.
    emit startItemChanged(item);
}

WizardProgressItem::WizardProgressItem(WizardProgress *progress, const QString &title)
    : d(new WizardProgressItemPrivate)
{
    d->title = title;
    d->progress = progress;
}

WizardProgressItem::~WizardProgressItem()
{
    delete d;
}

void WizardProgressItem::addPage(int pageId)
{
    WizardProgressPrivate *progressD = d->progress->d;
    // Also catches a page held by another item.
    if (progressD->itemForPage.contains(pageId)) {
        qWarning("WizardProgress::addPage: Page is already added to the item");
        return;
    }
    d->pages.append(pageId);
    progressD->itemForPage.insert(pageId, this);
}

QList<int> WizardProgressItem::pages() const
{
    return d->pages;
}

void WizardProgressItem::setNextItems(const QList<WizardProgressItem *> &items)
{
    for (WizardProgressItem *nextItem : items) {
        // A link back to this item, direct or over others, would make the walks along the links
        // endless. One bad entry rejects the whole list before anything is changed.
        if (nextItem == this || WizardProgressPrivate::isNextItem(nextItem, this)) {
            qWarning("WizardProgress::setNextItems: Setting one of the next items would create a cycle");
            return;
        }
    }

    if (d->nextItems == items)
        return;

    WizardProgressPrivate *progressD = d->progress->d;
    // Done while the old list is still in place, so the expected branch is never outside
    // nextItems. A branch that is also in the new list stays chosen.
    if (!items.contains(d->nextShownItem))
        progressD->setNextShownItem(this, nullptr);

    for (WizardProgressItem *oldNext : qAsConst(d->nextItems))
        oldNext->d->prevItems.removeOne(this);
    d->nextItems = items;
    for (WizardProgressItem *newNext : items)
        newNext->d->prevItems.append(this);

    progressD->updateReachableItems();
    emit d->progress->nextItemsChanged(this, items);

    // A single successor leaves no choice and becomes the expected branch. This has to wait until
    // nextItems holds it, or setNextShownItem would refuse.
    if (items.count() == 1)
        progressD->setNextShownItem(this, items.first());
}

QList<WizardProgressItem *> WizardProgressItem::nextItems() const
{
    return d->nextItems;
}

WizardProgressItem *WizardProgressItem::nextShownItem() const
{
    return d->nextShownItem;
}

QString WizardProgressItem::title() const
{
    return d->title;
}

bool WizardProgressItem::titleWordWrap() const
{
    return d->titleWordWrap;
}

} // namespace Utils
