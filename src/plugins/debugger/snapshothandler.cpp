#include "snapshothandler.h"

#include "debuggerengine.h"

#include <QFont>

namespace Debugger::Internal {

static SnapshotHandler::ShowEngineHook &showEngineHook()
{
    static SnapshotHandler::ShowEngineHook hook;
    return hook;
}

void SnapshotHandler::setShowEngineHook(const ShowEngineHook &hook)
{
    showEngineHook() = hook;
}

SnapshotHandler::SnapshotHandler()
{
    setObjectName(QLatin1String("SnapshotModel"));
}

SnapshotHandler::~SnapshotHandler() = default;

void SnapshotHandler::appendSnapshot(DebuggerEngine *engine)
{
    if (!engine)
        return;
    beginInsertRows(QModelIndex(), m_snapshots.size(), m_snapshots.size());
    m_snapshots.append(engine);
    endInsertRows();
    setCurrentIndex(m_snapshots.size() - 1);
}

void SnapshotHandler::removeSnapshot(DebuggerEngine *engine)
{
    const int row = m_snapshots.indexOf(engine);
    if (!engine || row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_snapshots.removeAt(row);
    endRemoveRows();
    if (m_currentIndex == row)
        m_currentIndex = -1;
    else if (m_currentIndex > row)
        --m_currentIndex;
}

void SnapshotHandler::activateSnapshot(int index)
{
    if (index < 0 || index >= m_snapshots.size())
        return;
    setCurrentIndex(index);
    if (const ShowEngineHook &hook = showEngineHook())
        hook(at(index), true);
}

void SnapshotHandler::removeAll()
{
    beginResetModel();
    m_snapshots.clear();
    m_currentIndex = -1;
    endResetModel();
}

DebuggerEngine *SnapshotHandler::at(int index) const
{
    if (index < 0 || index >= m_snapshots.size())
        return nullptr;
    return m_snapshots.at(index).data();
}

void SnapshotHandler::setCurrentIndex(int index)
{
    if (index < -1 || index >= m_snapshots.size() || index == m_currentIndex)
        return;
    const int old = m_currentIndex;
    m_currentIndex = index;
    if (old >= 0)
        emit dataChanged(this->index(old, 0), this->index(old, ColumnCount - 1));
    if (index >= 0)
        emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

int SnapshotHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_snapshots.size();
}

int SnapshotHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SnapshotHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_snapshots.size())
        return QVariant();
    const DebuggerEngine *engine = at(index.row());
    if (role == Qt::FontRole && index.row() == m_currentIndex) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (!engine)
        return index.column() == NameColumn ? tr("<finished>") : QVariant();
    if (index.column() == NameColumn)
        return engine->objectName();
    return engine->runParameters().executable;
}

QVariant SnapshotHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == NameColumn ? tr("Name") : tr("File");
}

} // namespace Debugger::Internal
