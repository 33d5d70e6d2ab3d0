/*
 * Shows the breakpoint model as a tree and turns keys, double clicks and a context menu into
 * changes on breakpoints. Each action resolves model indexes to guarded Breakpoint handles through
 * handler() and then calls the handles, which pass the change to their items. Dialogs and the menu
 * run nested event loops, so breakpoints can vanish before the chosen action is applied; the
 * handles turn empty in that case. Editing several breakpoints writes one shared set of values to
 * all of them, while a single one gets the full parameter dialog.
 */
#include "breaktreeview.h"

#include "debuggercapabilities.h"
#include "breakhandler.h"
#include "breakpointdialog.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "multibreakpointsdialog.h"

#include <core/icore.h>
#include <utils/checkablemessagebox.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QContextMenuEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace Debugger::Internal {

namespace {


// No validity check is needed here, because removal through an empty handle does nothing. That
// also covers handles that turn empty while the loop runs.
void removeBreakpoints(const Breakpoints &breakpoints)
{
    for (const Breakpoint &breakpoint : breakpoints)
        breakpoint.removeBreakpoint();
}

void setEnabledOfBreakpoints(const Breakpoints &breakpoints, bool enabled)
{
    for (const Breakpoint &breakpoint : breakpoints) {
        if (breakpoint.isValid())
            breakpoint.setEnabled(enabled);
    }
}

void setThreadSpecOfBreakpoints(const Breakpoints &breakpoints, int threadSpec)
{
    for (const Breakpoint &breakpoint : breakpoints) {
        if (breakpoint.isValid())
            breakpoint.setThreadSpec(threadSpec);
    }
}

// Shared by all views and used by editBreakpoint() only; editBreakpointList() calls
// editSingleBreakpoint() directly. A null hook makes editBreakpoint() do nothing.
BreakTreeView::EditBreakpointHook s_editBreakpointHook = &BreakTreeView::editSingleBreakpoint;

} // namespace

BreakTreeView::BreakTreeView()
{
    setWindowIcon(QIcon(QLatin1String(":/debugger/images/debugger_breakpoints.png")));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(settingAction(UseAddressInBreakpointsView), &QAction::toggled,
            this, &BreakTreeView::showAddressColumn);
}

void BreakTreeView::setModel(QAbstractItemModel *model)
{
    // The base class must install the model first: without one the header has no columns, and
    // hiding the address column would have no effect.
    BaseTreeView::setModel(model);
    if (model)
        showAddressColumn(boolSetting(UseAddressInBreakpointsView));
}

void BreakTreeView::showAddressColumn(bool on)
{
    setColumnHidden(BreakHandler::AddressColumn, !on);
}

BreakHandler *BreakTreeView::handler() const
{
    // The cast yields null when no model is set or the model is of another class; the global
    // handler then takes over.
    if (auto own = qobject_cast<BreakHandler *>(model()))
        return own;
    return breakHandler();
}

void BreakTreeView::rowActivated(const QModelIndex &index)
{
    BreakHandler *breakpoints = handler();
    ORB_ASSERT(breakpoints, return);
    // An index that maps to no breakpoint gives an empty handle, and the activation is ignored.
    const Breakpoint breakpoint = breakpoints->breakpointForIndex(index);
    if (breakpoint.isValid())
        breakpoint.gotoLocation();
}

void BreakTreeView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Space) {
        QItemSelectionModel *sm = selectionModel();
        ORB_ASSERT(sm, return);
        BreakHandler *breakpoints = handler();
        ORB_ASSERT(breakpoints, return);
        QModelIndexList selected = sm->selectedRows();
        if (key == Qt::Key_Delete) {
            // Without a selected row, Delete acts on the current one.
            if (selected.isEmpty())
                selected.append(currentIndex());
            const Breakpoints found = breakpoints->breakpointsForIndexes(selected);
            // Taken before anything goes: the row that ends up current.
            const int rows = model()->rowCount();
            // Limits the row to what remains after the removal. With 5 rows, 2 of them removed and
            // the cursor on row 4, it is min(5 - 2 - 1, 4) = 2. When every row goes it is -1,
            // which names no row.
            const int row = qMin(rows - int(found.size()) - 1, currentIndex().row());
            removeBreakpoints(found);
            // Rows of breakpoints without an engine go with the next event
            // round; after that the row keeps the cursor where it was.
            QTimer::singleShot(0, this, [this, row] {
                // The model is looked up again because it may have been replaced or unset before
                // the timer fires. With the view as context object, the call is dropped if the
                // view is destroyed first.
                if (model())
                    setCurrentIndex(model()->index(row, 0));
            });
        } else if (!selected.isEmpty()) {
            const Breakpoints found = breakpoints->breakpointsForIndexes(selected);
            // The first breakpoint decides for the whole selection: if it is enabled and the
            // second is disabled, both end up disabled. This makes the selection uniform instead
            // of flipping each one.
            const bool enabled = found.isEmpty() || found.first().isEnabled();
            setEnabledOfBreakpoints(found, !enabled);
            for (const QModelIndex &index : sm->selectedIndexes())
                update(index);
        }
    }
    // The base class gets the key as well, including Delete and Space after they were handled
    // above.
    BaseTreeView::keyPressEvent(event);
}

void BreakTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // A double click on empty space adds a breakpoint. On a row, only the address column and those
    // after it open the editor; the columns before it are left to the tree view's own handling.
    if (!index.isValid()) {
        addBreakpointFromDialog();
    } else if (index.column() >= BreakHandler::AddressColumn) {
        BreakHandler *breakpoints = handler();
        ORB_ASSERT(breakpoints, return);
        const Breakpoint b = breakpoints->breakpointForIndex(index);
        ORB_ASSERT(b.isValid(), return);
        editBreakpointList({b});
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void BreakTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QItemSelectionModel *sm = selectionModel();
    ORB_ASSERT(sm, return);
    BreakHandler *breakpoints = handler();
    ORB_ASSERT(breakpoints, return);

    QModelIndexList selected = sm->selectedRows();
    const QModelIndex indexUnderMouse = indexAt(event->pos());
    // A right click on a row counts as selecting it only when no row is selected; an existing
    // selection wins even if the mouse is elsewhere.
    if (selected.isEmpty() && indexUnderMouse.isValid())
        selected.append(indexUnderMouse);
    const Breakpoints selectedBreakpoints = breakpoints->breakpointsForIndexes(selected);
    const bool haveSelection = !selectedBreakpoints.isEmpty();
    // As with the Space key, the first breakpoint sets the direction. An empty selection counts as
    // enabled, so the greyed-out entry reads "Disable Breakpoint".
    const bool enabled = selectedBreakpoints.isEmpty() || selectedBreakpoints.first().isEnabled();

    QMenu menu;

    QAction *addBreakpoint = menu.addAction(tr("Add Breakpoint..."));
    connect(addBreakpoint, &QAction::triggered, this, &BreakTreeView::addBreakpointFromDialog);

    QAction *deleteSelected = menu.addAction(tr("Delete Selected Breakpoints"));
    deleteSelected->setEnabled(haveSelection);
    // The handles are captured by value, so the action works on the breakpoints selected when the
    // menu opened, whatever happens to the selection later.
    connect(deleteSelected, &QAction::triggered, this, [selectedBreakpoints] {
        removeBreakpoints(selectedBreakpoints);
    });

    QAction *edit = menu.addAction(tr("Edit Breakpoint..."));
    edit->setEnabled(haveSelection);
    connect(edit, &QAction::triggered, this, [this, selectedBreakpoints] {
        editBreakpointList(selectedBreakpoints);
    });

    const int threadSpec = 0;
    QAction *associate = menu.addAction(tr("Associate Breakpoint With Thread %1").arg(threadSpec));
    associate->setEnabled(haveSelection);
    connect(associate, &QAction::triggered, this, [selectedBreakpoints, threadSpec] {
        setThreadSpecOfBreakpoints(selectedBreakpoints, threadSpec);
    });

    QString toggleText;
    if (selectedBreakpoints.size() > 1) {
        toggleText = enabled ? tr("Disable Selected Breakpoints")
                             : tr("Enable Selected Breakpoints");
    } else {
        toggleText = enabled ? tr("Disable Breakpoint") : tr("Enable Breakpoint");
    }
    QAction *toggle = menu.addAction(toggleText);
    toggle->setEnabled(haveSelection);
    connect(toggle, &QAction::triggered, this, [selectedBreakpoints, enabled] {
        setEnabledOfBreakpoints(selectedBreakpoints, !enabled);
    });

    menu.addSeparator();

    QAction *deleteAll = menu.addAction(tr("Delete All Breakpoints"));
    deleteAll->setEnabled(model() && model()->rowCount() > 0);
    connect(deleteAll, &QAction::triggered, this, &BreakTreeView::confirmDeleteAllBreakpoints);

    menu.addSeparator();

    // Stays for the session list; choosing it changes nothing.
    QAction *synchronize = menu.addAction(tr("Synchronize Breakpoints"));
    synchronize->setEnabled(hasDebuggingSessions());

    menu.addSeparator();
    menu.addAction(settingAction(UseToolTipsInBreakpointsView));
    const DebuggerEngine *engine = currentEngine();
    // There may be no current engine; the address column switch is offered only when one exists
    // and has the capability.
    if (engine && engine->hasCapability(AddressDataCapability))
        menu.addAction(settingAction(UseAddressInBreakpointsView));
    menu.addSeparator();
    menu.addAction(settingAction(ConfigureDebugger));

    // Blocks until the menu closes, which keeps the local menu and its actions alive for the
    // connections above.
    menu.exec(event->globalPos());
}

