#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <functional>

namespace Debugger::Internal {

class DebuggerEngine;

enum { SnapshotCapabilityRole = 55 };

// The running sessions, each by a guarded pointer to its engine, with a
// current entry; the snapshots view's model. It does not own the engines.
class SnapshotHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    using ShowEngineHook = std::function<void(DebuggerEngine *engine, bool refresh)>;
    // Who shows an activated session's engine; without one nothing is shown.
    static void setShowEngineHook(const ShowEngineHook &hook);

    SnapshotHandler();
    ~SnapshotHandler() override;

    QAbstractItemModel *model() { return this; }

    // Appends an engine; the last entry becomes current.
    void appendSnapshot(DebuggerEngine *engine);
    void removeSnapshot(DebuggerEngine *engine);
    // An entry whose engine is gone stays.
    void removeSnapshot(int row);
    // Makes an entry current, then shows its engine with a refresh.
    void activateSnapshot(int row);
    void requestSnapshot(int row);
    void removeAll();
    // An engine wrote this core file for a snapshot session; only such
    // files are deleted with the list.
    void recordCreatedCoreFile(const QString &coreFile);

    int size() const { return m_snapshots.size(); }
    // The engine at a row; null outside the list or when it is gone.
    DebuggerEngine *at(int row) const;
    // Negative when no entry is current.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private slots:
    void resetModel();

private:
    int m_currentIndex = -1;
    QList<QPointer<DebuggerEngine>> m_snapshots;
    QSet<QString> m_createdCoreFiles;
};

} // namespace Debugger::Internal
