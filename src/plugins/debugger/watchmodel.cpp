/*
 * Holds one engine's tree of locals, inspector data, expressions, return values and tooltips, and
 * answers the views' questions about it. Items from the engine enter through insertWatchItem,
 * which finds the parent by iname and replaces an older item of the same iname. Reads go through
 * WatchItem::data and flags, which lean on the model for colours, edit values and engine state.
 * Edits and format choices come back through setData and go on to the handler, the engine or the
 * format tables. Those tables are shared by all models, while the expanded set and the previous
 * values belong to one model.
 */
#include "watchmodel.h"

#include "breakhandler.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "separatedview.h"
#include "watchhandler.h"

#include <utils/basetreeview.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>
#include <utils/theme.h>

#include <QCoreApplication>

namespace Debugger::Internal {

// Returned by reference, so callers change the one shared table. An absent key reads as 0, the
// automatic format.
QHash<QByteArray, int> &typeFormatTable()
{
    static QHash<QByteArray, int> table;
    return table;
}

QHash<QByteArray, int> &itemFormatTable()
{
    static QHash<QByteArray, int> table;
    return table;
}

int &escapeBaseSetting()
{
    static int base = -1;
    return base;
}

static WatchItem *makeRootItem(const char *iname, const QString &name)
{
    auto item = new WatchItem;
    item->iname = iname;
    item->name = name;
    return item;
}

WatchModel::WatchModel(WatchHandler *handler, DebuggerEngine *engine)
    : m_handler(handler)
    , m_engine(engine)
{
    // Views and engines pass formats in QVariants and queued signals.
    static const bool registered = [] {
        // The static initializer runs once per process, however many models are made.
        qRegisterMetaType<DisplayFormat>("DisplayFormat");
        qRegisterMetaType<DisplayFormats>("DisplayFormats");
        return true;
    }();
    Q_UNUSED(registered)

    setObjectName(QLatin1String("WatchModel"));
    setHeader({tr("Name"), tr("Value"), tr("Type")});

    auto root = new WatchItem;
    m_localsItem = makeRootItem("local", tr("Locals"));
    m_inspectorItem = makeRootItem("inspect", tr("Inspector"));
    m_watchersItem = makeRootItem("watch", tr("Expressions"));
    m_returnItem = makeRootItem("return", tr("Return Value"));
    m_tooltipItem = makeRootItem("tooltip", tr("Tooltip"));
    // The root owns these five items from here on; the members are plain pointers and stay usable
    // only while the items are in the tree.
    for (WatchItem *item : {m_localsItem, m_inspectorItem, m_watchersItem, m_returnItem, m_tooltipItem})
        root->appendChild(item);
    setRootItem(root);

    // Stopping the timer within 80 ms suppresses updateStarted, so a quick update can pass without
    // the signal.
    m_updateDelayTimer.setSingleShot(true);
    m_updateDelayTimer.setInterval(80);
    connect(&m_updateDelayTimer, &QTimer::timeout, this, &WatchModelBase::updateStarted);

    // The action can be missing, so it is tested first. With the model as context, the connection
    // ends when the model is destroyed.
    if (Utils::SavedAction *action = settingAction(SortStructMembers)) {
        connect(action, &Utils::SavedAction::valueChanged, this, [this] {
            if (m_engine)
                m_engine->refreshLocals();
        });
    }
    for (int code : {ShowStandardNamespace, ShowQtNamespace}) {
        if (Utils::SavedAction *action = settingAction(code)) {
            connect(action, &Utils::SavedAction::valueChanged, this, [this] {
                if (m_engine)
                    m_engine->reloadStack();
            });
        }
    }
}

WatchModel::~WatchModel()
{
    // Without a debugger main window nobody else owns it.
    if (m_separatedView && !m_separatedView->parent())
        delete m_separatedView;
}

// Made on first use: every engine has a model, and most sessions never
// show a separate value.
SeparatedView *WatchModel::separateWindow() const
{
    // The QPointer turns null when the window is destroyed elsewhere, so the next call makes a new
    // one.
    if (!m_separatedView)
        m_separatedView = new SeparatedView;
    return m_separatedView;
}

// While tabs are open, an item with editformat 0 is still passed on, because it may have had a tab
// under its previous format.
void WatchModel::showEditValue(const WatchItem *item)
{
    // Every inserted item comes here; without tabs there is nothing to close.
    if (item->editformat == 0 && (!m_separatedView || m_separatedView->count() == 0))
        return;
    separateWindow()->showEditValue(*item);
}

WatchItem *WatchModel::root() const
{
    return static_cast<WatchItem *>(rootItem());
}

WatchItem *WatchModel::findByIName(const QByteArray &iname) const
{
    return root()->findByIName(iname);
}

QVariant WatchModel::data(const QModelIndex &index, int role) const
{
    // This role ignores the index: it returns the direct children of the expressions and return
    // value items, for sizing columns.
    if (role == Utils::BaseTreeView::ColumnWidthIndexesRole) {
        QModelIndexList list;
        for (const WatchItem *top : {m_watchersItem, m_returnItem}) {
            for (Utils::TreeItem *child : top->children())
                list.append(indexForItem(child));
        }
        return QVariant::fromValue(list);
    }
    return WatchModelBase::data(index, role);
}

bool WatchModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    auto item = static_cast<WatchItem *>(itemForIndex(index));
    ORB_ASSERT(item, return false);

