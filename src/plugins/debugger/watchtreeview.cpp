/*
 * Shows one top-level branch of the watch model as a tree and turns user input on it into requests
 * to the current engine, its watch handler or the breakpoint handler. The branch is chosen by
 * m_type, which doubles as the row of that branch in the model, so setModel() and reset() have to
 * set the root index again. Expansion lives in the model: expanding or collapsing a row writes its
 * state there, and applyRootExpansion() plays it back after a reset or layout change. The context
 * menu reads the clicked row's roles once while it is built, and its actions work on those
 * captured values or on persistent indexes. The memory entries end in variableMemoryMarkup() and
 * openMemoryView(), with stackLayoutRange() choosing the address range for the stack layout.
 */
#include "watchtreeview.h"

#include "debuggertooltipmanager.h"

#include "debuggercapabilities.h"
#include "breakhandler.h"
#include "debuggeractions.h"
#include "debuggerdialogs.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "memorymarkup.h"
#include "registerhandler.h"
#include "watchdelegatewidgets.h"
#include "watchmodel.h"

#include <core/asynchronousmessagebox.h>
#include <core/helpmanager.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Debugger::Internal {

namespace {


// Bits for MemoryViewSetupData::flags. showVariableMemory() sets both for a separate view and
// passes 0 for an editor.
const unsigned MemoryReadOnly = 0x1;
const unsigned MemorySeparateView = 0x4;

// Upper limit in bytes for the span found from the locals. One variable stored far from the others
// would otherwise stretch the layout over a huge stretch of memory.
const quint64 MaxStackLayoutSize = 100 * 1024;
// A register value extends the stack layout only if it lies less than this many bytes outside the
// range.
const quint64 RegisterReach = 512;

const char helpPage[] =
        "qthelp://org.skelbproject.orbelin/doc/debugger-views.html#locals-and-expressions";

// Shortens an expression for use in a menu text. 30 characters pass unchanged, while 31 become the
// first 30 plus three dots. The result is for display, so actions must capture the full expression
// instead.
QString cutExpression(const QString &exp)
{
    return exp.size() > 30 ? exp.left(30) + QLatin1String("...") : exp;
}

// Gives lower-case digits without a prefix or padding, so 255 becomes "ff". The texts that use it
// supply the "0x" themselves.
QString hex(quint64 value)
{
    return QString::number(value, 16);
}

// The prompt for a new expression evaluator.
class InputDialog : public QDialog
{
public:
    InputDialog()
        : label(new QLabel(this))
        , hint(new QLabel(this))
        , lineEdit(new Utils::FancyLineEdit(this))
        , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                       Qt::Horizontal, this))
    {
        auto layout = new QVBoxLayout(this);
        layout->addWidget(label, 1);
        layout->addWidget(hint, 1);
        layout->addWidget(lineEdit);
        layout->addSpacing(10);
        layout->addWidget(buttons);
        // Accepting emits editingFinished() by hand before the dialog closes, so that whatever
        // listens to the line edit for that signal has run by the time exec() returns.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            emit lineEdit->editingFinished();
            accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(hint, &QLabel::linkActivated, this, [](const QString &link) {
            Core::HelpManager::handleHelpRequest(link);
        });
    }

    void setHint(const QString &text)
    {
        // The html tags make the label treat the text as rich text, which the link in the hint
        // needs in order to be clickable and to reach linkActivated().
        hint->setText(QLatin1String("<html>") + text + QLatin1String("</html>"));
    }

    QString expression() const { return lineEdit->text(); }

    QLabel *label;
    QLabel *hint;
    Utils::FancyLineEdit *lineEdit;
    QDialogButtonBox *buttons;
};

// Tells whether the engine's state allows evaluators to be changed: not started, unable to run, or
// stopped. While the program runs, it also takes the capability to add watchers at that time.
bool canHandleWatches(const DebuggerEngine *engine)
{
    const DebuggerState state = engine->state();
    return state == DebuggerNotReady || state == InferiorUnrunnable || state == InferiorStopOk
            || (state == InferiorRunOk && engine->hasCapability(AddWatcherWhileRunningCapability));
}

// Falls back to an empty map if there is no engine or no register handler, so callers need no
// check of their own. The map's keys are the register values, which is why showStackLayout() can
// pass keys() on as addresses.
RegisterMap registerMap(DebuggerEngine *engine)
{
    RegisterHandler *handler = engine ? engine->registerHandler() : nullptr;
    return handler ? handler->registerMap() : RegisterMap();
}

// The memory entries carry the global position of their menu's request, where
// a separate memory window then opens.
QPoint requestPosition(QObject *triggeredAction)
{
    // The cast gives null if the caller was not started by an action, for instance when it is
    // called directly and sender() is null. The position is then the default QPoint.
    auto action = qobject_cast<QAction *>(triggeredAction);
    return action ? action->data().toPoint() : QPoint();
}

} // namespace

// Fills both the mouse selection and the ordinary clipboard, so the text can be pasted either way.
// On platforms without a mouse selection just the second call has an effect.
void toClipboards(const QString &text)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Selection);
    clipboard->setText(text, QClipboard::Clipboard);
}