void BreakTreeView::confirmDeleteAllBreakpoints()
{
    const QDialogButtonBox::StandardButton pressed =
        Utils::CheckableMessageBox::askUnlessSuppressed(
            Core::ICore::dialogParent(),
            tr("Remove All Breakpoints"),
            tr("Are you sure you want to remove all breakpoints "
               "from all files in the current session?"),
            Core::ICore::settings(),
            QLatin1String("RemoveAllBreakpoints"));
    // Any answer other than Yes, including closing the box, leaves the breakpoints alone.
    if (pressed != QDialogButtonBox::Yes)
        return;
    // Fetched after the question, since the model may have changed while the box was open.
    if (BreakHandler *breakpoints = handler())
        removeBreakpoints(breakpoints->allBreakpoints());
}

void BreakTreeView::addBreakpointFromDialog()
{
    BreakpointParameters data(BreakpointByFileAndLine);
    BreakpointChangeMask parts = 0;
    // The empty handle stands for a breakpoint that does not exist yet; nothing enters the model
    // until the dialog is accepted.
    BreakpointDialog dialog(Breakpoint(), this);
    dialog.setWindowTitle(tr("Add Breakpoint"));
    if (!dialog.runDialog(&data, &parts))
        return;
    if (BreakHandler *breakpoints = handler())
        breakpoints->appendBreakpoint(data);
}

void BreakTreeView::editSingleBreakpoint(const Breakpoint &breakpoint, QWidget *parent)
{
    if (!breakpoint.isValid())
        return;
    // The dialog edits a copy, so cancelling leaves the breakpoint as it was.
    BreakpointParameters data = breakpoint.parameters();
    BreakpointChangeMask parts = 0;
    BreakpointDialog dialog(breakpoint, parent);
    // The handle empties itself when the breakpoint goes while the dialog is open.
    if (dialog.runDialog(&data, &parts))
        breakpoint.setParameters(data);
}

void BreakTreeView::setEditBreakpointHook(EditBreakpointHook hook)
{
    s_editBreakpointHook = hook;
}

void BreakTreeView::editBreakpoint(const Breakpoint &breakpoint, QWidget *parent)
{
    if (s_editBreakpointHook && breakpoint.isValid())
        s_editBreakpointHook(breakpoint, parent);
}

// Needs a non-empty list. One entry goes to the full dialog; more share a dialog limited to
// condition, ignore count and thread.
void BreakTreeView::editBreakpointList(const Breakpoints &breakpoints)
{
    ORB_ASSERT(!breakpoints.isEmpty(), return);

    if (breakpoints.size() == 1) {
        editSingleBreakpoint(breakpoints.first(), this);
        return;
    }

    const Breakpoint first = breakpoints.first();
    if (!first.isValid())
        return;

    // Conditions are kept as UTF-8, as the single breakpoint dialog keeps them.
    MultiBreakPointsDialog dialog;
    // The first breakpoint's values prefill the dialog and, once accepted, are written to all even
    // if left untouched: with ignore counts 3 and 0, accepting unchanged gives both 3.
    dialog.setCondition(QString::fromUtf8(first.condition()));
    dialog.setIgnoreCount(first.ignoreCount());
    dialog.setThreadSpec(threadSpecText(first.threadSpec()));

    if (dialog.exec() == QDialog::Rejected)
        return;

    const QByteArray newCondition = dialog.condition().toUtf8();
    const int newIgnoreCount = dialog.ignoreCount();
    const int newThreadSpec = threadSpecFromText(dialog.threadSpec());

    for (const Breakpoint &breakpoint : breakpoints) {
        // A breakpoint may have been deleted while the dialog was open; the rest still get the new
        // values.
        if (!breakpoint.isValid())
            continue;
        breakpoint.setCondition(newCondition);
        breakpoint.setIgnoreCount(newIgnoreCount);
        breakpoint.setThreadSpec(newThreadSpec);
    }
}

} // namespace Debugger::Internal
