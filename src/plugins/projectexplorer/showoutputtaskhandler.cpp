/*
 * Brings the compile output pane to the front and scrolls it to the lines behind an issue, if the
 * window still knows their position.
 */
#include "showoutputtaskhandler.h"

#include "compileoutputwindow.h"

#include <core/ioutputpane.h>
#include <utils/orbassert.h>

#include <QAction>

namespace ProjectExplorer {
namespace Internal {

ShowOutputTaskHandler::ShowOutputTaskHandler(CompileOutputWindow *window)
    : m_window(window)
{
    // canHandle() and handle() use the window without a null test, so it must be given and must
    // outlive the handler.
    ORB_CHECK(m_window);
}

bool ShowOutputTaskHandler::canHandle(const Task &task) const
{
    return m_window->knowsPositionOf(task);
}

void ShowOutputTaskHandler::handle(const Task &task)
{
    // The output may have been cleared since the action was enabled.
    if (!canHandle(task))
        return;
    // The pane is raised first, so the position is shown in a visible window.
    m_window->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::WithFocus);
    m_window->showPositionOf(task);
}

QAction *ShowOutputTaskHandler::createAction(QObject *parent) const
{
    auto outputAction = new QAction(tr("Show &Output"), parent);
    outputAction->setToolTip(tr("Show output generating this issue."));
    outputAction->setShortcut(QKeySequence(tr("O")));
    outputAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return outputAction;
}

} // namespace Internal
} // namespace ProjectExplorer