WatchTreeView::WatchTreeView(WatchType type)
    : m_type(type)
{
    setObjectName(QLatin1String("WatchWindow"));
    setWindowTitle(tr("Locals and Expressions"));
    // Narrows the indentation to nine tenths in integer arithmetic, so a width of 20 becomes 18.
    setIndentation(indentation() * 9 / 10);
    // Lets the view measure one row and use that height for the rest, which speeds up large trees.
    // It requires that the delegate gives rows the same height.
    setUniformRowHeights(true);
    setItemDelegate(new WatchDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);

    // The model keeps the expansion state, because the view forgets its own on a reset.
    // applyExpansion() later reads the same role back. These handlers also run when the code
    // itself calls expand() or collapse().
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        setModelData(ItemExpandedRole, true, index);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        setModelData(ItemExpandedRole, false, index);
    });
}

void WatchTreeView::setModelData(int role, const QVariant &value, const QModelIndex &index)
{
    ORB_ASSERT(model(), return);
    model()->setData(index, value, role);
}

void WatchTreeView::watchExpression(const QString &expression)
{
    watchExpression(expression, QString());
}

void WatchTreeView::watchExpression(const QString &expression, const QString &name)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->watchHandler()->addWatcher(expression, name);
}

// Opens a row at the model's request. The model has to set the row's expanded role before it emits
// itemIsExpanded(), or the assertion ends the call without opening anything.
void WatchTreeView::handleItemIsExpanded(const QModelIndex &index)
{
    const bool on = index.data(ItemExpandedRole).toBool();
    ORB_ASSERT(on, return);
    if (!isExpanded(index))
        expand(index);
}

void WatchTreeView::setModel(QAbstractItemModel *newModel)
{
    // The connections to the previous model are cut first. Without this, a model that is replaced
    // but still alive would go on driving this view, and setting the same model twice would run
    // each handler twice.
    for (const QMetaObject::Connection &connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    BaseTreeView::setModel(newModel);
    // The base class drops the root index when the model changes, so it is set again here. With a
    // null model this yields an invalid index, and the rest of the setup is skipped.
    resetRootIndex();
    if (!newModel)
        return;
    setRootIsDecorated(true);
    if (header()) {
        header()->setDefaultAlignment(Qt::AlignLeft);
        // This compares the order of the WatchType values, so adding or moving one can change
        // which views show a header.
        if (m_type > InspectType)
            header()->hide();
    }

    // A model of another class is still installed in the view, but the assertion leaves it without
    // the connections below.
    auto watchModel = qobject_cast<WatchModelBase *>(newModel);
    ORB_ASSERT(watchModel, return);
    m_modelConnections << connect(watchModel, &QAbstractItemModel::layoutChanged,
                                  this, &WatchTreeView::applyRootExpansion);
    m_modelConnections << connect(watchModel, &WatchModelBase::currentIndexRequested,
                                  this, &QAbstractItemView::setCurrentIndex);
    m_modelConnections << connect(watchModel, &WatchModelBase::itemIsExpanded,
                                  this, &WatchTreeView::handleItemIsExpanded);
    // The progress indicator follows updates in the locals view alone. The other views of the
    // model do not react to these two signals.
    if (m_type == LocalsType) {
        m_modelConnections << connect(watchModel, &WatchModelBase::updateStarted,
                                      this, &BaseTreeView::showProgressIndicator);
        m_modelConnections << connect(watchModel, &WatchModelBase::updateFinished,
                                      this, &BaseTreeView::hideProgressIndicator);
    }
}

void WatchTreeView::reset()
{
    // The base reset clears the root index and the expanded rows, so both are restored afterwards.
    // The root comes first, then the expansion below it.
    BaseTreeView::reset();
    if (model()) {
        resetRootIndex();
        applyRootExpansion();
    }
}

// Makes the branch at row m_type the root of the view, so its children appear as the top rows. The
// numeric values of WatchType must therefore match the order of the top-level rows in the model.
void WatchTreeView::resetRootIndex()
{
    QAbstractItemModel *m = model();
    setRootIndex(m ? m->index(m_type, 0) : QModelIndex());
}

void WatchTreeView::applyRootExpansion()
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    const QModelIndex root = m->index(m_type, 0);
    // The root is opened last, whatever its stored state. If its role is not set, applyExpansion()
    // may have just closed it, and the expand() call opens it again.
    applyExpansion(root);
    expand(root);
}

// Brings the view in line with the expanded role of a row and, where it opens that row, of the
// rows below it. Below a row that is already open, or one whose role is not set, nothing is
// visited.
void WatchTreeView::applyExpansion(const QModelIndex &index)
{
    if (index.data(ItemExpandedRole).toBool()) {
        // Rows already open keep what is below them: a relayout stays cheap.
        if (isExpanded(index))
            return;
        // The row is opened before its children are handled. Opening it also writes true to the
        // model again through the expanded() handler, which leaves the stored state as it was.
        expand(index);
        const QAbstractItemModel *m = index.model();
        for (int row = 0, rows = m->rowCount(index); row < rows; ++row)
            applyExpansion(m->index(row, 0, index));
    } else if (isExpanded(index)) {
        collapse(index);
    }
}