    switch (role) {
    case Qt::EditRole:
        // Column 0 renames the expression. In the other columns the typed editor value is assigned
        // through the engine, to the expression that expressionText builds for the item.
        if (index.column() == 0) {
            // Expressions are Latin-1 bytes, as addWatcher makes them and
            // expressionText shows them: an unchanged edit keeps them.
            if (m_handler)
                m_handler->renameWatcher(item, value.toString().trimmed().toLatin1());
        } else if (m_engine) {
            m_engine->assignValueInDebugger(item, item->expressionText(), value);
        }
        return true;
    // The set is keyed by iname, not by item, so an expansion outlives the replacement of its item
    // in insertWatchItem. Top-level inames have no dot and ask for no column adjustment.
    case ItemExpandedRole:
        if (value.toBool())
            m_expandedSet.insert(item->iname);
        else
            m_expandedSet.remove(item->iname);
        if (item->iname.contains('.'))
            emit columnAdjustmentRequested();
        return true;
    case ItemTypeFormatRole:
        assignTypeFormat(item->type, value.toInt());
        if (m_engine)
            m_engine->refreshLocals();
        return true;
    // assignItemFormat only stores and saves the choice; the refresh here is what makes the engine
    // report the value again in the new format.
    case ItemIndividualFormatRole:
        assignItemFormat(item->iname, value.toInt());
        if (m_engine)
            m_engine->refreshLocals();
        return true;
    default:
        return true;
    }
}

// Takes ownership of the item and deletes it when it can't be placed. An item with the iname
// "local" would have an empty parent iname, which finds the root, and is refused so that
// m_localsItem and its fellows stay valid.
void WatchModel::insertWatchItem(WatchItem *item)
{
    ORB_ASSERT(!item->iname.isEmpty(), delete item; return);
    WatchItem *parent = findByIName(parentIName(item->iname));
    ORB_ASSERT(parent, delete item; return);
    // The model keeps pointers to the top-level items; engines report below them.
    ORB_ASSERT(parent != root(), delete item; return);

    // An update marks what it will report stale and reports it in the
    // engine's order: what it reported so far leads the rows, so a new or
    // re-reported item goes right behind it. A replacement outside an update
    // keeps its row; a new item outside one comes last.
    const QVector<Utils::TreeItem *> siblings = parent->children();
    // With siblings a (reported), b and c (both stale), a new c gets row 1 and the result is a, c,
    // b. If nothing is stale, row ends at the sibling count and the item is appended.
    int row = 0;
    while (row < siblings.size() && !static_cast<WatchItem *>(siblings.at(row))->stale)
        ++row;
    // The list is a copy, so taking an item out of the tree doesn't disturb it. A stale match
    // never lies before row, so its removal leaves row correct; a match that isn't stale hands
    // over its own row.
    for (int i = 0; i < siblings.size(); ++i) {
        auto old = static_cast<WatchItem *>(siblings.at(i));
        if (old->iname == item->iname) {
            if (!old->stale)
                row = i;
            // The old item's children go with it. Pointers to any of them are dead afterwards, so
            // look items up by iname again.
            delete takeItem(old);
            break;
        }
    }
    parent->insertChild(row, item);

    item->update();
    // Nested items can have an editformat of their own, so the new subtree is walked too.
    item->traverse([this](Utils::TreeItem *each) { showEditValue(static_cast<WatchItem *>(each)); });
}

