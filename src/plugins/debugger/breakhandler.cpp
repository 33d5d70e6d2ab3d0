#include "breakhandler.h"

#include "watchutils.h"

#include <projectexplorer/sessionmanager.h>

#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

using ProjectExplorer::SessionManager;

namespace Debugger::Internal {

static BreakHandler::SynchronizeHook &synchronizeHook()
{
    static BreakHandler::SynchronizeHook hook;
    return hook;
}

void BreakHandler::setSynchronizeHook(const SynchronizeHook &hook)
{
    synchronizeHook() = hook;
}

// Breakpoint handle

bool Breakpoint::isValid() const
{
    return m_handler && m_handler->item(m_id);
}

BreakpointParameters Breakpoint::parameters() const
{
    const BreakHandler::Item *item = isValid() ? m_handler->item(m_id) : nullptr;
    return item ? item->parameters : BreakpointParameters();
}

BreakpointResponse Breakpoint::response() const
{
    const BreakHandler::Item *item = isValid() ? m_handler->item(m_id) : nullptr;
    return item ? item->response : BreakpointResponse();
}

void Breakpoint::setResponse(const BreakpointResponse &response)
{
    if (isValid())
        m_handler->setResponse(m_id, response);
}

bool Breakpoint::isEnabled() const
{
    return isValid() && parameters().enabled;
}

void Breakpoint::setEnabled(bool on) const
{
    if (isValid())
        m_handler->setEnabled(m_id, on);
}

void Breakpoint::removeBreakpoint() const
{
    if (isValid())
        m_handler->removeBreakpoint(m_id);
}

QString Breakpoint::fileName() const
{
    return parameters().fileName;
}

int Breakpoint::lineNumber() const
{
    return parameters().lineNumber;
}

QString Breakpoint::markerFileName() const
{
    // The marker follows the engine's file once it reported one.
    const QString reported = response().fileName;
    return reported.isEmpty() ? fileName() : reported;
}

// Model

BreakHandler::BreakHandler()
{
    setObjectName(QLatin1String("BreakModel"));
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(10);
    connect(&m_syncTimer, &QTimer::timeout, this, [] {
        if (const SynchronizeHook &hook = synchronizeHook())
            hook();
    });
}

void BreakHandler::scheduleSynchronization()
{
    if (!m_syncTimer.isActive())
        m_syncTimer.start();
}

int BreakHandler::rowOf(BreakpointModelId id) const
{
    if (!id.isValid())
        return -1;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id == id)
            return row;
    }
    return -1;
}

const BreakHandler::Item *BreakHandler::item(BreakpointModelId id) const
{
    const int row = rowOf(id);
    return row >= 0 ? &m_items.at(row) : nullptr;
}

void BreakHandler::appendBreakpoint(const BreakpointParameters &parameters)
{
    if (!parameters.isValid())
        return;
    Item item;
    item.id = BreakpointModelId(m_nextMajor++);
    item.parameters = parameters;
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    m_items.append(item);
    endInsertRows();
    scheduleSynchronization();
}

void BreakHandler::setEnabled(BreakpointModelId id, bool on)
{
    const int row = rowOf(id);
    if (row < 0 || m_items.at(row).parameters.enabled == on)
        return;
    m_items[row].parameters.enabled = on;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    scheduleSynchronization();
}

void BreakHandler::removeBreakpoint(BreakpointModelId id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
    scheduleSynchronization();
}

void BreakHandler::setResponse(BreakpointModelId id, const BreakpointResponse &response)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_items[row].response = response;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void BreakHandler::removeAll()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    scheduleSynchronization();
}

Breakpoints BreakHandler::breakpoints() const
{
    Breakpoints result;
    for (const Item &item : m_items)
        result.append(Breakpoint(const_cast<BreakHandler *>(this), item.id));
    return result;
}

Breakpoint BreakHandler::breakpointById(BreakpointModelId id) const
{
    return rowOf(id) >= 0 ? Breakpoint(const_cast<BreakHandler *>(this), id) : Breakpoint();
}

Breakpoint BreakHandler::breakpointAt(int row) const
{
    if (row < 0 || row >= m_items.size())
        return Breakpoint();
    return Breakpoint(const_cast<BreakHandler *>(this), m_items.at(row).id);
}

Breakpoint BreakHandler::findBreakpointByFileAndLine(const QString &fileName, int lineNumber,
                                                     bool useEngineLine) const
{
    if (fileName.isEmpty())
        return Breakpoint();
    for (const Item &item : m_items) {
        const int line = useEngineLine ? item.response.lineNumber : item.parameters.lineNumber;
        if (line != lineNumber)
            continue;
        const QString markerFile = item.response.fileName.isEmpty() ? item.parameters.fileName
                                                                    : item.response.fileName;
        if (fileName == item.response.fileName || fileName == markerFile)
            return breakpointById(item.id);
    }
    return Breakpoint();
}

