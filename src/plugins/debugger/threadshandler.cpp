#include "threadshandler.h"

#include "debuggerprotocol.h"
#include "stackhandler.h"
#include "watchutils.h"

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QIcon>

namespace Debugger::Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::ThreadsHandler", text);
}

// One row of the threads model.
class ThreadItem : public Utils::TreeItem, public ThreadData
{
public:
    ThreadItem(const ThreadsHandler *handler, const ThreadData &data = ThreadData())
        : ThreadData(data), m_handler(handler)
    {}

    QVariant data(int column, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            return threadPart(column);
        case Qt::DecorationRole:
            if (column == 0)
                return rowMarkerIcon(id == m_handler->currentThread());
            return QVariant();
        case Qt::ToolTipRole:
            return threadToolTip();
        case ThreadsHandler::ThreadIdRole:
            return id.raw();
        }
        return QVariant();
    }

    Qt::ItemFlags flags(int column) const override
    {
        return stopped ? TreeItem::flags(column) : Qt::ItemFlags();
    }

    QVariant threadPart(int column) const
    {
        switch (column) {
        case ThreadsHandler::IdColumn:
            return id.raw();
        case ThreadsHandler::AddressColumn:
            return address ? QLatin1String("0x") + QString::number(address, 16) : QString();
        case ThreadsHandler::FunctionColumn:
            return function;
        case ThreadsHandler::FileColumn:
            return fileName.isEmpty() ? module : fileName;
        case ThreadsHandler::LineColumn:
            return lineNumber >= 0 ? QString::number(lineNumber) : QString();
        case ThreadsHandler::StateColumn:
            return state;
        case ThreadsHandler::NameColumn:
            return name;
        case ThreadsHandler::TargetIdColumn:
            return targetId.startsWith(QLatin1String("Thread ")) ? targetId.mid(7) : targetId;
        case ThreadsHandler::DetailsColumn:
            return details;
        case ThreadsHandler::CoreColumn:
            return core;
        case ThreadsHandler::ComboNameColumn:
            return comboText();
        }
        return QVariant();
    }

    QString comboText() const
    {
        return QString::fromLatin1("#%1 %2").arg(id.raw()).arg(name);
    }

    // Every value comes from the debugged program or its debugger: escaped.
    QString threadToolTip() const
    {
        const auto row = [](const QString &label, const QString &value) {
            return QLatin1String("<tr><td>") + label + QLatin1String("</td><td>")
                   + value.toHtmlEscaped() + QLatin1String("</td>");
        };
        QString html = QLatin1String("<html><head/><body><table>");
        html += row(tr("Thread&nbsp;id:"), QString::number(id.raw()));
        if (!targetId.isEmpty())
            html += row(tr("Target&nbsp;id:"), targetId);
        if (!groupId.isEmpty())
            html += row(tr("Group&nbsp;id:"), QString::fromLatin1(groupId));
        if (!name.isEmpty())
            html += row(tr("Name:"), name);
        if (!state.isEmpty())
            html += row(tr("State:"), state);
        if (!core.isEmpty())
            html += row(tr("Core:"), core);
        if (address) {
            html += QLatin1String("<tr><td>") + tr("Stopped&nbsp;at:") + QLatin1String("</td><td>");
            if (!function.isEmpty())
                html += function.toHtmlEscaped() + QLatin1String("<br>");
            if (!fileName.isEmpty()) {
                html += fileName.toHtmlEscaped() + QLatin1Char(':')
                        + QString::number(lineNumber) + QLatin1String("<br>");
            }
            html += formatAddressForToolTip(address);
        }
        html += QLatin1String("</table></body></html>");
        return html;
    }

    void mergeThreadData(const ThreadData &other)
    {
        if (!other.core.isEmpty())
            core = other.core;
        if (!other.fileName.isEmpty())
            fileName = other.fileName;
        if (!other.targetId.isEmpty())
            targetId = other.targetId;
        if (!other.name.isEmpty())
            name = other.name;
        if (other.frameLevel != -1)
            frameLevel = other.frameLevel;
        if (!other.function.isEmpty())
            function = other.function;
        if (other.address)
            address = other.address;
        if (!other.module.isEmpty())
            module = other.module;
        if (!other.details.isEmpty())
            details = other.details;
        if (!other.state.isEmpty())
            state = other.state;
        if (other.lineNumber != -1)
            lineNumber = other.lineNumber;
        update();
    }

    // Where the thread is now, as the debugger reports it at a stop: none of
    // an earlier stop's place is left over.
    void setPosition(const ThreadData &other)
    {
        address = other.address;
        function = other.function;
        fileName = other.fileName;
        lineNumber = other.lineNumber;
        module = other.module;
        frameLevel = other.frameLevel;
    }

    void notifyRunning()
    {
        address = 0;
        function.clear();
        fileName.clear();
        frameLevel = -1;
        state.clear();
        lineNumber = -1;
        stopped = false;
        update();
    }

    void notifyStopped()
    {
        stopped = true;
        update();
    }

