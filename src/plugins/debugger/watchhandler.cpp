#include "watchhandler.h"

#include <projectexplorer/sessionmanager.h>

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QVariantMap>

using ProjectExplorer::SessionManager;

namespace Debugger::Internal {

static const WatchType rootOrder[] = {LocalsType, InspectType, WatchersType, ReturnType, TooltipType};

static QString rootTitle(WatchType type)
{
    switch (type) {
    case LocalsType: return QCoreApplication::translate("Debugger::Internal::WatchHandler", "Locals");
    case InspectType: return QCoreApplication::translate("Debugger::Internal::WatchHandler", "Inspector");
    case WatchersType: return QCoreApplication::translate("Debugger::Internal::WatchHandler", "Expressions");
    case ReturnType: return QCoreApplication::translate("Debugger::Internal::WatchHandler", "Return Value");
    case TooltipType: return QCoreApplication::translate("Debugger::Internal::WatchHandler", "Tooltip");
    }
    return QString();
}

QString WatchHandler::rootIName(WatchType type)
{
    switch (type) {
    case LocalsType: return QLatin1String("local");
    case InspectType: return QLatin1String("inspect");
    case WatchersType: return QLatin1String("watch");
    case ReturnType: return QLatin1String("return");
    case TooltipType: return QLatin1String("tooltip");
    }
    return QString();
}

static QList<QStandardItem *> makeRow(const QString &iname, const QString &name, const QString &exp,
                                      const QString &value = QString(), const QString &type = QString())
{
    auto nameItem = new QStandardItem(name);
    nameItem->setData(iname, WatchHandler::INameRole);
    nameItem->setData(exp, WatchHandler::ExpressionRole);
    nameItem->setEditable(false);
    auto valueItem = new QStandardItem(value);
    valueItem->setEditable(false);
    auto typeItem = new QStandardItem(type);
    typeItem->setEditable(false);
    return {nameItem, valueItem, typeItem};
}

WatchHandler::WatchHandler()
    : m_model(std::make_unique<QStandardItemModel>())
{
    m_model->setObjectName(QLatin1String("WatchModel"));
    m_model->setHorizontalHeaderLabels({
        QCoreApplication::translate("Debugger::Internal::WatchHandler", "Name"),
        QCoreApplication::translate("Debugger::Internal::WatchHandler", "Value"),
        QCoreApplication::translate("Debugger::Internal::WatchHandler", "Type")});
    for (WatchType type : rootOrder)
        m_model->appendRow(makeRow(rootIName(type), rootTitle(type), QString()));
}

WatchHandler::~WatchHandler() = default;

QAbstractItemModel *WatchHandler::model() const
{
    return m_model.get();
}

QStandardItem *WatchHandler::root(WatchType type) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row);
        if (item->data(INameRole).toString() == rootIName(type))
            return item;
    }
    return nullptr;
}

static QStandardItem *findBelow(QStandardItem *parent, const QString &iname)
{
    if (parent->data(WatchHandler::INameRole).toString() == iname)
        return parent;
    // Only descend where the iname can be: "a.b" lies below "a".
    const QString prefix = parent->data(WatchHandler::INameRole).toString() + QLatin1Char('.');
    if (!iname.startsWith(prefix))
        return nullptr;
    for (int row = 0; row < parent->rowCount(); ++row) {
        if (QStandardItem *found = findBelow(parent->child(row), iname))
            return found;
    }
    return nullptr;
}

QStandardItem *WatchHandler::findItem(const QString &iname) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (QStandardItem *found = findBelow(m_model->item(row), iname))
            return found;
    }
    return nullptr;
}

void WatchHandler::rebuildWatchers()
{
    QStandardItem *watchRoot = root(WatchersType);
    watchRoot->removeRows(0, watchRoot->rowCount());
    for (int i = 0; i < m_watchers.size(); ++i) {
        const QString &exp = m_watchers.at(i);
        watchRoot->appendRow(makeRow(QString::fromLatin1("watch.%1").arg(i),
                                     m_watcherNames.value(exp, exp), exp));
    }
}

// Engines take an expression as one command line: line breaks and NUL
// would end it early or smuggle in a further command.
static bool isWatchable(const QString &expression)
{
    if (expression.isEmpty())
        return false;
    for (const QChar c : expression) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
            return false;
    }
    return true;
}

