#include "actioncontainer_p.h"

#include "actionmanager.h"
#include "command.h"

#include <utils/orbassert.h>

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace Core {

static const char groupDefaultOne[] = "Vortane.Group.Default.One";
static const char groupDefaultTwo[] = "Vortane.Group.Default.Two";
static const char groupDefaultThree[] = "Vortane.Group.Default.Three";

Command *ActionContainer::addSeparator(Id group)
{
    static const Context context(Id("Global Context"));
    return addSeparator(context, group, nullptr);
}

namespace Internal {

ActionContainerPrivate::ActionContainerPrivate(Id id)
    : m_onAllDisabledBehavior(Disable)
    , m_id(id)
{
    appendGroup(groupDefaultOne);
    appendGroup(groupDefaultTwo);
    appendGroup(groupDefaultThree);
    scheduleUpdate();
}

void ActionContainerPrivate::setOnAllDisabledBehavior(OnAllDisabledBehavior behavior)
{
    m_onAllDisabledBehavior = behavior;
}

ActionContainer::OnAllDisabledBehavior ActionContainerPrivate::onAllDisabledBehavior() const
{
    return OnAllDisabledBehavior(m_onAllDisabledBehavior);
}

Id ActionContainerPrivate::id() const
{
    return m_id;
}

QMenu *ActionContainerPrivate::menu() const
{
    return nullptr;
}

QMenuBar *ActionContainerPrivate::menuBar() const
{
    return nullptr;
}

void ActionContainerPrivate::appendGroup(Id group)
{
    m_groups.append(Group(group));
}

void ActionContainerPrivate::insertGroup(Id before, Id group)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->id == before) {
            m_groups.insert(it, Group(group));
            return;
        }
    }
}

QList<Group>::const_iterator ActionContainerPrivate::findGroup(Id group) const
{
    auto it = m_groups.constBegin();
    while (it != m_groups.constEnd() && it->id != group)
        ++it;
    return it;
}

QAction *ActionContainerPrivate::insertLocation(Id group) const
{
    const auto it = findGroup(group);
    ORB_ASSERT(it != m_groups.constEnd(), return nullptr);
    return insertLocation(it);
}

// The first item of the first later group that has items; null for the end.
QAction *ActionContainerPrivate::insertLocation(QList<Group>::const_iterator group) const
{
    for (++group; group != m_groups.constEnd(); ++group) {
        if (group->items.isEmpty())
            continue;
        QObject *item = group->items.first();
        if (auto command = qobject_cast<Command *>(item))
            return command->action();
        if (auto container = qobject_cast<ActionContainer *>(item)) {
            if (container->menu())
                return container->menu()->menuAction();
        }
        ORB_ASSERT(false, return nullptr);
    }
    return nullptr;
}