// Keeps the scroll position across a new layout. The value is saved before the base class lays out
// the rows and restored from a zero timer, once control is back in the event loop.
void WatchTreeView::doItemsLayout()
{
    // Zero means that nothing is saved. If several layouts run before the timer fires, the first
    // position is kept, so a value already disturbed by an earlier layout does not replace it. A
    // view scrolled to the top needs no restoring.
    if (m_sliderPosition == 0)
        m_sliderPosition = verticalScrollBar()->value();
    BaseTreeView::doItemsLayout();
    if (m_sliderPosition)
        QTimer::singleShot(0, this, &WatchTreeView::adjustSlider);
}

void WatchTreeView::adjustSlider()
{
    // Several layouts can queue several timers. The first to fire restores the position and clears
    // it, and the later ones find zero and do nothing, so they cannot undo scrolling done in the
    // meantime.
    if (m_sliderPosition) {
        verticalScrollBar()->setValue(m_sliderPosition);
        m_sliderPosition = 0;
    }
}

void WatchTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    emit currentIndexChanged(current);
    BaseTreeView::currentChanged(current, previous);
}

// Second half of picking a widget, which the context menu starts by grabbing the mouse. While the
// grab lasts, the next press arrives here even if it is outside this view.
bool WatchTreeView::event(QEvent *ev)
{
    if (m_grabbing && ev->type() == QEvent::MouseButtonPress) {
        auto mouseEvent = static_cast<QMouseEvent *>(ev);
        // The flag and the grab are cleared before the engine is called, so one press ends the
        // picking and the mouse is free again during the lookup. The position is converted because
        // the widget may lie anywhere on the screen.
        m_grabbing = false;
        releaseMouse();
        currentEngine()->showWatchWidgetAt(mapToGlobal(mouseEvent->pos()));
    }
    return BaseTreeView::event(ev);
}

void WatchTreeView::keyPressEvent(QKeyEvent *ev)
{
    if (m_type == WatchersType && ev->key() == Qt::Key_Delete) {
        WatchHandler *handler = currentEngine()->watchHandler();
        QList<QByteArray> inames;
        // The item name is read from column 0 of the row, whichever column is selected.
        for (const QModelIndex &row : selectedOrCurrentRows())
            inames.append(row.sibling(row.row(), 0).data(ItemINameRole).toByteArray());
        // Removing changes the rows, so the names are read first.
        for (const QByteArray &iname : qAsConst(inames))
            handler->removeItem(iname);
    } else if (m_type == LocalsType && ev->key() == Qt::Key_Return
               && ev->modifiers() == Qt::ControlModifier) {
        const QModelIndex current = currentIndex();
        const QString exp = current.sibling(current.row(), 0).data().toString();
        currentEngine()->watchHandler()->addWatcher(exp, QString());
    }
    BaseTreeView::keyPressEvent(ev);
}

void WatchTreeView::mouseDoubleClickEvent(QMouseEvent *ev)
{
    // A double click on a row keeps its usual meaning, while one on the empty area asks for a new
    // expression.
    if (indexAt(ev->pos()).isValid())
        BaseTreeView::mouseDoubleClickEvent(ev);
    else
        inputNewExpression();
}

void WatchTreeView::dragEnterEvent(QDragEnterEvent *ev)
{
    if (ev->mimeData()->hasText()) {
        ev->setDropAction(Qt::CopyAction);
        ev->accept();
    }
}

void WatchTreeView::dragMoveEvent(QDragMoveEvent *ev)
{
    if (ev->mimeData()->hasText()) {
        ev->setDropAction(Qt::CopyAction);
        ev->accept();
    }
}

void WatchTreeView::dropEvent(QDropEvent *ev)
{
    if (!ev->mimeData()->hasText())
        return;
    QString exp;
    const QString text = ev->mimeData()->text();
    // Each unprintable character, such as a line break or tab, becomes one space, so text dropped
    // from several lines arrives as a single-line expression. "a +\nb" turns into "a + b".
    for (const QChar c : text)
        exp.append(c.isPrint() ? c : QChar(QLatin1Char(' ')));
    currentEngine()->watchHandler()->addWatcherForVariable(exp);
    ev->setDropAction(Qt::CopyAction);
    ev->accept();
}

void WatchTreeView::inputNewExpression()
{
    InputDialog dialog;
    dialog.setWindowTitle(tr("New Evaluated Expression"));
    dialog.label->setText(tr("Enter an expression to evaluate."));
    dialog.setHint(tr("Note: Evaluators will be re-evaluated after each step. "
                      "For details check the <a href=\"%1\">documentation</a>.")
                   .arg(QLatin1String(helpPage)));
    // The history is stored under this key, so changing the key would hide the expressions entered
    // before.
    dialog.lineEdit->setHistoryCompleter(QLatin1String("WatchItems"));
    dialog.lineEdit->clear();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Input made up of spaces counts as empty and adds nothing. Otherwise the trimmed text serves
    // as both the expression and the name of the evaluator.
    const QString exp = dialog.expression().trimmed();
    if (!exp.isEmpty())
        currentEngine()->watchHandler()->addWatcher(exp, exp);
}

