/*
 * Hides generated symbols and sorts the remaining rows by their display text, fetching that text
 * as late as possible. lessThan first compares the names cached by sortKey and calls shownText
 * only if they do not decide. Both fill one cache, which signals of the source model clear.
 */
#include "overviewproxymodel.h"

#include <cplusplus/overviewmodel.h>
#include <cplusplus/symbol.h>

namespace CppTools::Internal {

namespace {

// The overview model puts a keyword or a sign before the names of
// Objective-C declarations; all other texts start with the name.
bool textStartsWithName(const CPlusPlus::Symbol *symbol)
{
    return symbol && !symbol->isObjCForwardClassDeclaration()
            && !symbol->isObjCForwardProtocolDeclaration() && !symbol->isObjCProtocol()
            && !symbol->isObjCClass() && !symbol->isObjCPropertyDeclaration()
            && !symbol->isObjCMethod();
}

} // namespace

OverviewProxyModel::OverviewProxyModel(CPlusPlus::OverviewModel *sourceModel, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sourceModel(sourceModel)
{
    // Before setSourceModel, so the keys go before the proxy re-sorts.
    const auto forget = [this] { m_sortKeys.clear(); };
    connect(sourceModel, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(sourceModel, &QAbstractItemModel::dataChanged, this, forget);
    connect(sourceModel, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
    connect(sourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    setSourceModel(sourceModel);
}

OverviewProxyModel::~OverviewProxyModel() = default;

bool OverviewProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex sourceIndex = m_sourceModel->index(sourceRow, 0, sourceParent);
    // A row without a symbol is left to the base class filter.
    if (const CPlusPlus::Symbol *symbol = m_sourceModel->symbolFromIndex(sourceIndex)) {
        if (symbol->isGenerated())
            return false;
    }
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool OverviewProxyModel::lessThan(const QModelIndex &sourceLeft,
                                  const QModelIndex &sourceRight) const
{
    // The shortcut below holds only for plain comparison of display texts. Locale-aware collation
    // need not be decided by the first differing character.
    if (sortRole() != Qt::DisplayRole || isSortLocaleAware())
        return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    const Qt::CaseSensitivity cs = sortCaseSensitivity();
    // Both references stay usable while the second call inserts, because unordered_map does not
    // move its elements on a rehash. A container that moves them would leave left dangling.
    SortKey &left = sortKey(sourceLeft);
    SortKey &right = sortKey(sourceRight);
    // Both texts start with the names: a difference before the shorter name
    // ends is where the texts differ first.
    if (left.nameLeads && right.nameLeads) {
        // "size" and "sort" differ at the second character, so no display text is needed. "add"
        // and "addAll" agree over the common 3 characters, and what follows "add" in the full text
        // has to decide.
        const int common = qMin(left.name.size(), right.name.size());
        const int order = QStringRef(&left.name, 0, common)
                .compare(QStringRef(&right.name, 0, common), cs);
        if (order != 0)
            return order < 0;
    }
    return shownText(sourceLeft, left).compare(shownText(sourceRight, right), cs) < 0;
}

OverviewProxyModel::SortKey &OverviewProxyModel::sortKey(const QModelIndex &sourceIndex) const
{
    const void *id = sourceIndex.internalPointer();
    auto it = m_sortKeys.find(id);
    if (it != m_sortKeys.end())
        return it->second;
    SortKey key;
    // Without a leading name the key stays nameless, and lessThan goes straight to the full texts.
    key.nameLeads = textStartsWithName(m_sourceModel->symbolFromIndex(sourceIndex));
    if (key.nameLeads)
        key.name = m_sourceModel->data(sourceIndex, Qt::EditRole).toString();
    return m_sortKeys.emplace(id, std::move(key)).first->second;
}

const QString &OverviewProxyModel::shownText(const QModelIndex &sourceIndex, SortKey &key) const
{
    // The flag, not an empty text, marks a missing value, so a row whose text is empty is fetched
    // only once too.
    if (!key.hasText) {
        key.text = m_sourceModel->data(sourceIndex, Qt::DisplayRole).toString();
        key.hasText = true;
    }
    return key.text;
}

} // namespace CppTools::Internal
