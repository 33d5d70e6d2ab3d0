/*
 * Keeps the tree of locals, watched expressions, inspected items, tool tips and return values in
 * step with the engine. An update runs from beginUpdate, which flags rows as stale, through
 * insertWatchItem to endUpdate, which deletes the rows still flagged. The watched expressions and
 * their counter are static and so shared by the handlers; an expression's number forms its iname
 * and ties table entry and row together. Other methods turn expressions, expansion and display
 * formats into command arguments, or store expressions and formats in the session.
 */
#include "watchhandler.h"

#include "debuggerengine.h"
#include "debuggerprotocol.h"
#include "debuggerservices.h"
#include "debuggertooltipmanager.h"
#include "separatedview.h"
#include "watchmodel.h"

#include <core/icore.h>
#include <utils/checkablemessagebox.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

#include <algorithm>
#include <cctype>

namespace Debugger::Internal {

// Watchers are shared by every engine's handler: expression -> number.
static QHash<QByteArray, int> &watcherTable()
{
    static QHash<QByteArray, int> table;
    return table;
}

// Grows with each added watcher and is not lowered on removal, so a freed number is not handed out
// again until clearWatches or loadSessionState empties the table and restarts at 0.
static int nextWatcherNumber = 0;

// The table in the order the watchers were added, so that lists built from
// it (the session value, the fetch arguments) keep the user's order.
static QList<QByteArray> watchersInOrder()
{
    const QHash<QByteArray, int> &table = watcherTable();
    QList<QByteArray> expressions = table.keys();
    // The hash has no stable order, so sort by number; comparing the bytes on a tie keeps the
    // result the same from call to call.
    std::sort(expressions.begin(), expressions.end(),
              [&table](const QByteArray &a, const QByteArray &b) {
        const int na = table.value(a);
        const int nb = table.value(b);
        return na != nb ? na < nb : a < b;
    });
    return expressions;
}

static QList<QByteArray> keysInOrder(const QHash<QByteArray, int> &table)
{
    QList<QByteArray> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The table's key of a watcher row. The engine's report replaces the row by
// an item whose expression is the name the report echoes, in UTF-8, while
// the table keeps the bytes the watcher was added with; the number in the
// iname is what both share. Rows below a watcher keep their own expression.
static QByteArray watcherKey(const WatchItem *item)
{
    const QHash<QByteArray, int> &table = watcherTable();
    bool ok = false;
    // "watch.3" gives 3, while "watch.3.x" gives "3.x", which is no number, so a child row falls
    // through to its own expression.
    const int number = item->iname.mid(item->iname.indexOf('.') + 1).toInt(&ok);
    if (!ok || table.value(item->exp, -1) == number)
        return item->exp;
    // The row's expression no longer matches its number, so search by number. This is linear, but
    // the table only holds what the user watches.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() == number)
            return it.key();
    }
    return item->exp;
}

static QString fromLatin1Cut(const QByteArray &ba)
{
    // Stops at the first zero byte, or at the end of the array if there is none.
    return QString::fromLatin1(ba.constData(), int(qstrnlen(ba.constData(), uint(ba.size()))));
}

// Engines that take an expression on one command line would see a line
// break or a zero byte as the end of it and read on as a further command.
static bool isWatchable(const QByteArray &expression)
{
    return !expression.contains('\n') && !expression.contains('\r') && !expression.contains('\0');
}

static void markStale(Utils::TreeItem *item)
{
    item->traverse([](Utils::TreeItem *each) { static_cast<WatchItem *>(each)->stale = true; });
}

WatchHandler::WatchHandler(DebuggerEngine *engine)
    : m_engine(engine)
{
    m_model = new WatchModel(this, engine);
}

WatchHandler::~WatchHandler()
{
    delete m_model;
}

QByteArray WatchHandler::rootIName(WatchType type)
{
    switch (type) {
    case LocalsType: return "local";
    case InspectType: return "inspect";
    case WatchersType: return "watch";
    case ReturnType: return "return";
    case TooltipType: return "tooltip";
    }
    return QByteArray();
}

// Flags the rows an update is about to replace. An empty `inames` means a full update: every row
// directly below a top-level item is flagged with its whole subtree, except those in `kept`.
// Otherwise only the named subtrees are flagged, names without a row are skipped, and `kept` plays
// no part. Must be followed by endUpdate, which removes what is still flagged.
void WatchHandler::beginUpdate(const QList<QByteArray> &inames, const QList<QByteArray> &kept)
{
    if (inames.isEmpty()) {
        for (Utils::TreeItem *topLevel : m_model->rootItem()->children()) {
            for (Utils::TreeItem *item : topLevel->children()) {
                if (!kept.contains(static_cast<WatchItem *>(item)->iname))
                    markStale(item);
            }
        }
    } else {
        for (const QByteArray &iname : inames) {
            if (WatchItem *item = findByIName(iname))
                markStale(item);
        }
    }
    // endUpdate stops this timer, so an update that finishes within 80 ms does not let it fire.
    m_model->m_updateDelayTimer.start(80);
    m_model->m_valuesValid = false;
    emit m_model->columnAdjustmentRequested();
    updateWatchersWindow();
}

void WatchHandler::insertWatchItem(WatchItem *item)
{
    m_model->insertWatchItem(item);
}

void WatchHandler::endUpdate()
{
    // Only what the engine reports lies below the top-level items; those and
    // the root stay whatever their flag says.
    QVector<WatchItem *> toRemove;
    // Depth 0 is the root, 1 the top-level items, 2 and more the reported rows. The walk does not
    // go below a stale row, so the list never holds both a row and one of its descendants, which
    // would be deleted twice.
    const std::function<void(Utils::TreeItem *, int)> collect = [&](Utils::TreeItem *item, int depth) {
        auto watchItem = static_cast<WatchItem *>(item);
        if (depth >= 2 && watchItem->stale) {
            toRemove.append(watchItem);
            return;
        }
        for (Utils::TreeItem *child : item->children())
            collect(child, depth + 1);
    };
    collect(m_model->rootItem(), 0);
    // Deleting waits until the walk is over, because taking an item out changes the child lists
    // the walk iterates over.
    for (WatchItem *item : qAsConst(toRemove))
        delete m_model->takeItem(item);

    m_model->m_valuesValid = true;
    emit m_model->columnAdjustmentRequested();
    updateWatchersWindow();
    m_model->reannounceExpansion();
    m_model->m_updateDelayTimer.stop();
    emit m_model->updateFinished();
}

// Stores the current values by iname as the previous ones. To compare a new stop with the last
// one, this has to run before the update overwrites the values. Clearing first drops inames that
// have no row any more.
void WatchHandler::snapshotValues()
{
    m_model->m_previousValues.clear();
    m_model->rootItem()->traverse([this](Utils::TreeItem *each) {
        auto item = static_cast<WatchItem *>(each);
        m_model->m_previousValues.insert(item->iname, item->value);
    });
}

// Removes rows only. The watcher table is left alone, so the expressions survive and are sent
// again with the next fetch.
void WatchHandler::clearModel(bool includeInspector)
{
    m_model->m_localsItem->removeChildren();
    m_model->m_watchersItem->removeChildren();
    m_model->m_returnItem->removeChildren();
    m_model->m_tooltipItem->removeChildren();
    if (includeInspector)
        m_model->m_inspectorItem->removeChildren();
}

// Forgets the expansion and empties the view but keeps the watched expressions, which are saved
// once an entry with an empty expression, if there is one, has been dropped. Inspector rows stay.
void WatchHandler::resetAfterSession()
{
    m_model->m_expandedSet.clear();
    watcherTable().remove(QByteArray());
    saveWatcherList();
    clearModel(false);
    emit m_model->updateFinished();
    // Not separateWindow(): that would make a window only to hide it.
    if (SeparatedView *view = m_model->m_separatedView)
        view->hide();
}

void WatchHandler::markContentsInvalid()
{
    m_model->m_valuesValid = false;
}

WatchItem *WatchHandler::findByIName(const QByteArray &iname) const
{
    return m_model->findByIName(iname);
}

WatchItem *WatchHandler::findLocal(const QString &name) const
{
    return findByIName("local." + name.toLatin1());
}

QSet<QByteArray> WatchHandler::expandedInameSet() const
{
    return m_model->m_expandedSet;
}

QString WatchHandler::contentsAsText() const
{
    QString contents;
    // One line per item, indented by a tab per level, with name, value and type separated by tabs.
    // The root itself is written at depth 0.
    const std::function<void(const WatchItem *, int)> dump = [&](const WatchItem *item, int depth) {
        contents += QString(depth, QLatin1Char('\t')) + item->name + QLatin1Char('\t') + item->value
                + QLatin1Char('\t') + QString::fromUtf8(item->type) + QLatin1Char('\n');
        for (Utils::TreeItem *child : item->children())
            dump(static_cast<const WatchItem *>(child), depth + 1);
    };
    dump(m_model->root(), 0);
    return contents;
}

// Inames and types are the bridges' own UTF-8 bytes, and the bridges match
// these arguments as text: read as Latin-1, a name beyond ASCII would match
// nothing.
static QString fromUtf8Cut(const QByteArray &ba)
{
    return QString::fromUtf8(ba.constData(), int(qstrnlen(ba.constData(), uint(ba.size()))));
}

static QJsonObject formatObject(const QHash<QByteArray, int> &table)
{
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() != 0)
            object.insert(QString::fromUtf8(it.key()), it.value());
    }
    return object;
}

