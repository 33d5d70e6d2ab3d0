/*
 * Turns the activation of a thread row into a thread switch in the current engine, and offers the
 * debugger's configure action as context menu.
 */
#include "threadstreeview.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "threadshandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QContextMenuEvent>
#include <QMenu>

namespace Debugger::Internal {

ThreadsTreeView::ThreadsTreeView()
{
    setSortingEnabled(true);
}

void ThreadsTreeView::rowActivated(const QModelIndex &index)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    // The id comes from the index itself, so the row order after sorting does not matter.
    const ThreadId id(index.data(ThreadsHandler::ThreadIdRole).toLongLong());
    engine->selectThread(id);
}

void ThreadsTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    if (QAction *configure = settingAction(ConfigureDebugger))
        menu.addAction(configure);
    menu.exec(event->globalPos());
}

} // namespace Debugger::Internal