void WatchTreeView::contextMenuEvent(QContextMenuEvent *ev)
{
    QMenu *menu = createContextMenu(ev->pos(), ev->globalPos());
    // exec() returns when the menu has closed, so the menu can be deleted right after it. The view
    // is its parent, and without the delete each right click would leave a menu behind until the
    // view goes away.
    menu->exec(ev->globalPos());
    delete menu;
}

// Builds the menu for the row at viewportPos. A click on the empty area gives invalid indexes,
// whose data is empty or zero, so the entries that depend on a row come out disabled while the
// general ones still work.
QMenu *WatchTreeView::createContextMenu(const QPoint &viewportPos, const QPoint &globalPos)
{
    DebuggerEngine *engine = currentEngine();

    const QModelIndex idx = indexAt(viewportPos);
    const QModelIndex row0 = idx.sibling(idx.row(), 0);
    const QModelIndex row1 = idx.sibling(idx.row(), 1);
    const QString exp = row0.data(ItemExpressionRole).toString();
    const QString name = row0.data(ItemNameRole).toString();

    const bool canAdd = engine->hasCapability(AddWatcherCapability);
    const bool canHandle = canHandleWatches(engine);
    // Evaluators can be removed in their own view alone. There it takes either the right to add
    // and change them, or an engine that has not started yet.
    const bool canRemove = ((canAdd && canHandle) || engine->state() == DebuggerNotReady)
            && m_type == WatchersType;

    QModelIndex topRow = row0;
    // Climbs to the row directly below the branch's root row. For a member x of evaluator a, the
    // walk moves from x to a and stops there, because the parent of a is the root row, which has
    // no parent itself. An action on x thus removes the whole of a.
    while (topRow.parent().isValid() && topRow.parent().parent().isValid())
        topRow = topRow.parent();
    const QString topExp = topRow.data(ItemExpressionRole).toString();
    const QByteArray topIName = topRow.data(ItemINameRole).toByteArray();

    auto menu = new QMenu(this);

    QAction *act = menu->addAction(tr("Add New Expression Evaluator..."));
    act->setEnabled(canAdd && canHandle);
    connect(act, &QAction::triggered, this, &WatchTreeView::inputNewExpression);

    act = menu->addAction(exp.isEmpty()
                          ? tr("Add Expression Evaluator")
                          : tr("Add Expression Evaluator for \"%1\"").arg(cutExpression(exp)));
    bool canAddThis = canAdd && !exp.isEmpty();
    // A top-level evaluator is there already; its members can be added.
    if (m_type == WatchersType && row0.parent().isValid() && !row0.parent().parent().isValid())
        canAddThis = false;
    act->setEnabled(canAddThis);
    // The strings are captured by value, since the row may be gone when the action fires. The
    // engine is fetched anew at that moment rather than captured.
    connect(act, &QAction::triggered, this, [exp, name] {
        currentEngine()->watchHandler()->addWatcher(exp, name);
    });

    // Only an evaluator's own view names the evaluator a row belongs to.
    act = menu->addAction(topExp.isEmpty() || m_type != WatchersType
                          ? tr("Remove Expression Evaluator")
                          : tr("Remove Expression Evaluator for \"%1\"")
                            .arg(cutExpression(topExp).replace(QLatin1Char('&'),
                                                               QLatin1String("&&"))));
    act->setEnabled(canRemove && !exp.isEmpty());
    connect(act, &QAction::triggered, this, [topIName] {
        currentEngine()->watchHandler()->removeItem(topIName);
    });

    act = menu->addAction(tr("Remove All Expression Evaluators"));
    act->setEnabled(canRemove && !WatchHandler::watcherExpressions().isEmpty());
    connect(act, &QAction::triggered, this, [] {
        currentEngine()->watchHandler()->clearWatches();
    });

    act = menu->addAction(tr("Select Widget to Add into Expression Evaluator"));
    act->setEnabled(canAdd && canHandle && engine->hasCapability(WatchWidgetsCapability));
    // Starts the picking of a widget, which event() finishes on the next mouse press. The flag
    // tells event() that this press belongs to the picking and is not an ordinary click.
    connect(act, &QAction::triggered, this, [this] {
        grabMouse(Qt::CrossCursor);
        m_grabbing = true;
    });

    menu->addSeparator();
    addFormatMenu(menu, row0);
    addMemoryMenu(menu, row0, globalPos);
    addDataBreakpointMenu(menu, row0);
    menu->addSeparator();

    act = menu->addAction(tr("Close Editor Tooltips"));
    act->setEnabled(DebuggerToolTipManager::hasToolTips());
    connect(act, &QAction::triggered, this, [] { DebuggerToolTipManager::closeAll(); });

    act = menu->addAction(tr("Copy View Contents to Clipboard"));
    connect(act, &QAction::triggered, this, [] {
        toClipboards(contentsText(currentEngine()->watchHandler()->model()));
    });

    act = menu->addAction(tr("Copy Value to Clipboard"));
    act->setEnabled(idx.isValid());
    // The value is read while the menu is built, so the action copies what was shown then, even if
    // the model updates while the menu is open.
    const QString value = row1.data().toString();
    connect(act, &QAction::triggered, this, [value] { toClipboards(value); });

    act = menu->addAction(tr("Open View Contents in Editor"));
    act->setEnabled(engine->actionsEnabled());
    connect(act, &QAction::triggered, this, [] {
        openTextEditor(tr("Locals & Expressions"),
                       currentEngine()->watchHandler()->contentsAsText());
    });

    menu->addSeparator();
    for (int code : {UseDebuggingHelper, UseToolTipsInLocalsView, AutoDerefPointers,
                     SortStructMembers, UseDynamicType}) {
        // Codes without an action are left out. The menu does not own the actions it is given
        // here, so they outlive it when contextMenuEvent() deletes it.
        if (Utils::SavedAction *setting = settingAction(code))
            menu->addAction(setting);
    }
    menu->addSeparator();
    if (Utils::SavedAction *configure = settingAction(ConfigureDebugger))
        menu->addAction(configure);

    return menu;
}

