#pragma once

#include <QAbstractItemModel>
#include <QMap>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The source files named in the debugged program's debug information: the
// name used there and the full path, behind a sorting proxy. Only files
// readable here can be selected.
class SourceFilesHandler : public QAbstractItemModel
{
    Q_OBJECT

public:
    SourceFilesHandler();

    QAbstractItemModel *model();

    // Internal name -> full name.
    void setSourceFiles(const QMap<QString, QString> &sourceFiles);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_shortNames;
    QStringList m_fullNames;
    QSortFilterProxyModel *m_proxyModel;
};

} // namespace Debugger::Internal
