#pragma once

#include "classviewsymbolkey.h"
#include "classviewsymbollocation.h"

#include <QSet>
#include <QVariantList>

QT_BEGIN_NAMESPACE
class QStandardItem;
QT_END_NAMESPACE

namespace ClassView::Internal {

// The item must not be null.
void setSymbolKeyToItem(const SymbolKey &key, QStandardItem *item);
SymbolKey symbolKeyFromItem(const QStandardItem *item);

QVariantList locationsToVariantList(const QSet<SymbolLocation> &locations);
QSet<SymbolLocation> variantListToLocations(const QVariantList &list);

// Brings item's rows, recursively, into line with target's, keeping the rows
// that are equal so that a view keeps their expansion and selection.
void syncItemChildren(QStandardItem *item, const QStandardItem *target);

} // namespace ClassView::Internal