// Adds the submenu for the display format, which can be set for one object or for its type. In
// both roles 0 stands for no explicit choice, and an object without its own format falls back to
// that of its type.
void WatchTreeView::addFormatMenu(QMenu *menu, const QModelIndex &row0)
{
    QMenu *sub = menu->addMenu(tr("Change Value Display Format"));
    if (!row0.isValid()) {
        sub->setEnabled(false);
        return;
    }
    const int typeFormat = row0.data(ItemTypeFormatRole).toInt();
    const int individualFormat = row0.data(ItemIndividualFormatRole).toInt();
    const DisplayFormats formats = row0.data(ItemFormatListRole).value<DisplayFormats>();
    const QString type = row0.sibling(row0.row(), 2).data().toString();
    const QString indent = QLatin1String("     ");
    const int base = WatchHandler::escapeBase();

    // The base applies to the whole watch handler, not to the clicked row. The entry whose value
    // equals the current base is checked, so a base of 16 marks the hexadecimal one.
    const auto addBase = [sub, base](const QString &text, int value) {
        QAction *act = sub->addAction(text);
        act->setCheckable(true);
        act->setChecked(base == value);
        connect(act, &QAction::triggered, sub, [value] {
            currentEngine()->watchHandler()->setEscapeBase(value);
        });
    };
    addBase(tr("Treat All Characters as Printable"), 0);
    addBase(tr("Show Unprintable Characters as Escape Sequences"), -1);
    addBase(tr("Show Unprintable Characters as Octal"), 8);
    addBase(tr("Show Unprintable Characters as Hexadecimal"), 16);
    sub->addSeparator();

    // Changing data can make the model move or drop rows while the menu is open. A persistent
    // index follows its row and turns invalid when the row goes, which the handlers test before
    // they write.
    const QPersistentModelIndex row(row0);
    // Resets a role to 0 for the selected rows, or for the current one if none is selected. The
    // rows are first collected as persistent indexes, because each write may change the model
    // under the remaining ones. Choosing a specific format below affects the clicked row instead.
    const auto setForActiveRows = [this](int role) {
        const QModelIndexList rows = selectedOrCurrentRows();
        QList<QPersistentModelIndex> persistent;
        for (const QModelIndex &index : rows)
            persistent.append(index.sibling(index.row(), 0));
        for (const QPersistentModelIndex &index : qAsConst(persistent)) {
            if (index.isValid())
                setModelData(role, 0, index);
        }
    };

    QAction *act = sub->addAction(tr("Change Display for Object Named \"%1\":")
                                  .arg(row0.data().toString()));
    act->setEnabled(false);
    act = sub->addAction(individualFormat == 0 && typeFormat != 0
                         ? indent + tr("Use Format for Type (Currently %1)")
                           .arg(formatName(typeFormat))
                         : indent + tr("Use Display Format Based on Type") + QLatin1Char(' '));
    act->setCheckable(true);
    act->setChecked(individualFormat == 0);
    connect(act, &QAction::triggered, this, [setForActiveRows] {
        setForActiveRows(ItemIndividualFormatRole);
    });
    for (DisplayFormat format : formats) {
        act = sub->addAction(indent + formatName(format));
        act->setCheckable(true);
        act->setChecked(format == individualFormat);
        connect(act, &QAction::triggered, this, [this, row, format] {
            if (row.isValid())
                setModelData(ItemIndividualFormatRole, int(format), row);
        });
    }
    sub->addSeparator();

    act = sub->addAction(tr("Change Display for Type \"%1\":").arg(Utils::literalMenuText(type)));
    act->setEnabled(false);
    act = sub->addAction(indent + tr("Automatic"));
    act->setCheckable(true);
    act->setChecked(typeFormat == 0);
    connect(act, &QAction::triggered, this, [setForActiveRows] {
        setForActiveRows(ItemTypeFormatRole);
    });
    for (DisplayFormat format : formats) {
        act = sub->addAction(indent + formatName(format));
        act->setCheckable(true);
        act->setChecked(format == typeFormat);
        connect(act, &QAction::triggered, this, [this, row, format] {
            if (row.isValid())
                setModelData(ItemTypeFormatRole, int(format), row);
        });
    }
}

