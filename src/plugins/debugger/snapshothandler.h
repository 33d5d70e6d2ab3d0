#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

namespace Debugger::Internal {

class DebuggerEngine;

// The running sessions, each by a guarded pointer to its engine, with a
// current entry; the snapshots view's model.
class SnapshotHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, LocationColumn, ColumnCount };

    using ShowEngineHook = std::function<void(DebuggerEngine *engine, bool refresh)>;
    // Who shows an activated session's engine; without one nothing is shown.
    static void setShowEngineHook(const ShowEngineHook &hook);

    SnapshotHandler();
    ~SnapshotHandler() override;

    QAbstractItemModel *model() { return this; }

    // Appends an engine; the last entry becomes current.
    void appendSnapshot(DebuggerEngine *engine);
    // Removes an engine when listed.
    void removeSnapshot(DebuggerEngine *engine);
    // Makes an entry current, then shows its engine with a refresh.
    void activateSnapshot(int index);
    void removeAll();

    int size() const { return m_snapshots.size(); }
    // The engine at an index; null outside the list or when it is gone.
    DebuggerEngine *at(int index) const;
    // Negative when no snapshot is selected.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QPointer<DebuggerEngine>> m_snapshots;
    int m_currentIndex = -1;
};

} // namespace Debugger::Internal
