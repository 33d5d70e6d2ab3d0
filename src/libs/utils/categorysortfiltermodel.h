#pragma once

#include "utils_global.h"

#include <QSortFilterProxyModel>

namespace Utils {

// For two-level models: a category stays visible when it or one of its
// children matches the filter.
class ORBELIN_UTILS_EXPORT CategorySortFilterModel : public QSortFilterProxyModel
{
public:
    explicit CategorySortFilterModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

} // namespace Utils
