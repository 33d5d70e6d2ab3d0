#pragma once

#include <utils/treemodel.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

namespace Debugger::Internal {

class GdbMi;
class ThreadItem;

// An engine's id of a thread of the debugged program; -1 is none.
class ThreadId
{
public:
    ThreadId() = default;
    explicit ThreadId(qint64 id) : m_id(id) {}

    bool isValid() const { return m_id != -1; }
    qint64 raw() const { return m_id; }
    bool operator==(const ThreadId other) const { return m_id == other.m_id; }
    bool operator!=(const ThreadId other) const { return m_id != other.m_id; }

private:
    qint64 m_id = -1;
};

// What an engine knows of one thread and where it stopped.
struct ThreadData
{
    ThreadId id;
    QByteArray groupId;
    QString targetId;
    QString core;
    bool stopped = true;
    int frameLevel = -1;
    int lineNumber = -1;
    quint64 address = 0;
    QString function;
    QString module;
    QString fileName;
    QString details;
    QString state;
    QString name;
};

using Threads = QList<ThreadData>;

// The debugged program's threads, one row each, as the threads view's model.
// The thread chooser follows the list and the current thread.
class ThreadsHandler : public Utils::TreeModel
{
    Q_OBJECT

public:
    enum Column { IdColumn, AddressColumn, FunctionColumn, FileColumn, LineColumn,
                  StateColumn, NameColumn, TargetIdColumn, DetailsColumn, CoreColumn,
                  ColumnCount, ComboNameColumn = ColumnCount };
    enum { ThreadIdRole = Qt::UserRole };

    using ThreadChoicesHook = std::function<void(const QStringList &threads, int index)>;
    // Who fills the thread chooser; without one the choices go nowhere.
    static void setThreadChoicesHook(const ThreadChoicesHook &hook);

    ThreadsHandler();
    ~ThreadsHandler() override;

    QAbstractItemModel *model() { return this; }

    ThreadId currentThread() const { return m_currentId; }
    // -1 when no row has the current id.
    int currentThreadIndex() const;
    int indexOf(ThreadId id) const;
    // The thread id at a row; invalid outside the rows.
    ThreadId threadAt(int row) const;
    void setCurrentThread(ThreadId id);
    int threadCount() const;
    ThreadData thread(ThreadId id) const;

    // Merges into the row of that id, or appends a row.
    void updateThread(const ThreadData &threadData);
    // A reply with "threads" and "current-thread-id".
    void updateThreads(const GdbMi &data);
    // Replaces every row; the current thread stays when it is among them.
    void setThreads(const Threads &threads);
    void removeThread(ThreadId id);
    void removeAll();

    void notifyGroupCreated(const QByteArray &groupId, const QByteArray &processId);
    // True when no known group is left.
    bool notifyGroupExited(const QByteArray &groupId);
    // data: empty or "all" for every thread, else a thread id.
    void notifyRunning(const QByteArray &data);
    void notifyStopped(const QByteArray &data);

    void scheduleResetLocation();
    void resetLocation();

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The chooser text of each thread, in row order.
    QStringList threadTexts() const;
    void updateThreadBox();

private:
    ThreadItem *itemForThread(ThreadId id) const;
    void forgetItem(ThreadItem *item);

    ThreadId m_currentId;
    bool m_resetLocationScheduled = false;
    QHash<QByteArray, QByteArray> m_pidForGroupId;
    // Thread rows by id, so that long lists merge in linear time.
    QHash<qint64, ThreadItem *> m_itemForId;
};

} // namespace Debugger::Internal