void WatchTreeView::addMemoryMenu(QMenu *menu, const QModelIndex &row0, const QPoint &globalPos)
{
    QMenu *sub = menu->addMenu(tr("Open Memory Editor"));
    DebuggerEngine *engine = currentEngine();
    if (!engine->hasCapability(MemoryViewCapability)) {
        sub->setEnabled(false);
        return;
    }
    const quint64 address = row0.data(ItemAddressRole).toULongLong();
    const quint64 pointer = row0.data(ItemPointerAddressRole).toULongLong();
    // The pointer entries need an address that is set and differs from the object's own, since
    // they would otherwise repeat the object entries.
    const bool pointerUsable = pointer != 0 && pointer != address;
    const QPersistentModelIndex row(row0);

    // Adds one entry, with the address in its text if there is one and disabled without it. This
    // lambda captures by reference because it runs just within this method. The handler inside
    // captures by value, as it runs after the method has returned.
    const auto add = [&](const QString &usable, const QString &unusable, quint64 shown,
                         bool atPointer, bool separate) {
        QAction *act = sub->addAction(shown ? usable.arg(hex(shown)) : unusable);
        act->setEnabled(shown != 0);
        // Stores the position that showVariableMemory() reads back through
        // requestPosition(sender()).
        act->setData(globalPos);
        connect(act, &QAction::triggered, this, [this, row, atPointer, separate] {
            showVariableMemory(row, atPointer, separate);
        });
    };
    add(tr("Open Memory View at Object's Address (0x%1)"),
        tr("Open Memory View at Object's Address"), address, false, true);
    add(tr("Open Memory View at Pointer's Address (0x%1)"),
        tr("Open Memory View at Pointer's Address"), pointerUsable ? pointer : 0, true, true);
    add(tr("Open Memory Editor at Object's Address (0x%1)"),
        tr("Open Memory Editor at Object's Address"), address, false, false);
    add(tr("Open Memory Editor at Pointer's Address (0x%1)"),
        tr("Open Memory Editor at Pointer's Address"), pointerUsable ? pointer : 0, true, false);

    QAction *act = sub->addAction(tr("Open Memory Editor Showing Stack Layout"));
    act->setEnabled(m_type == LocalsType);
    act->setData(globalPos);
    connect(act, &QAction::triggered, this, &WatchTreeView::showStackLayout);

    act = sub->addAction(tr("Open Memory Editor..."));
    connect(act, &QAction::triggered, this, [this, address] {
        AddressDialog dialog(this);
        // A known address of the clicked row is offered as the starting value, and the user may
        // replace it. If there is none, the dialog keeps its own default.
        if (address)
            dialog.setAddress(address);
        if (dialog.exec() != QDialog::Accepted)
            return;
        MemoryViewSetupData data;
        data.startAddress = dialog.address();
        currentEngine()->openMemoryView(data);
    });
}

void WatchTreeView::addDataBreakpointMenu(QMenu *menu, const QModelIndex &row0)
{
    DebuggerEngine *engine = currentEngine();
    const quint64 address = row0.data(ItemAddressRole).toULongLong();
    const quint64 pointer = row0.data(ItemPointerAddressRole).toULongLong();
    const unsigned size = row0.data(ItemSizeRole).toUInt();
    const bool pointerUsable = pointer != 0 && pointer != address;
    // A member's or pointee's name ("x", "*") is no expression of its own.
    const QString exp = row0.data(ItemExpressionRole).toString();
    const bool byAddress = engine->hasCapability(WatchpointByAddressCapability);

    QMenu *sub = menu->addMenu(tr("Add Data Breakpoint"));

    // The entry starts out disabled with a plain text. It gets the address and a check mark
    // showing an existing data breakpoint just when the engine can watch addresses and the row has
    // one.
    QAction *atObject = sub->addAction(tr("Add Data Breakpoint"));
    atObject->setEnabled(false);
    if (byAddress && address) {
        atObject->setText(tr("Add Data Breakpoint at Object's Address (0x%1)").arg(hex(address)));
        atObject->setEnabled(true);
        atObject->setCheckable(true);
        atObject->setChecked(row0.data(ItemWatchpointAtAddressRole).toBool());
    }
    atObject->setToolTip(tr("Setting a data breakpoint on an address will cause the program "
                            "to stop when the data at the address is modified."));
    connect(atObject, &QAction::triggered, this, [address, size] {
        breakHandler()->setWatchpointAtAddress(address, size);
    });

    QAction *atPointer = sub->addAction(tr("Add Data Breakpoint at Pointer's Address"));
    atPointer->setEnabled(false);
    if (byAddress && address && pointerUsable) {
        atPointer->setText(tr("Add Data Breakpoint at Pointer's Address (0x%1)").arg(hex(pointer)));
        atPointer->setEnabled(true);
        atPointer->setCheckable(true);
        atPointer->setChecked(row0.data(ItemWatchpointAtPointeeRole).toBool());
    }
    connect(atPointer, &QAction::triggered, this, [pointer] {
        breakHandler()->setWatchpointAtAddress(pointer, 8);
    });

    QAction *atExpression = sub->addAction(tr("Add Data Breakpoint at Expression"));
    atExpression->setEnabled(false);
    if (!exp.isEmpty() && engine->hasCapability(WatchpointByExpressionCapability)) {
        // The text is cut first and the ampersands are doubled afterwards, so the cut cannot split
        // a doubled pair. Doubling makes the menu show "a && b" as written instead of taking an
        // ampersand as a shortcut mark. The handler captures the full expression.
        atExpression->setText(tr("Add Data Breakpoint at Expression \"%1\"")
                              .arg(cutExpression(exp).replace(QLatin1Char('&'),
                                                              QLatin1String("&&"))));
        atExpression->setEnabled(true);
    }
    atExpression->setToolTip(tr("Setting a data breakpoint on an expression will cause the "
                                "program to stop when the data at the address given by the "
                                "expression is modified."));
    connect(atExpression, &QAction::triggered, this, [exp] {
        breakHandler()->setWatchpointAtExpression(exp);
    });

    // With no usable entry the whole submenu is disabled, so the user need not open it to find
    // that out.
    sub->setEnabled(atObject->isEnabled() || atPointer->isEnabled() || atExpression->isEnabled());
}

