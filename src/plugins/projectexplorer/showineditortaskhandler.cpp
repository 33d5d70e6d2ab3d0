/*
 * Opens an issue's file in the editor, provided the file on disk is a readable plain file.
 */
#include "showineditortaskhandler.h"

#include "task.h"

#include <core/editormanager/editormanager.h>

#include <QAction>
#include <QFileInfo>

namespace ProjectExplorer {
namespace Internal {

bool taskFileIsReadable(const Task &task)
{
    // The disk is asked anew on each call, so the answer can change while the task stays the same.
    if (task.file.isEmpty())
        return false;
    const QFileInfo fi(task.file.toFileInfo());
    return fi.exists() && fi.isFile() && fi.isReadable();
}

bool ShowInEditorTaskHandler::canHandle(const Task &task) const
{
    return taskFileIsReadable(task);
}

void ShowInEditorTaskHandler::handle(const Task &task)
{
    Core::EditorManager::openEditorAt(task.file.toString(), task.movedLine);
}

QAction *ShowInEditorTaskHandler::createAction(QObject *parent) const
{
    auto showAction = new QAction(tr("Show in Editor"), parent);
    showAction->setToolTip(tr("Show task location in an editor."));
    showAction->setShortcut(QKeySequence(Qt::Key_Return));
    // Return triggers this only while the focus is in the widget holding the action or in one of
    // its children, which leaves the key free elsewhere.
    showAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return showAction;
}

} // namespace Internal
} // namespace ProjectExplorer
