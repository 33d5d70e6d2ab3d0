/*
 * Gives a top-level window a full-screen action and an entry in the window menu. Each
 * WindowSupport watches its window through an event filter and passes visibility and activation on
 * to WindowList, whose static lists are shared by all windows. Entries belong to positions rather
 * than to windows, so removing a window shifts the later ones onto other entries. Closing the core
 * sets a flag that makes the destructor skip the deregistration.
 */
#include "windowsupport.h"

#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "icore.h"

#include <utils/orbassert.h>

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace Core::Internal {

// The three lists run in parallel: index i names a window, its menu action and the id of that
// action. They must have equal lengths whenever one is indexed by a position found in another.
QList<QWidget *> WindowList::m_windows;
QList<QAction *> WindowList::m_windowActions;
QList<Id> WindowList::m_windowActionIds;

// Each window registers its own action under this one id; the context passed along tells them
// apart.
static const char toggleFullScreenId[] = "Vortane.ToggleFullScreen";

WindowSupport::WindowSupport(QWidget *window, const Context &context)
    : QObject(window), m_window(window)
{
    m_window->installEventFilter(this);

    m_contextObject = new IContext(this);
    m_contextObject->setWidget(window);
    m_contextObject->setContext(context);
    ICore::addContextObject(m_contextObject);

    m_toggleFullScreenAction = new QAction(this);
    m_toggleFullScreenAction->setCheckable(true);
    updateFullScreenAction();
    ActionManager::registerAction(m_toggleFullScreenAction, toggleFullScreenId, context);
    connect(m_toggleFullScreenAction, &QAction::triggered, this, &WindowSupport::toggleFullScreen);

    WindowList::addWindow(window);

    if (ICore *core = ICore::instance())
        connect(core, &ICore::coreAboutToClose, this, [this] { m_shutdown = true; });
}

WindowSupport::~WindowSupport()
{
    // While the program closes, the action manager and the list are on their
    // way out too; leave them alone.
    if (m_shutdown)
        return;
    ActionManager::unregisterAction(m_toggleFullScreenAction, toggleFullScreenId);
    ICore::removeContextObject(m_contextObject);
    // The pointer serves only as a search key here, since the window may itself be in the middle
    // of its destruction and deleting this child.
    WindowList::removeWindow(m_window);
}

bool WindowSupport::eventFilter(QObject *obj, QEvent *event)
{
    if (obj != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        WindowList::setWindowVisible(m_window, true);
        break;
    case QEvent::Hide:
        // A minimised window gets a hide event too, but stays listed.
        WindowList::setWindowVisible(m_window, m_window->isMinimized());
        break;
    case QEvent::WindowActivate:
        WindowList::setActiveWindow(m_window);
        break;
    case QEvent::WindowStateChange:
        updateFullScreenAction();
        break;
    default:
        break;
    }
    // The filter only observes; the window still has to handle the event itself.
    return false;
}

void WindowSupport::toggleFullScreen()
{
    // Flips the full-screen bit alone, so a maximized window is maximized again after leaving full
    // screen.
    m_window->setWindowState(m_window->windowState() ^ Qt::WindowFullScreen);
}

void WindowSupport::updateFullScreenAction()
{
    // setChecked() does not emit triggered(), so following the window state cannot toggle it
    // again.
    m_toggleFullScreenAction->setChecked(m_window->isFullScreen());
}

void WindowList::addWindow(QWidget *window)
{
    m_windows.append(window);
    // The window is already in the list, so the first suffix is 1. After one of three windows is
    // removed, id 3 is free and goes to the next window added.
    const Id id = Id("Vortane.Window.").withSuffix(m_windows.size());
    m_windowActionIds.append(id);
    auto action = new QAction(window->windowTitle());
    m_windowActions.append(action);
    QObject::connect(action, &QAction::triggered, [action] { WindowList::activateWindow(action); });
    action->setCheckable(true);
    action->setChecked(false);
    Command *cmd = ActionManager::registerAction(action, id, Context("Global Context"));
    cmd->setAttribute(Command::CA_UpdateText);
    if (ActionContainer *windowMenu = ActionManager::actionContainer("Vortane.Menu.Window"))
        windowMenu->addAction(cmd, "Vortane.Group.Window.List");
    action->setVisible(window->isVisible() || window->isMinimized());
    QObject::connect(window, &QWidget::windowTitleChanged,
                     [window] { WindowList::updateTitle(window); });
    // Has to come last, because setActiveWindow() reads an action for each listed window.
    if (window->isActiveWindow())
        setActiveWindow(window);
}

// With windows A, B and C, removing A drops the third action; the first entry then shows B and the
// second C. Clicks still reach the right window because activateWindow() looks it up by position.
void WindowList::removeWindow(QWidget *window)
{
    const int index = m_windows.indexOf(window);
    ORB_ASSERT(index >= 0, return);

    // The last id goes; the remaining entries take the titles of the windows
    // that now sit at their positions.
    ActionManager::unregisterAction(m_windowActions.last(), m_windowActionIds.last());
    delete m_windowActions.takeLast();
    m_windowActionIds.removeLast();

    m_windows.removeAt(index);
    for (int i = index; i < m_windows.size(); ++i) {
        updateTitle(m_windows.at(i));
        // The entry inherited the state of the window that was there before,
        // typically hidden because that window was just closed.
        QWidget *shifted = m_windows.at(i);
        m_windowActions.at(i)->setVisible(shifted->isVisible() || shifted->isMinimized());
        m_windowActions.at(i)->setChecked(shifted->isActiveWindow());
    }
}

void WindowList::updateTitle(QWidget *window)
{
    const int index = m_windows.indexOf(window);
    ORB_ASSERT(index >= 0, return);
    ORB_ASSERT(index < m_windowActions.size(), return);
    QString title = window->windowTitle();
    // "main.cpp - Vortane" loses the suffix, and trimming removes the blank left behind, giving
    // "main.cpp". A title of just "Vortane" is kept.
    const QLatin1String suffix("- Vortane");
    if (title.endsWith(suffix))
        title.chop(suffix.size());
    m_windowActions.at(index)->setText(title.trimmed());
}

// Checks the entry of the given window and unchecks the others; a window that is not listed leaves
// none checked.
void WindowList::setActiveWindow(QWidget *window)
{
    for (int i = 0; i < m_windows.size(); ++i)
        m_windowActions.at(i)->setChecked(m_windows.at(i) == window);
}

void WindowList::setWindowVisible(QWidget *window, bool visible)
{
    const int index = m_windows.indexOf(window);
    ORB_ASSERT(index >= 0, return);
    ORB_ASSERT(index < m_windowActions.size(), return);
    m_windowActions.at(index)->setVisible(visible);
}

// The window is looked up at the time of the click, since an action may have passed to another
// window since it was created.
void WindowList::activateWindow(QAction *action)
{
    const int index = m_windowActions.indexOf(action);
    ORB_ASSERT(index >= 0, return);
    ORB_ASSERT(index < m_windows.size(), return);
    ICore::raiseWindow(m_windows.at(index));
}

} // namespace Core::Internal