// Opens memory at a variable or at the target of a pointer, marked up with its members. Called
// from a menu entry through a persistent index: if the row has vanished in the meantime, its
// address reads as 0 and nothing opens.
void WatchTreeView::showVariableMemory(const QModelIndex &row0, bool atPointer, bool separateView)
{
    const quint64 start = row0.data(atPointer ? ItemPointerAddressRole : ItemAddressRole)
            .toULongLong();
    if (start == 0)
        return;
    DebuggerEngine *engine = currentEngine();
    const QString rowName = row0.data().toString();
    const QString rootToolTip = variableToolTip(rowName, watchItemTypeText(row0), 0);
    quint64 length = row0.data(ItemSizeRole).toULongLong();
    // A pointer's target and a sizeless object show a KiB; their members
    // then only estimate the layout.
    const bool sizeIsEstimate = atPointer || length == 0;
    if (sizeIsEstimate)
        length = 1024;
    MemoryViewSetupData data;
    data.parent = this;
    data.startAddress = start;
    data.flags = separateView ? MemoryReadOnly | MemorySeparateView : 0;
    data.markup = variableMemoryMarkup(row0.model(), row0, rowName, rootToolTip, start, length,
                                       registerMap(engine), sizeIsEstimate,
                                       palette().color(QPalette::Active, QPalette::Base));
    // sender() is valid just while a slot runs in answer to a signal, so this has to stay in the
    // direct call from the menu action. Deferred to a timer, it would lose the position.
    data.pos = requestPosition(sender());
    // Both arguments go into one arg() call, so that a name containing something like "%2" is not
    // itself filled in with the address.
    data.title = (atPointer ? tr("Memory at Pointer's Address \"%1\" (0x%2)")
                            : tr("Memory at Object's Address \"%1\" (0x%2)"))
            .arg(rowName, hex(start));
    engine->openMemoryView(data);
}

// Computes the range from *low up to but not including *high that covers the locals, then widens
// it to nearby register values. It returns false if there is no local with an address or if they
// lie too far apart. The outputs then hold no usable range.
bool WatchTreeView::stackLayoutRange(const QAbstractItemModel *model, const QModelIndex &locals,
                                     const QList<quint64> &registerValues,
                                     quint64 *low, quint64 *high)
{
    *low = ~quint64(0);
    *high = 0;
    // *low starts at the largest value and *high at 0, so the first local found sets both.
    for (int row = 0, rows = model->rowCount(locals); row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, locals);
        // Rows with a pointer address are left out, because their data need not lie on the stack
        // and could pull the range far away.
        if (child.data(ItemPointerAddressRole).toULongLong() != 0)
            continue;
        const quint64 a = child.data(ItemAddressRole).toULongLong();
        if (a == 0)
            continue;
        // A local of unknown size counts as one byte, so it still falls inside the range.
        const quint64 size = qMax<quint64>(child.data(ItemSizeRole).toUInt(), 1);
        *high = qMax(*high, a + size);
        *low = qMin(*low, a);
    }
    *high = (*high + 7) & ~quint64(7);
    // The end was rounded up to a multiple of 8. Locals at 0x1000 with 4 bytes and at 0x1010 with
    // 5 bytes give 0x1015, which becomes 0x1018. Without any local, the end stays 0 and the start
    // keeps its largest value, so the first test catches it.
    if (*low >= *high || *high - *low > MaxStackLayoutSize)
        return false;

    // The values are sorted in a copy, so the result does not depend on the order in which the
    // registers are given. Ascending order matters since each extension moves the bounds for the
    // next test.
    QList<quint64> values = registerValues;
    std::sort(values.begin(), values.end());
    for (quint64 v : qAsConst(values)) {
        // With a range of 0x1000 to 0x1018, a register at 0xff0 moves the start to 0xff0. One at
        // 0x1020 is 8 bytes past the end and moves it to 0x1021, so that the byte it points to is
        // included. The tests compare before subtracting, because the unsigned difference would
        // wrap around otherwise.
        if (v < *low && *low - v < RegisterReach)
            *low = v;
        else if (v > *high && v - *high < RegisterReach)
            *high = v + 1;
    }
    return true;
}

