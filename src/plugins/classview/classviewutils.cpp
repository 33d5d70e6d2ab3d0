#include "classviewutils.h"

#include "classviewconstants.h"

#include <QStandardItem>

namespace ClassView::Internal {

void setSymbolKeyToItem(const SymbolKey &key, QStandardItem *item)
{
    item->setData(key.name(), Constants::NameRole);
    item->setData(key.type(), Constants::TypeTextRole);
    item->setData(key.iconKind(), Constants::IconKindRole);
}

SymbolKey symbolKeyFromItem(const QStandardItem *item)
{
    const QString name = item->data(Constants::NameRole).toString();
    const QString type = item->data(Constants::TypeTextRole).toString();
    bool ok = false;
    int iconKind = item->data(Constants::IconKindRole).toInt(&ok);
    if (!ok)
        iconKind = 0;
    return SymbolKey(name, type, iconKind);
}

QVariantList locationsToVariantList(const QSet<SymbolLocation> &locations)
{
    QVariantList list;
    list.reserve(locations.size());
    for (const SymbolLocation &location : locations)
        list.append(QVariant::fromValue(location));
    return list;
}

QSet<SymbolLocation> variantListToLocations(const QVariantList &list)
{
    QSet<SymbolLocation> locations;
    for (const QVariant &variant : list) {
        if (variant.canConvert<SymbolLocation>())
            locations.insert(variant.value<SymbolLocation>());
    }
    return locations;
}

// Inserts copies of target's rows first to last before row, then fills them.
// Rows inserted as a list get the model but do not pass it on to rows below
// them, so each copy joins the model empty.
static void insertClones(QStandardItem *item, int row, const QStandardItem *target, int first,
                         int last)
{
    QList<QStandardItem *> clones;
    clones.reserve(last - first);
    for (int t = first; t < last; ++t)
        clones.append(target->child(t)->clone());
    item->insertRows(row, clones);
    for (int i = 0; i < clones.size(); ++i)
        syncItemChildren(clones.at(i), target->child(first + i));
}

// Rows are removed and inserted a run at a time: each call shifts the rows
// after it, so row-by-row changes would grow with the square of the rows.
void syncItemChildren(QStandardItem *item, const QStandardItem *target)
{
    if (!item || !target)
        return;

    int n = item->rowCount();
    const int m = target->rowCount();
    // Rows before j are equal in both.
    int j = 0;
    while (j < n && j < m) {
        const QStandardItem *targetRow = target->child(j);
        const SymbolKey b = symbolKeyFromItem(targetRow);
        SymbolKey a = symbolKeyFromItem(item->child(j));
        int end = j;
        while (a < b && ++end < n)
            a = symbolKeyFromItem(item->child(end));
        if (end > j) {
            item->removeRows(j, end - j);
            n -= end - j;
            if (j == n)
                break;
        }
        if (a == b) {
            syncItemChildren(item->child(j), targetRow);
            ++j;
            continue;
        }
        int t = j + 1;
        while (t < m && symbolKeyFromItem(target->child(t)) < a)
            ++t;
        insertClones(item, j, target, j, t);
        n += t - j;
        j = t;
    }
    if (j < n)
        item->removeRows(j, n - j);
    else if (j < m)
        insertClones(item, j, target, j, m);
}

} // namespace ClassView::Internal
