#include "categorysortfiltermodel.h"

namespace Utils {

CategorySortFilterModel::CategorySortFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{}

bool CategorySortFilterModel::filterAcceptsRow(int sourceRow,
                                               const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);

    const QAbstractItemModel *model = sourceModel();
    const QRegExp regexp = filterRegExp();
    const QModelIndex category = model->index(sourceRow, 0, sourceParent);
    if (regexp.indexIn(model->data(category, filterRole()).toString()) != -1)
        return true;

    const int rows = model->rowCount(category);
    const int columns = model->columnCount(category);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex child = model->index(row, column, category);
            if (regexp.indexIn(model->data(child, filterRole()).toString()) != -1)
                return true;
        }
    }
    return false;
}

} // namespace Utils