void ActionContainerPrivate::addAction(Command *command, Id groupId)
{
    if (!command || !command->action())
        return;
    const Id actualGroupId = groupId.isValid() ? groupId : Id(groupDefaultTwo);
    const auto groupIt = findGroup(actualGroupId);
    ORB_ASSERT(groupIt != m_groups.constEnd(),
               qDebug() << "Can't find group" << actualGroupId.name() << "in container"
                        << m_id.name();
               return);
    QAction *before = insertLocation(groupIt);
    m_groups[groupIt - m_groups.constBegin()].items.append(command);
    connect(command, &Command::activeStateChanged, this, &ActionContainerPrivate::scheduleUpdate);
    connect(command, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
    insertAction(before, command->action());
    scheduleUpdate();
}

void ActionContainerPrivate::addMenu(ActionContainer *menu, Id groupId)
{
    addMenuBefore(nullptr, menu, groupId);
}

void ActionContainerPrivate::addMenu(ActionContainer *before, ActionContainer *menu, Id groupId)
{
    addMenuBefore(before, menu, groupId);
}

// Without a container to insert before, the group's insertion point is used.
void ActionContainerPrivate::addMenuBefore(ActionContainer *before, ActionContainer *menu,
                                           Id groupId)
{
    auto container = static_cast<ActionContainerPrivate *>(menu);
    if (!container->canBeAddedToMenu())
        return;
    const Id actualGroupId = groupId.isValid() ? groupId : Id(groupDefaultTwo);
    const auto groupIt = findGroup(actualGroupId);
    ORB_ASSERT(groupIt != m_groups.constEnd(), return);
    QAction *beforeAction = before ? before->menu()->menuAction() : insertLocation(groupIt);
    m_groups[groupIt - m_groups.constBegin()].items.append(menu);
    connect(menu, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
    insertMenu(beforeAction, container->menu());
    scheduleUpdate();
}

Command *ActionContainerPrivate::addSeparator(const Context &context, Id group,
                                              QAction **outSeparator)
{
    static int separatorIdCount = 0;
    auto separator = new QAction(this);
    separator->setSeparator(true);
    const QByteArray suffix = ".Separator." + QByteArray::number(++separatorIdCount);
    const Id sepId = m_id.withSuffix(suffix.constData());
    Command *cmd = ActionManager::registerAction(separator, sepId, context, false);
    addAction(cmd, group);
    if (outSeparator)
        *outSeparator = separator;
    return cmd;
}

void ActionContainerPrivate::clear()
{
    for (Group &group : m_groups) {
        for (QObject *item : qAsConst(group.items)) {
            if (auto command = qobject_cast<Command *>(item)) {
                removeAction(command->action());
                disconnect(command, &Command::activeStateChanged,
                           this, &ActionContainerPrivate::scheduleUpdate);
                disconnect(command, &QObject::destroyed,
                           this, &ActionContainerPrivate::itemDestroyed);
            } else if (auto container = qobject_cast<ActionContainerPrivate *>(item)) {
                container->clear();
                disconnect(container, &QObject::destroyed,
                           this, &ActionContainerPrivate::itemDestroyed);
                removeMenu(container->menu());
            }
        }
        group.items.clear();
    }
    scheduleUpdate();
}

void ActionContainerPrivate::scheduleUpdate()
{
    if (m_updateRequested)
        return;
    m_updateRequested = true;
    QTimer::singleShot(0, this, &ActionContainerPrivate::update);
}

void ActionContainerPrivate::update()
{
    updateInternal();
    m_updateRequested = false;
}

void ActionContainerPrivate::itemDestroyed()
{
    QObject *obj = sender();
    for (Group &group : m_groups) {
        if (group.items.removeAll(obj) > 0)
            break;
    }
}

// MenuActionContainer

MenuActionContainer::MenuActionContainer(Id id)
    : ActionContainerPrivate(id)
    , m_menu(new QMenu)
{
    m_menu->setObjectName(id.toString());
    m_onAllDisabledBehavior = Disable;
}

MenuActionContainer::~MenuActionContainer()
{
    delete m_menu;
}

QMenu *MenuActionContainer::menu() const
{
    return m_menu;
}

void MenuActionContainer::insertAction(QAction *before, QAction *action)
{
    m_menu->insertAction(before, action);
}

void MenuActionContainer::insertMenu(QAction *before, QMenu *menu)
{
    m_menu->insertMenu(before, menu);
}

void MenuActionContainer::removeAction(QAction *action)
{
    m_menu->removeAction(action);
}

void MenuActionContainer::removeMenu(QMenu *menu)
{
    m_menu->removeAction(menu->menuAction());
}

bool MenuActionContainer::updateInternal()
{
    if (onAllDisabledBehavior() == Show)
        return true;
    if (!m_menu) // Deleted by someone else.
        return false;

    bool hasitems = false;
    QList<QAction *> actions = m_menu->actions();

    for (const Group &group : qAsConst(m_groups)) {
        for (QObject *item : group.items) {
            if (auto container = qobject_cast<ActionContainerPrivate *>(item)) {
                actions.removeAll(container->menu()->menuAction());
                if (container == this) {
                    qWarning() << Q_FUNC_INFO << " container '"
                               << m_menu->title()
                               << "' contains itself as subcontainer";
                    continue;
                }
                if (container->updateInternal()) {
                    hasitems = true;
                    break;
                }
            } else if (auto command = qobject_cast<Command *>(item)) {
                actions.removeAll(command->action());
                if (command->isActive()) {
                    hasitems = true;
                    break;
                }
            } else {
                ORB_ASSERT(false, continue);
            }
        }
        if (hasitems)
            break;
    }
    if (!hasitems) {
        // Actions that plugins put into the menu directly count as well.
        for (const QAction *action : qAsConst(actions)) {
            if (!action->isSeparator() && action->isEnabled()) {
                hasitems = true;
                break;
            }
        }
    }

    if (onAllDisabledBehavior() == Hide)
        m_menu->menuAction()->setVisible(hasitems);
    else if (onAllDisabledBehavior() == Disable)
        m_menu->menuAction()->setEnabled(hasitems);

    return hasitems;
}

bool MenuActionContainer::canBeAddedToMenu() const
{
    return true;
}

// MenuBarActionContainer

MenuBarActionContainer::MenuBarActionContainer(Id id)
    : ActionContainerPrivate(id)
{
    m_onAllDisabledBehavior = Show;
}

void MenuBarActionContainer::setMenuBar(QMenuBar *menuBar)
{
    m_menuBar = menuBar;
}

QMenuBar *MenuBarActionContainer::menuBar() const
{
    return m_menuBar;
}

void MenuBarActionContainer::insertAction(QAction *before, QAction *action)
{
    m_menuBar->insertAction(before, action);
}

void MenuBarActionContainer::insertMenu(QAction *before, QMenu *menu)
{
    m_menuBar->insertMenu(before, menu);
}

void MenuBarActionContainer::removeAction(QAction *action)
{
    m_menuBar->removeAction(action);
}

void MenuBarActionContainer::removeMenu(QMenu *menu)
{
    m_menuBar->removeAction(menu->menuAction());
}

bool MenuBarActionContainer::updateInternal()
{
    if (onAllDisabledBehavior() == Show)
        return true;

    bool hasitems = false;
    const QList<QAction *> actions = m_menuBar->actions();
    for (const QAction *action : actions) {
        if (action->isVisible()) {
            hasitems = true;
            break;
        }
    }

    if (onAllDisabledBehavior() == Hide)
        m_menuBar->setVisible(hasitems);
    else if (onAllDisabledBehavior() == Disable)
        m_menuBar->setEnabled(hasitems);

    return hasitems;
}

bool MenuBarActionContainer::canBeAddedToMenu() const
{
    return false;
}

} // namespace Internal
} // namespace Core