void WatchTreeView::showStackLayout()
{
    DebuggerEngine *engine = currentEngine();
    QAbstractItemModel *m = engine ? engine->watchHandler()->model() : nullptr;
    ORB_ASSERT(engine && m, return);
    // The locals are taken from row 0 of the model rather than from the view's root, and the
    // assertion checks by item name that this row is the right one.
    const QModelIndex locals = m->index(0, 0);
    ORB_ASSERT(locals.data(ItemINameRole).toByteArray() == "local", return);

    quint64 low = 0;
    quint64 high = 0;
    const RegisterMap registers = registerMap(engine);
    if (!stackLayoutRange(m, locals, registers.keys(), &low, &high)) {
        Core::AsynchronousMessageBox::information(tr("Cannot Display Stack Layout"),
                                                  tr("Could not determine a suitable address range."));
        return;
    }
    MemoryViewSetupData data;
    data.parent = this;
    data.startAddress = low;
    data.flags = 0;
    // The whole branch is passed with empty name and tooltip, as it is no variable itself. The
    // size counts as an estimate, since the range was worked out from the locals and registers.
    data.markup = variableMemoryMarkup(m, locals, QString(), QString(), low, high - low,
                                       registers, true,
                                       palette().color(QPalette::Active, QPalette::Base));
    data.pos = requestPosition(sender());
    data.title = tr("Memory Layout of Local Variables at 0x%1").arg(hex(low));
    engine->openMemoryView(data);
}

QString WatchTreeView::contentsText(const QAbstractItemModel *model)
{
    QString contents;
    if (!model)
        return contents;
    // A std::function is used because the lambda has to call itself, which it cannot do through an
    // auto variable. It captures by reference and does not outlive this method.
    const std::function<void(const QModelIndex &, int)> dump =
            [&](const QModelIndex &index, int depth) {
        contents += QString(depth, QLatin1Char('\t'))
                + model->index(index.row(), 0, index.parent()).data().toString()
                + QLatin1Char('\t')
                + model->index(index.row(), 1, index.parent()).data().toString()
                + QLatin1Char('\t')
                + model->index(index.row(), 2, index.parent()).data().toString()
                + QLatin1Char('\n');
        // Children go one tab deeper than their parent. The invisible root has depth 0, so a local
        // below its top-level row has two leading tabs: tab, tab, "x", tab, "5", tab, "int".
        for (int row = 0, rows = model->rowCount(index); row < rows; ++row)
            dump(model->index(row, 0, index), depth + 1);
    };
    dump(QModelIndex(), 0);
    return contents;
}

// Marks in ranges the bytes that members of index occupy between start and end, and returns how
// many members it accepted, nested ones included. Each entry of ranges stands for one byte,
// counted from start, and holds a colour number and a tooltip.
int WatchTreeView::memberVariableRecursion(const QAbstractItemModel *model,
                                           const QModelIndex &index, const QString &name,
                                           quint64 start, quint64 end, int *colorNumber,
                                           MemoryRanges *ranges)
{
    ORB_ASSERT(index.isValid(), return 0);
    int marked = 0;
    if (!model || end <= start)
        return marked;
    // Builds dotted names such as "a.b.c" for the tooltips. An empty name gives no prefix, so the
    // locals of a stack layout appear without a leading dot.
    const QString prefix = name.isEmpty() ? name : name + QLatin1Char('.');
    const int rows = model->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, index);
        const quint64 address = child.data(ItemAddressRole).toULongLong();
        const quint64 size = child.data(ItemSizeRole).toULongLong();
        // Accepts members that lie fully inside the range. From 0x1000 to 0x1010, a member at
        // 0x1008 fits with 8 bytes but not with 9. Comparing the size with end - address avoids
        // the overflow that address + size could cause. A rejected member is skipped along with
        // its children, so data behind a pointer to elsewhere is not marked.
        if (address == 0 || address < start || address > end || size > end - address)
            continue;
        const QString childName = prefix + child.data().toString();
        const quint64 offset = address - start;
        const QString toolTip = variableToolTip(childName, child.data(ItemTypeRole).toString(),
                                                offset);
        // The counter is shared by the whole recursion through the pointer, so each accepted
        // member gets a number of its own, even one of size 0 that marks no byte.
        const int number = (*colorNumber)++;
        for (quint64 i = offset; i < offset + size && i < quint64(ranges->size()); ++i)
            (*ranges)[int(i)] = qMakePair(number, toolTip);
        ++marked;
        // Children are marked after their parent and overwrite its entries. A byte thus ends up
        // with the innermost member that covers it, while padding keeps the mark of the enclosing
        // one. start stays the same at each level, so offsets remain relative to the whole range.
        marked += memberVariableRecursion(model, child, childName, start, end, colorNumber,
                                          ranges);
    }
    return marked;
}

} // namespace Debugger::Internal