void WatchHandler::appendFormatArguments(DebuggerCommand *cmd) const
{
    QJsonArray expanded;
    for (const QByteArray &iname : qAsConst(m_model->m_expandedSet))
        expanded.append(fromUtf8Cut(iname));
    cmd->arg("expanded", QJsonValue(expanded));
    cmd->arg("typeformats", QJsonValue(formatObject(typeFormatTable())));
    cmd->arg("formats", QJsonValue(formatObject(itemFormatTable())));
}

// Adds the tool tips of this engine and then the watchers in user order. With `callsLeftOut`
// given, expressions that look like function calls are not sent and their inames are collected
// there instead; with null everything is sent.
void WatchHandler::appendWatcherArguments(DebuggerCommand *cmd,
                                          QList<QByteArray> *callsLeftOut) const
{
    QJsonArray watchers;
    const auto append = [&watchers, callsLeftOut](const QByteArray &iname,
                                                  const QByteArray &exp) {
        if (callsLeftOut && callsFunction(exp)) {
            callsLeftOut->append(iname);
            return;
        }
        QJsonObject watcher;
        watcher.insert(QLatin1String("iname"), QString::fromLatin1(iname));
        // Hex keeps quotes, backslashes and bytes beyond ASCII in the expression from clashing
        // with the syntax of the command.
        watcher.insert(QLatin1String("exp"), QString::fromLatin1(exp.toHex()));
        watchers.append(watcher);
    };
    if (m_engine) {
        const DebuggerToolTipContexts toolTips = DebuggerToolTipManager::contextsToEvaluate(m_engine);
        for (const DebuggerToolTipContext &toolTip : toolTips)
            append(toolTip.iname, toolTip.expression.toLatin1());
    }
    for (const QByteArray &exp : watchersInOrder())
        append(watcherIName(exp), exp);
    cmd->arg("watchers", QJsonValue(watchers));
}

