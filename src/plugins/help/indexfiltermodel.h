#pragma once

#include <QAbstractProxyModel>
#include <QVector>
#include <QString>

namespace Help::Internal {

// The keywords of the index that contain the search text (or match its
// wildcard pattern), in the source's order; filter() picks the best match.
class IndexFilterModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit IndexFilterModel(QObject *parent);

    // Returns the row to select: the last exact match, else the first that
    // equals the text ignoring case, else the first that starts with it, else
    // the first match; invalid when nothing matches.
    QModelIndex filter(const QString &filter, const QString &wildcard);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceRowsRemoved(const QModelIndex &parent, int start, int end);
    void sourceRowsInserted(const QModelIndex &parent, int start, int end);
    void sourceModelReset();
    QStringList keywords() const;

    QString m_filterText;
    QString m_wildcard;
    QVector<int> m_toSource; // ascending source rows
};

} // namespace Help::Internal
