#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>

namespace Debugger::Internal {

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

struct ThreadData
{
    ThreadId id;
    QString groupId;
    QString targetId;
    QString name;
    QString state;
    QString function;
    QString fileName;
    QString module;
    int lineNumber = -1;
    quint64 address = 0;
    bool stopped = true;
};

using Threads = QList<ThreadData>;

// The debugged program's threads, as the threads view's model. Every change
// hands the thread texts and the current row to the thread chooser.
class ThreadsHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn, FunctionColumn, FileColumn, LineColumn, AddressColumn,
                  StateColumn, NameColumn, TargetIdColumn, ColumnCount };

    using ThreadChoicesHook = std::function<void(const QStringList &threads, int index)>;
    // Who fills the thread chooser; without one the choices go nowhere.
    static void setThreadChoicesHook(const ThreadChoicesHook &hook);

    ThreadsHandler();

    QAbstractItemModel *model() { return this; }

    void setThreads(const Threads &threads);
    void updateThread(const ThreadData &thread);
    void removeThread(ThreadId id);
    void removeAll();

    int threadCount() const { return m_threads.size(); }
    // The current thread's row; -1 when none.
    int currentThreadIndex() const;
    ThreadId currentThread() const { return m_currentId; }
    void setCurrentThread(ThreadId id);
    // The thread id at a row; invalid outside the rows.
    ThreadId threadAt(int row) const;
    ThreadData thread(ThreadId id) const;
    // The chooser text of each thread, in row order.
    QStringList threadTexts() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int indexOf(ThreadId id) const;
    void updateThreadChoices();

    Threads m_threads;
    ThreadId m_currentId;
};

} // namespace Debugger::Internal
