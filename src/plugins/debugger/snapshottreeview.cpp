/*
 * Lets the user switch between debugger sessions, snapshot them and quit them from a list whose
 * rows are positions in the handler. Row numbers hold only for the moment, because a session that
 * ends can shift the rows below it. Code that acts later or on several sessions in a row therefore
 * keeps the engines in QPointers instead of trusting the rows. The handler is checked for null
 * before use, so the view also works without one.
 */
#include "snapshottreeview.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "snapshothandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace Debugger::Internal {

SnapshotTreeView::SnapshotTreeView(SnapshotHandler *handler)
    : m_snapshotHandler(handler)
{
    setWindowTitle(tr("Snapshots"));
}

void SnapshotTreeView::rowActivated(const QModelIndex &index)
{
    if (m_snapshotHandler && index.isValid())
        m_snapshotHandler->activateSnapshot(index.row());
}

// A session that is already gone has nothing left to quit.
void SnapshotTreeView::quitSession(int row)
{
    if (!m_snapshotHandler)
        return;
    if (DebuggerEngine *engine = m_snapshotHandler->at(row))
        engine->quitDebugger();
}

void SnapshotTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        QItemSelectionModel *sm = selectionModel();
        ORB_ASSERT(sm, return);
        QModelIndexList indexes = sm->selectedRows(0);
        if (indexes.isEmpty()) {
            // With no full row selected, Delete acts on the row that holds the current index.
            const QModelIndex current = sm->currentIndex();
            if (current.isValid())
                indexes.append(current.sibling(current.row(), 0));
        }
        // Engines first: a session that ends at once takes its row along.
        QList<QPointer<DebuggerEngine>> engines;
        for (const QModelIndex &index : indexes) {
            if (DebuggerEngine *engine = m_snapshotHandler ? m_snapshotHandler->at(index.row())
                                                           : nullptr)
                engines.append(engine);
        }
        // Should quitting one engine destroy a later one in the list, its QPointer is null by then
        // and it is passed over.
        for (const QPointer<DebuggerEngine> &engine : engines) {
            if (engine)
                engine->quitDebugger();
        }
    }
    BaseTreeView::keyPressEvent(event);
}

void SnapshotTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());

    QMenu menu;

    // Sessions may end while the menu is open and the rows below move up:
    // an entry acts on the session it was offered for, wherever it is now.
    const QPointer<DebuggerEngine> engine = m_snapshotHandler && index.isValid()
            ? m_snapshotHandler->at(index.row()) : nullptr;
    // Gives the session's row at the time of the call, or -1 when it has ended or the menu was
    // opened on empty space. Without the test on engine, a null engine would match a row for which
    // at() gives null.
    const auto currentRow = [this, engine] {
        for (int row = 0, rows = m_snapshotHandler ? m_snapshotHandler->size() : 0; row < rows;
             ++row) {
            if (engine && m_snapshotHandler->at(row) == engine)
                return row;
        }
        return -1;
    };

    QAction *create = menu.addAction(tr("Create Snapshot"));
    // On empty space the index is invalid, so data() gives an empty QVariant and the entry is
    // disabled.
    create->setEnabled(index.data(SnapshotCapabilityRole).toBool());
    connect(create, &QAction::triggered, this, [this, currentRow] {
        if (m_snapshotHandler)
            m_snapshotHandler->requestSnapshot(currentRow());
    });

    menu.addSeparator();

    QAction *remove = menu.addAction(tr("Remove Snapshot"));
    remove->setEnabled(index.isValid());
    connect(remove, &QAction::triggered, this, [this, currentRow] { quitSession(currentRow()); });

    menu.addSeparator();
    // addAction() takes no ownership, so the settings action outlives this local menu.
    menu.addAction(settingAction(ConfigureDebugger));

    menu.exec(event->globalPos());
}

} // namespace Debugger::Internal
