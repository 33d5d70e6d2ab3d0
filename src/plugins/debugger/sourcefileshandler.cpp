#include "sourcefileshandler.h"

namespace Debugger::Internal {

SourceFilesHandler::SourceFilesHandler()
{
    setObjectName(QLatin1String("SourceFilesModel"));
}

void SourceFilesHandler::setSourceFiles(const QMap<QString, QString> &sourceFiles)
{
    beginResetModel();
    m_shortNames = sourceFiles.keys();
    m_fullNames = sourceFiles.values();
    endResetModel();
}

void SourceFilesHandler::removeAll()
{
    setSourceFiles(QMap<QString, QString>());
}

QString SourceFilesHandler::fullName(int row) const
{
    return row >= 0 && row < m_fullNames.size() ? m_fullNames.at(row) : QString();
}

int SourceFilesHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shortNames.size();
}

int SourceFilesHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SourceFilesHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shortNames.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return index.column() == NameColumn ? m_shortNames.at(index.row()) : m_fullNames.at(index.row());
    if (role == Qt::ToolTipRole)
        return m_fullNames.at(index.row());
    return QVariant();
}

QVariant SourceFilesHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == NameColumn ? tr("Internal Name") : tr("Full Name");
}

} // namespace Debugger::Internal