void WatchHandler::watchExpression(const QString &expression, const QString &name)
{
    const QString exp = expression.trimmed();
    if (!isWatchable(exp) || m_watchers.contains(exp))
        return;
    m_watchers.append(exp);
    m_watcherNames.insert(exp, name.isEmpty() ? exp : name);
    QStandardItem *watchRoot = root(WatchersType);
    watchRoot->appendRow(makeRow(QString::fromLatin1("watch.%1").arg(m_watchers.size() - 1),
                                 m_watcherNames.value(exp), exp));
}

void WatchHandler::removeWatchExpression(const QString &expression)
{
    if (!m_watchers.removeOne(expression))
        return;
    m_watcherNames.remove(expression);
    rebuildWatchers();
}

void WatchHandler::clearWatches()
{
    m_watchers.clear();
    m_watcherNames.clear();
    rebuildWatchers();
}

QStringList WatchHandler::watchedExpressions() const
{
    return m_watchers;
}

QString WatchHandler::watcherName(const QString &expression) const
{
    return m_watcherNames.value(expression);
}

void WatchHandler::insertData(const WatchData &data)
{
    const QString iname = QString::fromLatin1(data.iname);
    const int dot = iname.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return; // the roots themselves are fixed
    const QString type = QString::fromLatin1(data.type);
    if (QStandardItem *existing = findItem(iname)) {
        QStandardItem *parent = existing->parent();
        const int row = existing->row();
        parent->child(row, ValueColumn)->setText(data.value);
        parent->child(row, TypeColumn)->setText(type);
        if (!data.name.isEmpty())
            existing->setText(data.name);
        return;
    }
    QStandardItem *parent = findItem(iname.left(dot));
    if (!parent)
        return;
    const QString name = data.name.isEmpty() ? iname.mid(dot + 1) : data.name;
    parent->appendRow(makeRow(iname, name, QString::fromLatin1(data.exp), data.value, type));
}

void WatchHandler::removeAllData(bool includeInspectData)
{
    for (WatchType type : rootOrder) {
        if (type == InspectType && !includeInspectData)
            continue;
        QStandardItem *item = root(type);
        item->removeRows(0, item->rowCount());
    }
    rebuildWatchers();
}

void WatchHandler::cleanup()
{
    removeAllData(true);
}

void WatchHandler::setTypeFormat(const QString &type, int format)
{
    if (format < 0)
        m_typeFormats.remove(type);
    else
        m_typeFormats.insert(type, format);
}

void WatchHandler::setIndividualFormat(const QString &iname, int format)
{
    if (format < 0)
        m_individualFormats.remove(iname);
    else
        m_individualFormats.insert(iname, format);
}

static QVariantMap toMap(const QHash<QString, int> &formats)
{
    QVariantMap map;
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

static QHash<QString, int> fromMap(const QVariantMap &map)
{
    QHash<QString, int> formats;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        bool ok = false;
        const int format = it.value().toInt(&ok);
        if (ok && format >= 0)
            formats.insert(it.key(), format);
    }
    return formats;
}

void WatchHandler::writeToSession() const
{
    SessionManager::setValue(QLatin1String("DefaultFormats"), toMap(m_typeFormats));
    SessionManager::setValue(QLatin1String("IndividualFormats"), toMap(m_individualFormats));
    SessionManager::setValue(QLatin1String("Watchers"), m_watchers);
}

void WatchHandler::readFromSession()
{
    m_typeFormats = fromMap(SessionManager::value(QLatin1String("DefaultFormats")).toMap());
    m_individualFormats = fromMap(SessionManager::value(QLatin1String("IndividualFormats")).toMap());
    m_watchers.clear();
    m_watcherNames.clear();
    const QStringList watchers = SessionManager::value(QLatin1String("Watchers")).toStringList();
    for (const QString &watcher : watchers) {
        const QString exp = watcher.trimmed();
        if (isWatchable(exp) && !m_watchers.contains(exp)) {
            m_watchers.append(exp);
            m_watcherNames.insert(exp, exp);
        }
    }
    rebuildWatchers();
}

} // namespace Debugger::Internal