Breakpoint BreakHandler::findBreakpointByAddress(quint64 address) const
{
    if (address == 0)
        return Breakpoint(); // every breakpoint by file has no address
    for (const Item &item : m_items) {
        if (item.parameters.address == address)
            return breakpointById(item.id);
    }
    return Breakpoint();
}

Breakpoint BreakHandler::findSimilarBreakpoint(const BreakpointParameters &needle) const
{
    for (const Item &item : m_items) {
        if (item.parameters.isSimilarTo(needle))
            return breakpointById(item.id);
    }
    return Breakpoint();
}

// Session

static const char breakpointsKey[] = "Breakpoints";

void BreakHandler::writeToSession() const
{
    QVariantList list;
    for (const Item &item : m_items) {
        const BreakpointParameters &p = item.parameters;
        QVariantMap map;
        map.insert(QLatin1String("type"), int(p.type));
        map.insert(QLatin1String("enabled"), p.enabled);
        map.insert(QLatin1String("usefullpath"), int(p.pathUsage));
        map.insert(QLatin1String("filename"), p.fileName);
        map.insert(QLatin1String("linenumber"), p.lineNumber);
        map.insert(QLatin1String("condition"), p.condition);
        map.insert(QLatin1String("ignorecount"), p.ignoreCount);
        map.insert(QLatin1String("threadspec"), p.threadSpec);
        map.insert(QLatin1String("address"), p.address);
        map.insert(QLatin1String("funcname"), p.functionName);
        map.insert(QLatin1String("module"), p.module);
        map.insert(QLatin1String("command"), p.command);
        map.insert(QLatin1String("message"), p.message);
        map.insert(QLatin1String("tracepoint"), p.tracepoint);
        map.insert(QLatin1String("oneshot"), p.oneShot);
        list.append(map);
    }
    SessionManager::setValue(QLatin1String(breakpointsKey), list);
}

void BreakHandler::readFromSession()
{
    const QVariantList list = SessionManager::value(QLatin1String(breakpointsKey)).toList();
    beginResetModel();
    m_items.clear();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        const int type = map.value(QLatin1String("type")).toInt();
        if (type < BreakpointByFileAndLine || type > BreakpointByAddress)
            continue; // unknown or damaged entries are not restored
        BreakpointParameters p{BreakpointType(type)};
        p.enabled = map.value(QLatin1String("enabled"), true).toBool();
        const int pathUsage = map.value(QLatin1String("usefullpath")).toInt();
        if (pathUsage >= UseEngineDefault && pathUsage <= UseFileName)
            p.pathUsage = PathUsage(pathUsage);
        p.fileName = map.value(QLatin1String("filename")).toString();
        p.lineNumber = map.value(QLatin1String("linenumber")).toInt();
        p.condition = map.value(QLatin1String("condition")).toByteArray();
        p.ignoreCount = map.value(QLatin1String("ignorecount")).toInt();
        p.threadSpec = map.value(QLatin1String("threadspec"), -1).toInt();
        p.address = map.value(QLatin1String("address")).toULongLong();
        p.functionName = map.value(QLatin1String("funcname")).toString();
        p.module = map.value(QLatin1String("module")).toString();
        p.command = map.value(QLatin1String("command")).toString();
        p.message = map.value(QLatin1String("message")).toString();
        p.tracepoint = map.value(QLatin1String("tracepoint")).toBool();
        p.oneShot = map.value(QLatin1String("oneshot")).toBool();
        Item item;
        item.id = BreakpointModelId(m_nextMajor++);
        item.parameters = p;
        m_items.append(item);
    }
    endResetModel();
    scheduleSynchronization();
}

// Item model

int BreakHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int BreakHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BreakHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return QVariant();
    const Item &item = m_items.at(index.row());
    const BreakpointParameters &p = item.parameters;
    if (role == Qt::ToolTipRole && index.column() == FileColumn)
        return p.fileName;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case NumberColumn: return item.id.toString();
    case FunctionColumn: return p.functionName;
    case FileColumn: return QFileInfo(p.fileName).fileName();
    case LineColumn: return p.lineNumber > 0 ? QVariant(p.lineNumber) : QVariant();
    case AddressColumn:
        return formatAddress(p.address);
    case ConditionColumn: return QString::fromUtf8(p.condition);
    case IgnoreColumn: return p.ignoreCount ? QVariant(p.ignoreCount) : QVariant();
    case ThreadsColumn:
        return p.threadSpec >= 0 ? QString::number(p.threadSpec) : tr("(all)");
    }
    return QVariant();
}

QVariant BreakHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NumberColumn: return tr("Number");
    case FunctionColumn: return tr("Function");
    case FileColumn: return tr("File");
    case LineColumn: return tr("Line");
    case AddressColumn: return tr("Address");
    case ConditionColumn: return tr("Condition");
    case IgnoreColumn: return tr("Ignore");
    case ThreadsColumn: return tr("Threads");
    }
    return QVariant();
}

} // namespace Debugger::Internal
