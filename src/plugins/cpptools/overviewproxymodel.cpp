#include "overviewproxymodel.h"

#include <cplusplus/overviewmodel.h>
#include <cplusplus/symbol.h>

namespace CppTools::Internal {

OverviewProxyModel::OverviewProxyModel(CPlusPlus::OverviewModel *sourceModel, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sourceModel(sourceModel)
{
    setSourceModel(sourceModel);
}

OverviewProxyModel::~OverviewProxyModel() = default;

bool OverviewProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex sourceIndex = m_sourceModel->index(sourceRow, 0, sourceParent);
    if (const CPlusPlus::Symbol *symbol = m_sourceModel->symbolFromIndex(sourceIndex)) {
        if (symbol->isGenerated())
            return false;
    }
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

} // namespace CppTools::Internal
