#include "overviewmodel.h"

#include <QMimeData>

namespace CPlusPlus {

OverviewModel::OverviewModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

QModelIndex OverviewModel::index(int row, int column, const QModelIndex &parent) const
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_UNUSED(parent)
    return QModelIndex();
}

QModelIndex OverviewModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int OverviewModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

int OverviewModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant OverviewModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return QVariant();
}

QStringList OverviewModel::mimeTypes() const
{
    return {};
}

QMimeData *OverviewModel::mimeData(const QModelIndexList &indexes) const
{
    Q_UNUSED(indexes)
    return nullptr;
}

Qt::DropActions OverviewModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags OverviewModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index)
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
}

Document::Ptr OverviewModel::document() const
{
    return m_document;
}

Symbol *OverviewModel::symbolFromIndex(const QModelIndex &index) const
{
    return static_cast<Symbol *>(index.internalPointer());
}

void OverviewModel::rebuild(Document::Ptr document)
{
    beginResetModel();
    m_document = document;
    endResetModel();
}

} // namespace CPlusPlus
