/*
 * Offers removal for every task and passes the chosen one to TaskHub, through an action bound to
 * the platform's delete keys.
 */
#include "removetaskhandler.h"

#include "task.h"
#include "taskhub.h"

#include <QAction>

namespace ProjectExplorer {
namespace Internal {

bool RemoveTaskHandler::canHandle(const Task &task) const
{
    Q_UNUSED(task)
    return true;
}

void RemoveTaskHandler::handle(const Task &task)
{
    TaskHub::removeTask(task);
}

QAction *RemoveTaskHandler::createAction(QObject *parent) const
{
    auto removeAction = new QAction(
        tr("Remove", "Name of the action triggering the removetaskhandler"), parent);
    removeAction->setToolTip(tr("Remove task from the task list."));
    removeAction->setShortcuts(QKeySequence::Delete);
    // Limits the delete keys to the widget holding the action and its children, so they keep their
    // usual meaning elsewhere.
    removeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return removeAction;
}

} // namespace Internal
} // namespace ProjectExplorer
