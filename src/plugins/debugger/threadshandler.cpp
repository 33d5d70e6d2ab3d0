#include "threadshandler.h"

namespace Debugger::Internal {

static ThreadsHandler::ThreadChoicesHook &threadChoicesHook()
{
    static ThreadsHandler::ThreadChoicesHook hook;
    return hook;
}

void ThreadsHandler::setThreadChoicesHook(const ThreadChoicesHook &hook)
{
    threadChoicesHook() = hook;
}

ThreadsHandler::ThreadsHandler()
{
    setObjectName(QLatin1String("ThreadsModel"));
}

void ThreadsHandler::setThreads(const Threads &threads)
{
    beginResetModel();
    m_threads = threads;
    if (indexOf(m_currentId) < 0)
        m_currentId = m_threads.isEmpty() ? ThreadId() : m_threads.first().id;
    endResetModel();
    updateThreadChoices();
}

void ThreadsHandler::updateThread(const ThreadData &thread)
{
    const int row = indexOf(thread.id);
    if (row >= 0) {
        m_threads[row] = thread;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    } else {
        beginInsertRows(QModelIndex(), m_threads.size(), m_threads.size());
        m_threads.append(thread);
        endInsertRows();
        if (!m_currentId.isValid())
            m_currentId = thread.id;
    }
    updateThreadChoices();
}

void ThreadsHandler::removeThread(ThreadId id)
{
    const int row = indexOf(id);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_threads.removeAt(row);
    endRemoveRows();
    if (m_currentId == id)
        m_currentId = m_threads.isEmpty() ? ThreadId() : m_threads.first().id;
    updateThreadChoices();
}

void ThreadsHandler::removeAll()
{
    beginResetModel();
    m_threads.clear();
    m_currentId = ThreadId();
    endResetModel();
    updateThreadChoices();
}

int ThreadsHandler::currentThreadIndex() const
{
    return indexOf(m_currentId);
}

void ThreadsHandler::setCurrentThread(ThreadId id)
{
    if (id == m_currentId || indexOf(id) < 0)
        return;
    const int old = indexOf(m_currentId);
    m_currentId = id;
    if (old >= 0)
        emit dataChanged(index(old, 0), index(old, ColumnCount - 1));
    const int row = indexOf(id);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    updateThreadChoices();
}

ThreadId ThreadsHandler::threadAt(int row) const
{
    if (row < 0 || row >= m_threads.size())
        return ThreadId();
    return m_threads.at(row).id;
}

ThreadData ThreadsHandler::thread(ThreadId id) const
{
    const int row = indexOf(id);
    return row >= 0 ? m_threads.at(row) : ThreadData();
}

QStringList ThreadsHandler::threadTexts() const
{
    QStringList texts;
    for (const ThreadData &thread : m_threads) {
        QString text = QString::number(thread.id.raw());
        if (!thread.name.isEmpty())
            text += QLatin1Char(' ') + thread.name;
        texts.append(text);
    }
    return texts;
}

int ThreadsHandler::indexOf(ThreadId id) const
{
    if (!id.isValid())
        return -1;
    for (int row = 0; row < m_threads.size(); ++row) {
        if (m_threads.at(row).id == id)
            return row;
    }
    return -1;
}

void ThreadsHandler::updateThreadChoices()
{
    if (const ThreadChoicesHook &hook = threadChoicesHook())
        hook(threadTexts(), currentThreadIndex());
}

int ThreadsHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_threads.size();
}

int ThreadsHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ThreadsHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_threads.size() || role != Qt::DisplayRole)
        return QVariant();
    const ThreadData &thread = m_threads.at(index.row());
    switch (index.column()) {
    case IdColumn: return QString::number(thread.id.raw());
    case FunctionColumn: return thread.function;
    case FileColumn: return thread.fileName;
    case LineColumn: return thread.lineNumber >= 0 ? QVariant(thread.lineNumber) : QVariant();
    case AddressColumn:
        return thread.address ? QVariant(QLatin1String("0x") + QString::number(thread.address, 16))
                              : QVariant();
    case StateColumn: return thread.state;
    case NameColumn: return thread.name;
    case TargetIdColumn: return thread.targetId;
    }
    return QVariant();
}

QVariant ThreadsHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case IdColumn: return tr("ID");
    case FunctionColumn: return tr("Function");
    case FileColumn: return tr("File");
    case LineColumn: return tr("Line");
    case AddressColumn: return tr("Address");
    case StateColumn: return tr("State");
    case NameColumn: return tr("Name");
    case TargetIdColumn: return tr("Target ID");
    }
    return QVariant();
}

} // namespace Debugger::Internal