static bool isNameChar(char c)
{
    return std::isalnum(uchar(c)) || c == '_';
}

// The name that ends just before `end`, skipping blanks.
static QByteArray nameBefore(const QByteArray &text, int end)
{
    while (end > 0 && text.at(end - 1) == ' ')
        --end;
    int start = end;
    while (start > 0 && isNameChar(text.at(start - 1)))
        --start;
    return text.mid(start, end - start);
}

// Tells from the text alone whether evaluating the expression could call a function. It looks at
// what stands before each opening parenthesis outside quotes: "f(x)", "v[0](x)" and "g<int>(x)"
// count as calls, "(a + b)", "sizeof(x)" and "static_cast<int>(x)" do not. No types are known
// here, so operators and constructors written without parentheses go unnoticed.
bool WatchHandler::callsFunction(const QByteArray &expression)
{
    static const QList<QByteArray> notCalls = {
        "sizeof", "alignof", "decltype", "typeid", "noexcept", "static_cast", "const_cast",
        "reinterpret_cast", "dynamic_cast", "return", "if", "while", "for", "switch"
    };
    // The quote character of the literal being skipped, or 0 outside of one, so that the
    // parenthesis in "s == '('" is not considered.
    char quote = 0;
    for (int i = 0; i < expression.size(); ++i) {
        const char c = expression.at(i);
        if (quote) {
            // Skips the escaped character too; otherwise the quote in "\"" would end the literal
            // early.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c != '(')
            continue;
        int before = i;
        while (before > 0 && expression.at(before - 1) == ' ')
            --before;
        // A parenthesis that opens the expression only groups.
        if (before == 0)
            continue;
        const char previous = expression.at(before - 1);
        // What is in front is itself an expression, as in "(*fp)(x)" or "table[i](x)".
        if (previous == ')' || previous == ']')
            return true;
        if (previous == '>') {
            // A template's arguments: the name before the '<' decides.
            int depth = 0;
            // Walks back to the '<' that matches this '>', counting nested pairs: in
            // "f<A<int>>(x)" the depth goes 1, 2, 1, 0 and stops at the '<' after f. For a
            // comparison such as "a > (b)" there is no match, `open` ends at -1 and nothing is
            // reported.
            int open = before - 1;
            for (; open >= 0; --open) {
                if (expression.at(open) == '>')
                    ++depth;
                else if (expression.at(open) == '<' && --depth == 0)
                    break;
            }
            if (open > 0 && !notCalls.contains(nameBefore(expression, open)))
                return true;
            continue;
        }
        if (isNameChar(previous)) {
            const QByteArray name = nameBefore(expression, before);
            // A word that starts with a digit is a number, not a function name.
            if (!name.isEmpty() && !std::isdigit(uchar(name.at(0))) && !notCalls.contains(name))
                return true;
        }
    }
    return false;
}

// Builds "hexkey=format,..." in key order, leaving out types with format 0. Type names may contain
// commas and blanks, as in "std::map<int, int>", so they are hex-encoded: "int" with format 2
// becomes "696e74=2".
QByteArray WatchHandler::typeFormatArgument()
{
    QByteArray result;
    const QHash<QByteArray, int> &table = typeFormatTable();
    for (const QByteArray &key : keysInOrder(table)) {
        const int format = table.value(key);
        if (format != 0)
            result += key.toHex() + '=' + QByteArray::number(format) + ',';
    }
    // Drops the trailing comma; on an empty result this does nothing.
    result.chop(1);
    return result;
}

// The inames go unencoded into one "iname=format,..." text: a separator or
// a blank in one would shift every entry after it.
static bool isPlainIName(const QByteArray &iname)
{
    for (const char c : iname) {
        const uchar u = uchar(c);
        if (c == ',' || c == '=' || u <= 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

// Counterpart of typeFormatArgument for single items. The inames stay readable here, so one that
// would break the list is left out with a debug message instead of being encoded.
QByteArray WatchHandler::itemFormatArgument()
{
    QByteArray result;
    const QHash<QByteArray, int> &table = itemFormatTable();
    for (const QByteArray &iname : keysInOrder(table)) {
        const int format = table.value(iname);
        if (format == 0)
            continue;
        if (!isPlainIName(iname)) {
            qDebug().noquote() << "Skipping the individual format of the iname"
                               << QString::fromLatin1(iname.toHex());
            continue;
        }
        result += iname + '=' + QByteArray::number(format) + ',';
    }
    result.chop(1);
    return result;
}

// Registers the formats each dumper offers for its type, with the raw format always first. Parts
// that are no number read as 0 and are skipped: "1,x,3" adds 1 and 3 after the raw one.
void WatchHandler::registerDumpers(const GdbMi &list)
{
    for (const GdbMi &dumper : list.children()) {
        DisplayFormats formats;
        formats.append(FormatRawData);
        for (const QByteArray &part : dumper["formats"].data().split(',')) {
            const int format = part.toInt();
            if (format != 0)
                formats.append(DisplayFormat(format));
        }
        registerTypeFormats(dumper["type"].data(), formats);
    }
}

void WatchHandler::registerTypeFormats(const QByteArray &type, const DisplayFormats &formats)
{
    m_model->m_dumperFormats.insert(QString::fromLatin1(formatKey(type)), formats);
}

// Adds a watcher, its row and its session entry. Nothing happens for an expression that is empty
// after trimming, is already in the table or contains a line break or zero byte. An empty `name`
// shows the expression itself.
void WatchHandler::addWatcher(const QString &expression, const QString &name)
{
    const QByteArray exp = expression.trimmed().toLatin1();
    if (exp.isEmpty() || watcherTable().contains(exp) || !isWatchable(exp))
        return;
    // Has to come before watcherIName below, which looks the number up in the table and would
    // otherwise produce "watch.0".
    watcherTable().insert(exp, nextWatcherNumber++);

    auto item = new WatchItem;
    item->exp = exp;
    item->name = name.isEmpty() ? expression.trimmed() : name;
    item->iname = watcherIName(exp);
    insertWatchItem(item);
    saveWatcherList();
    showWatcherItem(item);
}

// Gets a value for a new or changed watcher. Without a running engine nobody would answer a
// request, so the row is marked complete with a blank value; otherwise the engine is asked to
// evaluate just this iname.
void WatchHandler::showWatcherItem(WatchItem *item)
{
    if (!m_engine || m_engine->state() == DebuggerNotReady) {
        item->state = 0;
        item->assignValue(QLatin1String(" "));
        item->update();
    } else {
        m_engine->refreshWatchItem(item->iname);
    }
    emit m_model->columnAdjustmentRequested();
    updateWatchersWindow();
}

// The expression of a local can differ from its displayed name, so the local's own expression is
// watched and the name only labels the row. A name that is no current local is taken as the
// expression.
void WatchHandler::addWatcherForVariable(const QString &name)
{
    if (const WatchItem *item = findLocal(name))
        addWatcher(QString::fromLatin1(item->exp), name);
    else
        addWatcher(name);
}

// Points a watcher at a new expression but keeps its number, and with it the iname and the place
// in the order: "a" with number 3 becomes "b" with number 3, and the row stays "watch.3". An
// unchanged expression is only saved and evaluated again.
void WatchHandler::renameWatcher(WatchItem *item, const QByteArray &newExpression)
{
    ORB_ASSERT(item, return);
    if (newExpression.isEmpty() || !isWatchable(newExpression))
        return;
    // Looked up through the number because the row's expression may differ from the table's bytes;
    // removing by the wrong key would leave the old entry behind.
    const QByteArray key = watcherKey(item);
    if (key != newExpression) {
        QHash<QByteArray, int> &table = watcherTable();
        // Another row watches it already; as with addWatcher, once is enough.
        if (table.contains(newExpression))
            return;
        const int number = table.value(key, 0);
        table.remove(key);
        table.insert(newExpression, number);
        item->exp = newExpression;
        item->name = QString::fromLatin1(newExpression);
    }
    saveWatcherList();
    showWatcherItem(item);
}

void WatchHandler::removeItem(const QByteArray &iname)
{
    WatchItem *item = findByIName(iname);
    if (!item)
        return;
    if (item->isWatcherItem()) {
        // Must happen while the item still exists, since the key is derived from its iname and
        // expression.
        watcherTable().remove(watcherKey(item));
        saveWatcherList();
    }
    delete m_model->takeItem(item);
    emit m_model->columnAdjustmentRequested();
    updateWatchersWindow();
}

// Asks first, unless the user has suppressed the question, and then empties rows, table and
// session entry together. Any answer but Yes changes nothing.
void WatchHandler::clearWatches()
{
    if (watcherTable().isEmpty())
        return;
    const QDialogButtonBox::StandardButton answer = Utils::CheckableMessageBox::askUnlessSuppressed(
                Core::ICore::mainWindow(),
                tr("Remove All Expression Evaluators"),
                tr("Are you sure you want to remove all expression evaluators?"),
                Core::ICore::settings(), QLatin1String("RemoveAllWatchers"));
    if (answer != QDialogButtonBox::Yes)
        return;
    m_model->m_watchersItem->removeChildren();
    watcherTable().clear();
    // No row or table entry carries an old number any more, so counting can start over without a
    // clash.
    nextWatcherNumber = 0;
    emit m_model->columnAdjustmentRequested();
    updateWatchersWindow();
    saveWatcherList();
}

// The expressions in the order they were added, as stored in the session. Empty ones are left out.
QStringList WatchHandler::watcherExpressions()
{
    QStringList expressions;
    for (const QByteArray &exp : watchersInOrder()) {
        if (!exp.isEmpty())
            expressions.append(fromLatin1Cut(exp));
    }
    return expressions;
}

// The iname of a watched expression, such as "watch.3". An expression that is not in the table
// gets number 0, so add it before asking.
QByteArray WatchHandler::watcherIName(const QByteArray &expression)
{
    return "watch." + QByteArray::number(watcherTable().value(expression));
}

QHash<QByteArray, int> WatchHandler::currentWatchers()
{
    return watcherTable();
}

// Replaces table and rows with the watchers of the session. They go through addWatcher, which
// numbers them from 0 in stored order and drops empty and repeated entries.
void WatchHandler::loadSessionState()
{
    loadFormatTables();
    watcherTable().clear();
    nextWatcherNumber = 0;
    // Read before the loop, because each addWatcher below saves the list and overwrites the stored
    // value with the part loaded so far.
    const QVariant value = sessionValue("Watchers");
    QStringList watchers;
    // A session file is outside input: anything but a list of texts is none.
    if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
        watchers = value.toStringList();
    m_model->m_watchersItem->removeChildren();
    for (const QString &watcher : qAsConst(watchers))
        addWatcher(watcher.trimmed());
}

void WatchHandler::saveSessionState()
{
    saveWatcherList();
    saveFormatTables();
}

// The base affects how values are displayed, not the values themselves, so the views are only told
// to lay out again and nothing is fetched.
void WatchHandler::setEscapeBase(int base)
{
    emit m_model->layoutAboutToBeChanged();
    escapeBaseSetting() = base;
    emit m_model->layoutChanged();
}

int WatchHandler::escapeBase()
{
    return escapeBaseSetting();
}

// Visibility of the watchers view follows the shared table rather than the rows, so it stays shown
// while clearModel has removed the rows. The return view follows its rows.
void WatchHandler::updateWatchersWindow() const
{
    showWatchersAndReturnViews(!watcherTable().isEmpty(), m_model->m_returnItem->rowCount() > 0);
}

void saveWatcherList()
{
    setSessionValue("Watchers", WatchHandler::watcherExpressions());
}

// Writes both format tables to the session with trimmed keys, skipping empty ones. A type entry of
// 0 is left out as well, whereas an individual entry is written with any value.
void saveFormatTables()
{
    QVariantMap defaultFormats;
    const QHash<QByteArray, int> &types = typeFormatTable();
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        const QByteArray key = it.key().trimmed();
        if (it.value() != 0 && !key.isEmpty())
            defaultFormats.insert(QString::fromLatin1(key), it.value());
    }
    setSessionValue("DefaultFormats", defaultFormats);

    QVariantMap individualFormats;
    const QHash<QByteArray, int> &items = itemFormatTable();
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const QByteArray key = it.key().trimmed();
        if (!key.isEmpty())
            individualFormats.insert(QString::fromLatin1(key), it.value());
    }
    setSessionValue("IndividualFormats", individualFormats);
}

// A stored value that is no map reads as an empty one and adds nothing. A loaded key replaces an
// entry of the same key in the table, and a format that is no number becomes 0.
static void loadFormatTable(const char *name, QHash<QByteArray, int> &table)
{
    const QVariantMap map = sessionValue(name).toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Written as Latin-1 by saveFormatTables: read back the same way, or
        // a key beyond ASCII (UTF-8 from the engine) would grow at each load.
        if (!it.key().isEmpty())
            table.insert(it.key().toLatin1(), it.value().toInt());
    }
}

void loadFormatTables()
{
    loadFormatTable("DefaultFormats", typeFormatTable());
    loadFormatTable("IndividualFormats", itemFormatTable());
}

} // namespace Debugger::Internal