private:
    const ThreadsHandler *m_handler; // not owned
};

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
    setRootItem(new ThreadItem(this));
    setHeader({tr("  ID  "), tr("Address"), tr("Function"), tr("File"), tr("Line"),
               tr("State"), tr("Name"), tr("Target ID"), tr("Details"), tr("Core")});
}

ThreadsHandler::~ThreadsHandler() = default;

ThreadItem *ThreadsHandler::itemForThread(ThreadId id) const
{
    return m_itemForId.value(id.raw(), nullptr);
}

void ThreadsHandler::forgetItem(ThreadItem *item)
{
    if (m_itemForId.value(item->id.raw()) == item)
        m_itemForId.remove(item->id.raw());
}

int ThreadsHandler::currentThreadIndex() const
{
    return indexOf(m_currentId);
}

int ThreadsHandler::indexOf(ThreadId id) const
{
    const ThreadItem *item = itemForThread(id);
    return item ? indexForItem(item).row() : -1;
}

ThreadId ThreadsHandler::threadAt(int index) const
{
    if (index < 0 || index >= rootItem()->rowCount()) {
        ORB_ASSERT_STRING("index >= 0 && index < rootItem()->childCount()");
        return ThreadId();
    }
    return static_cast<const ThreadItem *>(rootItem()->child(index))->id;
}

int ThreadsHandler::threadCount() const
{
    return rootItem()->rowCount();
}

ThreadData ThreadsHandler::thread(ThreadId id) const
{
    const ThreadItem *item = itemForThread(id);
    return item ? ThreadData(*item) : ThreadData();
}

void ThreadsHandler::setCurrentThread(ThreadId id)
{
    if (id == m_currentId)
        return;
    ThreadItem *item = itemForThread(id);
    if (!item) {
        qWarning("ThreadsHandler::setCurrentThreadId: No such thread %d.", int(id.raw()));
        return;
    }
    ThreadItem *old = itemForThread(m_currentId);
    m_currentId = id;
    if (old)
        old->update();
    item->update();
    updateThreadBox();
}

void ThreadsHandler::updateThread(const ThreadData &threadData)
{
    if (ThreadItem *item = itemForThread(threadData.id)) {
        item->mergeThreadData(threadData);
        return;
    }
    auto item = new ThreadItem(this, threadData);
    m_itemForId.insert(threadData.id.raw(), item);
    rootItem()->appendChild(item);
}

static QByteArray untilNul(const QByteArray &data)
{
    const int nul = data.indexOf('\0');
    return nul < 0 ? data : data.left(nul);
}

static QString latin1(const GdbMi &value)
{
    return QString::fromLatin1(untilNul(value.data()));
}

void ThreadsHandler::updateThreads(const GdbMi &data)
{
    for (const GdbMi &item : data["threads"].children()) {
        ThreadData thread;
        thread.id = ThreadId(qint64(item["id"].data().toInt()));
        thread.targetId = latin1(item["target-id"]);
        thread.details = latin1(item["details"]);
        thread.core = latin1(item["core"]);
        thread.state = latin1(item["state"]);
        thread.name = latin1(item["name"]);
        const GdbMi &frame = item["frame"];
        thread.address = frame["addr"].toAddress();
        thread.function = latin1(frame["func"]);
        thread.fileName = latin1(frame["fullname"]);
        thread.lineNumber = frame["line"].data().toInt();
        thread.module = QString::fromLocal8Bit(untilNul(frame["from"].data()));
        thread.stopped = thread.state != QLatin1String("running");
        if (ThreadItem *item = itemForThread(thread.id))
            item->setPosition(thread);
        updateThread(thread);
    }
    const GdbMi &current = data["current-thread-id"];
    m_currentId = current.isValid() ? ThreadId(current.data().toLongLong()) : ThreadId();
    updateThreadBox();
}