void WatchModel::assignTypeFormat(const QByteArray &type, int format)
{
    // The key drops template arguments: a format chosen for QMap<int, int> also applies to
    // QMap<char, int>.
    const QByteArray key = formatKey(type);
    // Automatic is stored as no entry at all, which is what a lookup with default 0 expects.
    if (format == 0)
        typeFormatTable().remove(key);
    else
        typeFormatTable().insert(key, format);
    saveFormatTables();
    if (m_engine)
        m_engine->reloadStack();
}

void WatchModel::assignItemFormat(const QByteArray &iname, int format)
{
    // Works like assignTypeFormat but keyed by the exact iname, and without any reload; the caller
    // has to refresh.
    if (format == 0)
        itemFormatTable().remove(iname);
    else
        itemFormatTable().insert(iname, format);
    saveFormatTables();
}

void WatchModel::reannounceExpansion()
{
    for (const QByteArray &iname : qAsConst(m_expandedSet)) {
        // Inames without an item at the moment are skipped but stay in the set, so they can be
        // expanded again when the item returns.
        if (WatchItem *item = findByIName(iname)) {
            emit itemIsExpanded(indexForItem(item));
            emit inameIsExpanded(iname);
        }
    }
}

static QColor themeColor(Utils::Theme::Color role, Qt::GlobalColor fallback)
{
    // The theme may have no valid colour for the role; the fixed colour then stands in.
    const QColor color = Utils::globalThemeColor(role);
    return color.isValid() ? color : QColor(fallback);
}

QColor WatchModel::foregroundColor(const WatchItem *item, int column) const
{
    using Utils::Theme;
    const QColor normal = themeColor(Theme::Debugger_WatchItem_ValueNormal, Qt::black);
    const QColor invalid = themeColor(Theme::Debugger_WatchItem_ValueInvalid, Qt::gray);
    // The order of the tests matters: outdated contents are greyed in every column before anything
    // else is looked at. Inspector items don't depend on m_valuesValid.
    if (!m_valuesValid && !item->isInspectorItem())
        return invalid;
    if (column != 1)
        return normal;
    if (!item->valueEnabled || item->value.isEmpty())
        return invalid;
    // An iname without a previous value yields an empty string here, so a variable seen for the
    // first time counts as changed. A value going from 5 to 6 does too.
    if (item->value != m_previousValues.value(item->iname))
        return themeColor(Theme::Debugger_WatchItem_ValueChanged, Qt::red);
    return normal;
}

// Gives the variant type that selects the editor. For example, "unsigned int" gives ULongLong,
// "int" gives LongLong, and a pointer gives ULongLong only while its value reads as a 0x address.
int WatchModel::editKind(const WatchItem *item) const
{
    const QByteArray &type = item->type;
    if (type == "bool")
        return QVariant::Bool;
    if (isIntegralTypeName(type))
        return type.contains('u') ? QVariant::ULongLong : QVariant::LongLong;
    if (isFloatingTypeName(type))
        return QVariant::Double;
    if (!isPointerTypeName(type))
        return QVariant::String;
    return item->value.startsWith(QLatin1String("0x")) ? QVariant::ULongLong : QVariant::String;
}

// Must stay in step with editKind, since the editor chosen by that type receives this value.
QVariant WatchModel::editVariant(const WatchItem *item) const
{
    const QString &value = item->value;
    switch (editKind(item)) {
    case QVariant::Bool:
        return !(value == QLatin1String("0") || value == QLatin1String("false"));
    case QVariant::LongLong:
        return value.toLongLong();
    case QVariant::ULongLong:
        if (isPointerTypeName(item->type))
            return pointerFromValue(value);
        return value.toULongLong();
    case QVariant::Double:
        return value.toDouble();
    default:
        break;
    }
    QString text = value;
    // Keeps only what is between the first and the last quote, so the quotes are not part of the
    // edited text. A lone quote is both first and last and is left alone.
    const int first = text.indexOf(QLatin1Char('"'));
    if (text.endsWith(QLatin1Char('"')) && first != text.size() - 1) {
        text.chop(1);
        text.remove(0, first + 1);
        // Done before escapeUnprintable, so line breaks inside quoted text read as \n whatever the
        // escape base.
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }
    return escapeUnprintable(text);
}

static bool hasWatchpoint(const WatchModel *model, quint64 address)
{
    if (!model || !model->engine())
        return false;
    const BreakHandler *handler = model->engine()->breakHandler();
    if (!handler)
        return false;
    BreakpointParameters params(WatchpointAtAddress);
    params.address = address;
    return handler->existingWatchpoint(params).isValid();
}

