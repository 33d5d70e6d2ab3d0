/*
 * Narrows a flat keyword list to the entries that match the search text by keeping a table of
 * source rows instead of copied strings. filter() rebuilds that table inside a model reset and
 * picks the row to select, while the mapping methods read it to translate between proxy and source
 * positions. The last text and pattern are remembered, so that a new source model, or a reset or a
 * change of rows in the current one, runs the same filter again. The table must stay in ascending
 * order, because the way back from the source is a binary search.
 */
#include "indexfiltermodel.h"

#include "keywordmatcher.h"

#include <QStringListModel>

#include <algorithm>

namespace Help::Internal {

IndexFilterModel::IndexFilterModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

QModelIndex IndexFilterModel::filter(const QString &filter, const QString &wildcard)
{
    // The reset brackets the whole rebuild, since views must not read rows from a half-filled
    // table; both ways out have to end it.
    beginResetModel();
    m_filterText = filter;
    m_wildcard = wildcard;
    m_toSource.clear();

    QAbstractItemModel *source = sourceModel();
    // Without a search the table is the identity, and the keyword texts need not be read.
    if (filter.isEmpty() && wildcard.isEmpty()) {
        const int count = source ? source->rowCount() : 0;
        m_toSource.reserve(count);
        for (int i = 0; i < count; ++i)
            m_toSource.append(i);
        endResetModel();
        return index(0, 0);
    }

    const QStringList list = keywords();
    const KeywordMatcher matcher(filter, wildcard);
    m_toSource.reserve(list.size());
    int goodMatch = -1;
    int perfectMatch = -1;
    // For "label" over QLabel, Label, label, labels the table becomes 0 to 3. Label sets goodMatch
    // and perfectMatch to 1, then label, equal in case too, moves perfectMatch to 2, the row
    // returned.
    for (int i = 0; i < list.size(); ++i) {
        const QString &keyword = list.at(i);
        const int position = matcher.indexIn(keyword);
        if (position < 0)
            continue;
        m_toSource.append(i);
        const int row = m_toSource.size() - 1;
        // A wildcard match reports position 0 wherever it lies, so the start of the keyword is
        // compared separately.
        const bool startsWith = wildcard.isEmpty() ? position == 0
                                                   : keyword.startsWith(filter, Qt::CaseInsensitive);
        if (perfectMatch == -1 && startsWith) {
            if (goodMatch == -1)
                goodMatch = row;
            if (filter.size() == keyword.size())
                perfectMatch = row;
        } else if (perfectMatch != -1 && keyword == filter) {
            perfectMatch = row;
        }
    }
    // With an empty table row 0 does not exist, and index() turns it into the invalid result.
    if (perfectMatch == -1)
        perfectMatch = qMax(0, goodMatch);

    endResetModel();
    return index(perfectMatch, 0);
}

QModelIndex IndexFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    if (row < 0 || row >= m_toSource.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex IndexFilterModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

QModelIndex IndexFilterModel::sibling(int row, int column, const QModelIndex &idx) const
{
    // QAbstractProxyModel's own goes through the source, whose rows are not ours.
    return QAbstractItemModel::sibling(row, column, idx);
}

int IndexFilterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_toSource.size();
}

int IndexFilterModel::columnCount(const QModelIndex &parent) const
{
    QAbstractItemModel *source = sourceModel();
    return source ? source->columnCount(mapToSource(parent)) : 0;
}

Qt::DropActions IndexFilterModel::supportedDragActions() const
{
    QAbstractItemModel *source = sourceModel();
    return source ? source->supportedDragActions() : QAbstractProxyModel::supportedDragActions();
}

Qt::ItemFlags IndexFilterModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index)
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// The old source is disconnected while sourceModel() still returns it, and the filter runs last,
// when sourceModel() already returns the new one; otherwise the table would hold rows of the wrong
// model.
void IndexFilterModel::setSourceModel(QAbstractItemModel *sm)
{
    if (QAbstractItemModel *previous = sourceModel()) {
        disconnect(previous, &QAbstractItemModel::dataChanged, this, &IndexFilterModel::sourceDataChanged);
        disconnect(previous, &QAbstractItemModel::rowsInserted, this, &IndexFilterModel::sourceRowsInserted);
        disconnect(previous, &QAbstractItemModel::rowsRemoved, this, &IndexFilterModel::sourceRowsRemoved);
        disconnect(previous, &QAbstractItemModel::modelReset, this, &IndexFilterModel::sourceModelReset);
    }
    QAbstractProxyModel::setSourceModel(sm);
    if (sm) {
        connect(sm, &QAbstractItemModel::dataChanged, this, &IndexFilterModel::sourceDataChanged);
        connect(sm, &QAbstractItemModel::rowsInserted, this, &IndexFilterModel::sourceRowsInserted);
        connect(sm, &QAbstractItemModel::rowsRemoved, this, &IndexFilterModel::sourceRowsRemoved);
        connect(sm, &QAbstractItemModel::modelReset, this, &IndexFilterModel::sourceModelReset);
    }
    filter(m_filterText, m_wildcard);
}

QModelIndex IndexFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.parent().isValid()
        || proxyIndex.row() >= m_toSource.size() || !sourceModel()) {
        return QModelIndex();
    }
    return sourceModel()->index(m_toSource.at(proxyIndex.row()), proxyIndex.column());
}

// With a table of 0, 3, 5, source row 3 maps to row 1; for source row 4 the search stops at 5,
// which differs, so a filtered-out row gives an invalid index.
QModelIndex IndexFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return QModelIndex();
    const auto it = std::lower_bound(m_toSource.cbegin(), m_toSource.cend(), sourceIndex.row());
    if (it == m_toSource.cend() || *it != sourceIndex.row())
        return QModelIndex();
    return index(int(it - m_toSource.cbegin()), sourceIndex.column());
}

void IndexFilterModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    QModelIndex first = mapFromSource(topLeft);
    if (!first.isValid())
        first = index(0, topLeft.column());
    QModelIndex last = mapFromSource(bottomRight);
    if (!last.isValid())
        last = index(0, bottomRight.column());
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last);
}

// Source rows behind the removed ones have moved up, so the stored numbers are rebuilt rather than
// patched.
void IndexFilterModel::sourceRowsRemoved(const QModelIndex &, int, int)
{
    filter(m_filterText, m_wildcard);
}

void IndexFilterModel::sourceRowsInserted(const QModelIndex &, int, int)
{
    filter(m_filterText, m_wildcard);
}

void IndexFilterModel::sourceModelReset()
{
    filter(m_filterText, m_wildcard);
}

QStringList IndexFilterModel::keywords() const
{
    QAbstractItemModel *source = sourceModel();
    if (!source)
        return QStringList();
    // A string list model hands over its list in one call, which spares an index and a QVariant
    // per keyword.
    if (auto list = qobject_cast<QStringListModel *>(source))
        return list->stringList();
    QStringList result;
    const int count = source->rowCount();
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(source->index(i, 0).data().toString());
    return result;
}

} // namespace Help::Internal
