/*
 * Serves a flat two-column table of source files and hands it out through a sorting proxy that the
 * model itself owns. setSourceFiles() fills two parallel lists in which one row number stands for
 * the same file, and data() and flags() read from them. Views attached to model() hold proxy
 * indexes, whose rows may differ from the rows used here.
 */
#include "sourcefileshandler.h"

#include <QFileInfo>
#include <QSortFilterProxyModel>

namespace Debugger::Internal {

SourceFilesHandler::SourceFilesHandler()
{
    setObjectName(QLatin1String("SourceFilesModel"));
    m_proxyModel = new QSortFilterProxyModel(this);
    m_proxyModel->setObjectName(QLatin1String("SourceFilesProxyModel"));
    m_proxyModel->setSourceModel(this);
}

QAbstractItemModel *SourceFilesHandler::model()
{
    return m_proxyModel;
}

void SourceFilesHandler::setSourceFiles(const QMap<QString, QString> &sourceFiles)
{
    beginResetModel();
    m_shortNames.clear();
    m_fullNames.clear();
    m_shortNames.reserve(sourceFiles.size());
    m_fullNames.reserve(sourceFiles.size());
    // QMap iterates in key order, so the rows start out sorted by internal name, with each name
    // once.
    for (auto it = sourceFiles.cbegin(), end = sourceFiles.cend(); it != end; ++it) {
        m_shortNames.append(it.key());
        m_fullNames.append(it.value());
    }
    endResetModel();
}

QModelIndex SourceFilesHandler::index(int row, int column, const QModelIndex &) const
{
    // The row is not checked here; data() and flags() test it themselves.
    return createIndex(row, column);
}

QModelIndex SourceFilesHandler::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int SourceFilesHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shortNames.size();
}

int SourceFilesHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SourceFilesHandler::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_shortNames.size() || role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0: return m_shortNames.at(row);
    case 1: return m_fullNames.at(row);
    }
    return QVariant();
}

QVariant SourceFilesHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The texts are translated once, at the first call that gets here, and then kept.
    static const QString headers[] = {tr("Internal Name") + QString(8, QLatin1Char(' ')),
                                      tr("Full Name") + QString(8, QLatin1Char(' '))};
    if (section == 0 || section == 1)
        return headers[section];
    return QVariant();
}

Qt::ItemFlags SourceFilesHandler::flags(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= m_fullNames.size())
        return Qt::ItemFlags();
    // This asks the file system at each call, so a row's state follows the file on disk without a
    // new list. An empty full name is no file and leaves its row disabled.
    const QFileInfo info(m_fullNames.at(row));
    if (!info.isFile() || !info.isReadable())
        return Qt::ItemFlags();
    return QAbstractItemModel::flags(index);
}

} // namespace Debugger::Internal
