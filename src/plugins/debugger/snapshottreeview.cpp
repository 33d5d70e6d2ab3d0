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

    const int row = index.row();
    QAction *create = menu.addAction(tr("Create Snapshot"));
    create->setEnabled(index.data(SnapshotCapabilityRole).toBool());
    connect(create, &QAction::triggered, this, [this, row] {
        if (m_snapshotHandler)
            m_snapshotHandler->requestSnapshot(row);
    });

    menu.addSeparator();

    QAction *remove = menu.addAction(tr("Remove Snapshot"));
    remove->setEnabled(index.isValid());
    connect(remove, &QAction::triggered, this, [this, row] { quitSession(row); });

    menu.addSeparator();
    menu.addAction(settingAction(ConfigureDebugger));

    menu.exec(event->globalPos());
}

} // namespace Debugger::Internal