QVariant WatchItem::data(int column, int role) const
{
    // Null for an item that is not in a model; the roles that need the model then fall back to a
    // default.
    const WatchModel *m = watchModel();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0: return nameText();
        case 1: return valueText();
        case 2: return typeText();
        }
        return QVariant();
    case Qt::EditRole:
        switch (column) {
        case 0: return expressionText();
        case 1: return m ? m->editVariant(this) : QVariant();
        case 2: return displayType.isEmpty() ? QString::fromUtf8(type) : displayType;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (boolSetting(UseToolTipsInLocalsView))
            return toolTipHtml();
        return QVariant();
    case Qt::ForegroundRole:
        return m ? m->foregroundColor(this, column)
                 : themeColor(Utils::Theme::Debugger_WatchItem_ValueNormal, Qt::black);
    case ItemINameRole:
        return iname;
    case ItemEditKindRole:
        return m ? m->editKind(this) : int(QVariant::String);
    case ItemIntegerBaseRole: {
        // Pointers are edited in base 16 whatever format is set for them.
        if (isPointerTypeName(type))
            return 16;
        switch (effectiveFormat()) {
        case FormatHexInteger: return 16;
        case FormatBinaryInteger: return 2;
        case FormatOctalInteger: return 8;
        }
        return 10;
    }
    case ItemNameRole:
        return name;
    case ItemExpressionRole:
        return expressionText();
    case ItemRawExpressionRole:
        return exp;
    case ItemExpandedRole:
        return m && m->m_expandedSet.contains(iname);
    case ItemRawTypeRole:
        return QString::fromLatin1(type);
    case ItemTypeRole:
        return m ? m->stripNamespaces(typeText()) : typeText();
    case ItemFormatListRole:
        return QVariant::fromValue(offeredFormats());
    case ItemTypeFormatRole:
        return typeFormatTable().value(formatKey(type), 0);
    case ItemIndividualFormatRole:
        return itemFormatTable().value(iname, 0);
    case ItemAddressRole:
        return address;
    case ItemSizeRole:
        return uint(size);
    case ItemRawValueRole:
        return value;
    case ItemPointerAddressRole:
        return pointerAddress();
    case ItemWatchpointAtAddressRole:
        return hasWatchpoint(m, address);
    case ItemWatchpointAtPointeeRole:
        // A zero pointer is never looked up as a watchpoint address.
        return pointerAddress() != 0 && hasWatchpoint(m, pointerAddress());
    }
    return QVariant();
}

// Tells an expression from its members: watch.0 has one dot, watch.0.x has two.
static int dotCount(const QByteArray &iname)
{
    return iname.count('.');
}

Qt::ItemFlags WatchItem::flags(int column) const
{
    const WatchModel *m = watchModel();
    ORB_ASSERT(model(), return Qt::ItemFlags());
    DebuggerEngine *engine = m->engine();
    ORB_ASSERT(engine, return Qt::ItemFlags());

    const Qt::ItemFlags selectable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Qt::ItemFlags editable = selectable | Qt::ItemIsEditable;
    const DebuggerState s = engine->state();
    const bool whileRunning = engine->hasCapability(CapWatchersWhileRunning);

    // Without a runnable program only the expressions themselves can be edited, not their members
    // or any value.
    if (s == InferiorUnrunnable)
        return isWatcherItem() && column == 0 && dotCount(iname) == 1 ? editable : selectable;

    if (isWatcherItem()) {
        // In the remaining states the program is busy, and empty flags disable the row unless the
        // engine can handle watchers while it runs.
        if (s != DebuggerNotReady && s != InferiorStopOk && s != DebuggerFinished && !whileRunning)
            return Qt::ItemFlags();
        if (column == 0 && dotCount(iname) == 1)
            return editable;
        // The value of an expression that is still empty can't be edited.
        if (name.isEmpty())
            return selectable;
    } else if (isLocalItem()) {
        if (s != InferiorStopOk && !whileRunning)
            return Qt::ItemFlags();
    } else if (isInspectorItem()) {
        return column == 1 && valueEditable ? editable : selectable;
    } else {
        return selectable;
    }
    // An elided value holds only the start of the text; editing it would write the cut text back.
    return column == 1 && valueEditable && elided == 0 ? editable : selectable;
}

} // namespace Debugger::Internal