void ThreadsHandler::setThreads(const Threads &threads)
{
    m_itemForId.clear();
    rootItem()->removeChildren();
    for (const ThreadData &thread : threads)
        updateThread(thread);
    if (!itemForThread(m_currentId) && !threads.isEmpty())
        m_currentId = threads.first().id;
    updateThreadBox();
}

void ThreadsHandler::removeThread(ThreadId id)
{
    ThreadItem *item = itemForThread(id);
    if (!item)
        return;
    forgetItem(item);
    delete takeItem(item);
    updateThreadBox();
}

void ThreadsHandler::removeAll()
{
    m_itemForId.clear();
    rootItem()->removeChildren();
    updateThreadBox();
}

void ThreadsHandler::notifyGroupCreated(const QByteArray &groupId, const QByteArray &processId)
{
    m_pidForGroupId[groupId] = processId;
}

bool ThreadsHandler::notifyGroupExited(const QByteArray &groupId)
{
    QList<ThreadItem *> members;
    for (ThreadItem *item : itemsAtLevel<ThreadItem *>(1)) {
        if (item->groupId == groupId)
            members.append(item);
    }
    for (ThreadItem *item : qAsConst(members)) {
        forgetItem(item);
        delete takeItem(item);
    }
    m_pidForGroupId.remove(groupId);
    return m_pidForGroupId.isEmpty();
}

// The rows a notification is about: all of them for "", "all" or no number.
template <class Mark>
static void markThreads(ThreadsHandler *handler, const QByteArray &data,
                        ThreadItem *single, const Mark &mark)
{
    bool isNumber = false;
    data.toLongLong(&isNumber);
    if (data.isEmpty() || data == "all" || !isNumber) {
        for (ThreadItem *item : handler->itemsAtLevel<ThreadItem *>(1))
            mark(item);
    } else if (single) {
        mark(single);
    }
}

void ThreadsHandler::notifyRunning(const QByteArray &data)
{
    ThreadItem *single = itemForThread(ThreadId(data.toLongLong()));
    markThreads(this, data, single, [](ThreadItem *item) { item->notifyRunning(); });
}

void ThreadsHandler::notifyStopped(const QByteArray &data)
{
    ThreadItem *single = itemForThread(ThreadId(data.toLongLong()));
    markThreads(this, data, single, [](ThreadItem *item) { item->notifyStopped(); });
}

void ThreadsHandler::scheduleResetLocation()
{
    m_resetLocationScheduled = true;
}

void ThreadsHandler::resetLocation()
{
    if (!m_resetLocationScheduled)
        return;
    m_resetLocationScheduled = false;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void ThreadsHandler::sort(int column, Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    // A strict order both ways: equal values are never less.
    rootItem()->sortChildren([column, descending](const Utils::TreeItem *a,
                                                  const Utils::TreeItem *b) {
        const QVariant va = static_cast<const ThreadItem *>(a)->threadPart(column);
        const QVariant vb = static_cast<const ThreadItem *>(b)->threadPart(column);
        const QVariant &left = descending ? vb : va;
        const QVariant &right = descending ? va : vb;
        if (column == IdColumn)
            return left.toInt() < right.toInt();
        return left.toString() < right.toString();
    });
}

QStringList ThreadsHandler::threadTexts() const
{
    QStringList texts;
    for (ThreadItem *item : itemsAtLevel<ThreadItem *>(1))
        texts.append(item->comboText());
    return texts;
}

void ThreadsHandler::updateThreadBox()
{
    if (const ThreadChoicesHook &hook = threadChoicesHook())
        hook(threadTexts(), currentThreadIndex());
}

} // namespace Debugger::Internal
