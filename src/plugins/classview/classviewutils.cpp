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

void syncItemChildren(QStandardItem *item, const QStandardItem *target)
{
    if (!item || !target)
        return;

    int n = item->rowCount();
    const int m = target->rowCount();
    int j = 0;
    while (j < n && j < m) {
        const SymbolKey a = symbolKeyFromItem(item->child(j));
        const QStandardItem *targetRow = target->child(j);
        const SymbolKey b = symbolKeyFromItem(targetRow);
        if (a < b) {
            item->removeRow(j);
            --n;
        } else if (a == b) {
            syncItemChildren(item->child(j), targetRow);
            ++j;
        } else {
            QStandardItem *clone = targetRow->clone();
            item->insertRow(j, clone);
            syncItemChildren(clone, targetRow);
            ++n;
            ++j;
        }
    }
    for (; j < m; ++j) {
        const QStandardItem *targetRow = target->child(j);
        QStandardItem *clone = targetRow->clone();
        item->appendRow(clone);
        syncItemChildren(clone, targetRow);
    }
    while (j < n) {
        item->removeRow(j);
        --n;
    }
}

} // namespace ClassView::Internal
