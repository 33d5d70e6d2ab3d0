/*
 * Keeps the list of debugger sessions as a two-column table and tracks which row is current.
 * Entries are guarded pointers, so an engine destroyed elsewhere turns into a null entry, and the
 * row stays until the list is cleared. Changes to the list or the current row are wrapped in a
 * model reset, which makes attached views read everything again. Activating a row reaches the user
 * interface through one hook shared by all handlers.
 */
#include "snapshothandler.h"

#include "debuggerengine.h"
#include "stackhandler.h"

#include <utils/orbassert.h>

#include <QFile>
#include <QIcon>

namespace Debugger::Internal {

static SnapshotHandler::ShowEngineHook &showEngineHook()
{
    // A function-local static is built on first use, so the hook can be set during static
    // initialization of other code.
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

SnapshotHandler::~SnapshotHandler()
{
    // Needs the engines alive, since the core file's path comes from their run parameters. An
    // entry already removed, or whose engine is gone, is passed over and its file stays on disk.
    for (int row = m_snapshots.size() - 1; row >= 0; --row) {
        const DebuggerEngine *engine = m_snapshots.at(row).data();
        if (!engine)
            continue;
        const DebuggerRunParameters &parameters = engine->runParameters();
        // A user's own core file is never removed, only one an engine wrote.
        if (parameters.isSnapshot && !parameters.coreFile.isEmpty()
                && m_createdCoreFiles.contains(parameters.coreFile))
            QFile::remove(parameters.coreFile);
    }
}

void SnapshotHandler::resetModel()
{
    beginResetModel();
    endResetModel();
}

void SnapshotHandler::appendSnapshot(DebuggerEngine *engine)
{
    beginResetModel();
    m_snapshots.append(engine);
    m_currentIndex = m_snapshots.size() - 1;
    endResetModel();
}

void SnapshotHandler::removeSnapshot(DebuggerEngine *engine)
{
    for (int row = 0; row < m_snapshots.size(); ++row) {
        // The test for a null engine matters: a null argument would otherwise equal the first
        // entry whose engine is gone.
        if (engine && m_snapshots.at(row).data() == engine) {
            removeSnapshot(row);
            return;
        }
    }
}

void SnapshotHandler::removeSnapshot(int row)
{
    DebuggerEngine *engine = at(row);
    ORB_ASSERT(engine, return);
    beginResetModel();
    m_snapshots.removeAt(row);
    // Keeps the current entry the same engine after the rows shift. With row 3 current, removing
    // row 1 makes it 2, removing row 3 leaves none current, and removing row 4 changes nothing.
    if (m_currentIndex == row)
        m_currentIndex = -1;
    else if (m_currentIndex > row)
        --m_currentIndex;
    endResetModel();
}

void SnapshotHandler::activateSnapshot(int row)
{
    if (row < 0 || row >= m_snapshots.size())
        return;
    beginResetModel();
    m_currentIndex = row;
    endResetModel();
    // An engine that is already gone has nothing to show.
    DebuggerEngine *engine = at(row);
    // Called after the reset has ended, so the hook sees a consistent model with the new current
    // row.
    if (const ShowEngineHook &hook = showEngineHook(); hook && engine)
        hook(engine, true);
}

void SnapshotHandler::requestSnapshot(int row)
{
    DebuggerEngine *engine = at(row);
    ORB_ASSERT(engine, return);
    engine->takeSnapshot();
}

void SnapshotHandler::removeAll()
{
    beginResetModel();
    m_snapshots.clear();
    m_currentIndex = -1;
    endResetModel();
}

void SnapshotHandler::recordCreatedCoreFile(const QString &coreFile)
{
    if (!coreFile.isEmpty())
        m_createdCoreFiles.insert(coreFile);
}

DebuggerEngine *SnapshotHandler::at(int row) const
{
    if (row < 0 || row >= m_snapshots.size())
        return nullptr;
    // QPointer turns null when its object is destroyed, so callers have to expect null for a valid
    // row as well.
    return m_snapshots.at(row).data();
}

// Stores the row unchecked and does not call the hook, unlike activateSnapshot; a negative row
// means no current entry.
void SnapshotHandler::setCurrentIndex(int row)
{
    beginResetModel();
    m_currentIndex = row;
    endResetModel();
}

int SnapshotHandler::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_snapshots.size();
}

int SnapshotHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SnapshotHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_snapshots.size())
        return QVariant();
    const DebuggerEngine *engine = at(index.row());
    // Answered before the test for a missing engine, so a finished session reports false here and
    // not the text below.
    if (role == SnapshotCapabilityRole)
        return engine && engine->hasCapability(CapSnapshots);
    if (!engine)
        return tr("<finished>");
    const DebuggerRunParameters &parameters = engine->runParameters();
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return parameters.displayName;
        // A session on a core file shows that file; others show the executable.
        return parameters.coreFile.isEmpty() ? parameters.executable : parameters.coreFile;
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return rowMarkerIcon(index.row() == m_currentIndex);
    return QVariant();
}

QVariant SnapshotHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("Name");
    case 1: return tr("File");
    }
    return QVariant();
}

Qt::ItemFlags SnapshotHandler::flags(const QModelIndex &index) const
{
    if (index.row() >= m_snapshots.size())
        return Qt::ItemFlags();
    return QAbstractTableModel::flags(index);
}

} // namespace Debugger::Internal
