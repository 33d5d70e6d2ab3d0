/*
 * Declares a wizard's progress as a graph whose nodes only the progress side can create. Callers
 * get a node from addItem, attach page ids and successors to it, and then report page changes to
 * the progress by id. Signals on the progress, not on the items, announce changes, since an item
 * is no QObject.
 */
#pragma once

#include "utils_global.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Utils {

class WizardProgressItem;
class WizardProgressPrivate;
class WizardProgressItemPrivate;

// How far the user has come through a wizard: a graph of items, each standing
// for one or more pages, with the visited route and what comes next.
class ORBELIN_UTILS_EXPORT WizardProgress : public QObject
{
    Q_OBJECT

public:
    explicit WizardProgress(QObject *parent = nullptr);
    ~WizardProgress() override;

    WizardProgressItem *addItem(const QString &title);
    void removeItem(WizardProgressItem *item);

    void removePage(int pageId);

    WizardProgressItem *itemForPage(int pageId) const;

    WizardProgressItem *currentItem() const;
    WizardProgressItem *startItem() const;

    QList<WizardProgressItem *> items() const;
    QList<WizardProgressItem *> visitedItems() const;
    QList<WizardProgressItem *> reachableItems() const;

    bool isFinalItemReachable() const;

    void setCurrentPage(int pageId);
    void setStartPage(int pageId);

signals:
    // The signal arguments spell out Utils:: because string-based connections compare signatures
    // as text, and moc records them as written here.
    void currentItemChanged(Utils::WizardProgressItem *item);
    void itemChanged(Utils::WizardProgressItem *item);
    void itemAdded(Utils::WizardProgressItem *item);
    void itemRemoved(Utils::WizardProgressItem *item);
    void nextItemsChanged(Utils::WizardProgressItem *item,
                          const QList<Utils::WizardProgressItem *> &items);
    void nextShownItemChanged(Utils::WizardProgressItem *item,
                              Utils::WizardProgressItem *nextShownItem);
    void startItemChanged(Utils::WizardProgressItem *item);

private:
    friend class WizardProgressItem;
    friend class WizardProgressPrivate;

    // Points to a type that is only declared here, so its fields can change without recompiling
    // users of this header. Copying is disabled, as two objects would otherwise share one d.
    WizardProgressPrivate *d;
    Q_DISABLE_COPY(WizardProgress)
};

// One node of a WizardProgress; created and deleted only by its progress.
class ORBELIN_UTILS_EXPORT WizardProgressItem
{
public:
    void addPage(int pageId);
    QList<int> pages() const;
    void setNextItems(const QList<WizardProgressItem *> &items);
    QList<WizardProgressItem *> nextItems() const;
    WizardProgressItem *nextShownItem() const;

    QString title() const;
    bool titleWordWrap() const;

protected:
    // Not public, so code outside the friends cannot delete an item it was handed.
    virtual ~WizardProgressItem();

private:
    // Private, which leaves creation to the two friend classes below.
    WizardProgressItem(WizardProgress *progress, const QString &title);

    friend class WizardProgress;
    friend class WizardProgressPrivate;

    WizardProgressItemPrivate *d;
    Q_DISABLE_COPY(WizardProgressItem)
};

} // namespace Utils
