#include "indexfiltermodel.h"

#include <QRegExp>
#include <QStringListModel>

#include <algorithm>

namespace Help::Internal {

namespace {

// Finds keywords that contain a text, case ignored, as QString's own
// case-insensitive search does, only faster where both are plain ASCII
// (whose folding is the ASCII lower case; any other unit may fold into ASCII).
class Matcher
{
public:
    Matcher(const QString &text, const QString &wildcard)
    {
        QString literal = text;
        if (!wildcard.isEmpty()) {
            // A match may start and end anywhere: outer stars change nothing.
            int first = 0;
            int last = wildcard.size();
            while (first < last && wildcard.at(first) == QLatin1Char('*'))
                ++first;
            if (!wildcard.contains(QLatin1Char('['))) {
                while (last > first && wildcard.at(last - 1) == QLatin1Char('*'))
                    --last;
            }
            literal = wildcard.mid(first, last - first);
            if (literal.contains(QLatin1Char('*')) || literal.contains(QLatin1Char('?'))
                || literal.contains(QLatin1Char('['))) {
                m_pattern = QRegExp(wildcard, Qt::CaseInsensitive, QRegExp::Wildcard);
                m_usePattern = true;
                return;
            }
        }
        m_text = literal;
        m_asciiText = isAscii(literal);
        if (m_asciiText)
            m_folded = asciiLower(literal);
    }

    // The first position of the text in keyword, case ignored; -1 when absent.
    // For a wildcard pattern it only tells whether there is a match (0 or -1).
    int indexIn(const QString &keyword) const
    {
        if (m_usePattern)
            return m_pattern.indexIn(keyword) >= 0 ? 0 : -1;
        if (m_asciiText && isAscii(keyword))
            return asciiIndexOf(keyword);
        return keyword.indexOf(m_text, 0, Qt::CaseInsensitive);
    }

private:
    static bool isAscii(const QString &text)
    {
        const ushort *unit = text.utf16();
        ushort any = 0;
        for (int i = 0, n = text.size(); i < n; ++i)
            any |= unit[i];
        return any < 0x80;
    }

    static ushort lower(ushort unit) { return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit; }

    static QString asciiLower(const QString &text)
    {
        QString result = text;
        ushort *unit = reinterpret_cast<ushort *>(result.data());
        for (int i = 0, n = result.size(); i < n; ++i)
            unit[i] = lower(unit[i]);
        return result;
    }

    int asciiIndexOf(const QString &keyword) const
    {
        const ushort *text = keyword.utf16();
        const ushort *needle = m_folded.utf16();
        const int needleSize = m_folded.size();
        if (needleSize == 0)
            return 0;
        for (int i = 0, last = keyword.size() - needleSize; i <= last; ++i) {
            if (lower(text[i]) != needle[0])
                continue;
            int j = 1;
            while (j < needleSize && lower(text[i + j]) == needle[j])
                ++j;
            if (j == needleSize)
                return i;
        }
        return -1;
    }

    QString m_text;
    QString m_folded;
    bool m_asciiText = false;
    QRegExp m_pattern;
    bool m_usePattern = false;
};

} // namespace

IndexFilterModel::IndexFilterModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

QModelIndex IndexFilterModel::filter(const QString &filter, const QString &wildcard)
{
    beginResetModel();
    m_filterText = filter;
    m_wildcard = wildcard;
    m_toSource.clear();

    QAbstractItemModel *source = sourceModel();
    if (filter.isEmpty() && wildcard.isEmpty()) {
        const int count = source ? source->rowCount() : 0;
        m_toSource.reserve(count);
        for (int i = 0; i < count; ++i)
            m_toSource.append(i);
        endResetModel();
        return index(0, 0);
    }

    const QStringList list = keywords();
    const Matcher matcher(filter, wildcard);
    m_toSource.reserve(list.size());
    int goodMatch = -1;
    int perfectMatch = -1;
    for (int i = 0; i < list.size(); ++i) {
        const QString &keyword = list.at(i);
        const int position = matcher.indexIn(keyword);
        if (position < 0)
            continue;
        m_toSource.append(i);
        const int row = m_toSource.size() - 1;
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
