/*
 * Filters top-level rows by their own text and that of their direct children, and leaves rows
 * below them to the base class.
 */
#include "categorysortfiltermodel.h"

#include <QRegularExpression>

namespace Utils {

CategorySortFilterModel::CategorySortFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{}

bool CategorySortFilterModel::filterAcceptsRow(int sourceRow,
                                               const QModelIndex &sourceParent) const
{
    // Children are tested on their own, so a category that matches only by its own name can be
    // shown without any children.
    if (sourceParent.isValid())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);

    const QAbstractItemModel *model = sourceModel();
    // The filter is either a QRegExp or a QRegularExpression, whichever the
    // caller set last; the other one is left empty and would match anything.
    const QRegExp regexp = filterRegExp();
    const QRegularExpression expression = filterRegularExpression();
    // With both patterns empty the QRegExp is used, and as an empty one matches at index 0, every
    // category is accepted.
    const bool useRegExp = !regexp.pattern().isEmpty() || expression.pattern().isEmpty();
    const auto matches = [&](const QModelIndex &index) {
        const QString text = model->data(index, filterRole()).toString();
        return useRegExp ? regexp.indexIn(text) != -1 : expression.match(text).hasMatch();
    };
    const QModelIndex category = model->index(sourceRow, 0, sourceParent);
    if (matches(category))
        return true;

    const int rows = model->rowCount(category);
    const int columns = model->columnCount(category);
    for (int row = 0; row < rows; ++row) {
        // Each column of a child counts here, whatever filterKeyColumn() is, while the category
        // itself is tested in column 0 only.
        for (int column = 0; column < columns; ++column) {
            if (matches(model->index(row, column, category)))
                return true;
        }
    }
    return false;
}

} // namespace Utils
