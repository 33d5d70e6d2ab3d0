/*
 * Registers commands, menus and menu bars under ids and keeps the commands in step with the
 * current context, the user's shortcuts and presentation mode. The static functions work on one
 * shared ActionManagerPrivate, made by the ActionManager constructor, so a manager has to exist
 * before menus or actions are registered. registerAction finds or creates the command for an id,
 * restores the user's shortcuts on creation and then adds the action for its contexts; setContext
 * later makes each command choose among those actions. Shortcuts go back to the settings through
 * saveSettings, or when a command loses its last action.
 */
#include "actionmanager.h"
#include "actionmanager_p.h"

#include "actioncontainer_p.h"
#include "command_p.h"

#include <core/icore.h>

#include <utils/fadingindicator.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QMenuBar>
#include <QSettings>

namespace Core {

using namespace Internal;

static const char kKeyboardShortcuts[] = "KeyboardShortcuts";

static ActionManager *m_instance = nullptr;
static ActionManagerPrivate *d = nullptr;

ActionManager::ActionManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
    d = new ActionManagerPrivate;
}

ActionManager::~ActionManager()
{
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

ActionManager *ActionManager::instance()
{
    return m_instance;
}

ActionContainer *ActionManager::createMenu(Id id)
{
    if (ActionContainerPrivate *existing = d->idContainerMap.value(id))
        return existing;
    auto mc = new MenuActionContainer(id);
    d->idContainerMap.insert(id, mc);
    // Drops the map entry when the container is deleted elsewhere, so that actionContainer() does
    // not return a dangling pointer.
    connect(mc, &QObject::destroyed, d, &ActionManagerPrivate::containerDestroyed);
    return mc;
}

ActionContainer *ActionManager::createMenuBar(Id id)
{
    if (ActionContainerPrivate *existing = d->idContainerMap.value(id))
        return existing;
    // The main window takes the bar over; the container never deletes it.
    auto mb = new QMenuBar;
    mb->setObjectName(id.toString());
    auto mbc = new MenuBarActionContainer(id);
    mbc->setMenuBar(mb);
    d->idContainerMap.insert(id, mbc);
    connect(mbc, &QObject::destroyed, d, &ActionManagerPrivate::containerDestroyed);
    return mbc;
}

Command *ActionManager::registerAction(QAction *action, Id id, const Context &context,
                                       bool scriptable)
{
    Action *a = d->overridableAction(id);
    a->addOverrideAction(action, context, scriptable);
    // Both signals also go out when the id already had a command, so commandAdded does not prove
    // that the command is new.
    emit m_instance->commandListChanged();
    emit m_instance->commandAdded(id);
    return a;
}

void ActionManager::unregisterAction(QAction *action, Id id)
{
    Action *a = d->idCmdMap.value(id);
    if (!a) {
        qWarning("unregisterAction: id %s is registered with a different command type.",
                 id.name().constData());
        return;
    }
    a->removeOverrideAction(action);
    if (a->isEmpty()) {
        // Has to come before the proxy is deleted, since keySequences() reads the shortcuts from
        // it.
        d->saveSettings(a);
        if (QWidget *mainWindow = ICore::mainWindow())
            mainWindow->removeAction(a->action());
        // The proxy is the command's child; deleting it first takes it out of
        // every menu before the containers see the command go.
        delete a->action();
        d->idCmdMap.remove(id);
        delete a;
    }
    emit m_instance->commandListChanged();
}

Command *ActionManager::command(Id id)
{
    // Editor views exist also in units that run without an action manager.
    return d ? d->idCmdMap.value(id) : nullptr;
}

ActionContainer *ActionManager::actionContainer(Id id)
{
    return d->idContainerMap.value(id);
}

QList<Command *> ActionManager::commands()
{
    QList<Command *> result;
    result.reserve(d->idCmdMap.size());
    for (Action *a : qAsConst(d->idCmdMap))
        result.append(a);
    return result;
}

void ActionManager::setPresentationModeEnabled(bool enabled)
{
    // A repeated enable would connect each proxy a second time and so show the popup twice per
    // trigger.
    if (enabled == d->presentationModeEnabled)
        return;
    for (Action *a : qAsConst(d->idCmdMap)) {
        if (enabled)
            connect(a->action(), &QAction::triggered, d, &ActionManagerPrivate::actionTriggered);
        else
            disconnect(a->action(), &QAction::triggered, d, &ActionManagerPrivate::actionTriggered);
    }
    d->presentationModeEnabled = enabled;
}

void ActionManager::saveSettings()
{
    d->saveSettings();
}

void ActionManager::setContext(const Context &context)
{
    d->setContext(context);
}

namespace Internal {

ActionManagerPrivate::~ActionManagerPrivate()
{
    // Containers must not react to commands that go while the maps are walked.
    for (ActionContainerPrivate *container : qAsConst(idContainerMap))
        disconnect(container, &QObject::destroyed, this, &ActionManagerPrivate::containerDestroyed);
    // With the signal disconnected above, containerDestroyed cannot erase entries from
    // idContainerMap while qDeleteAll walks over it.
    qDeleteAll(idContainerMap);
    qDeleteAll(idCmdMap);
}

void ActionManagerPrivate::setContext(const Context &newContext)
{
    context = newContext;
    for (auto it = idCmdMap.cbegin(), end = idCmdMap.cend(); it != end; ++it)
        it.value()->setCurrentContext(context);
}

void ActionManagerPrivate::actionTriggered()
{
    if (auto action = qobject_cast<QAction *>(sender()))
        showShortcutPopup(action->shortcut().toString(QKeySequence::PortableText));
}

void ActionManagerPrivate::showShortcutPopup(const QString &shortcut)
{
    if (shortcut.isEmpty() || !presentationModeEnabled)
        return;
    // Falls back from the active window to the first top-level widget and then to the desktop, so
    // that a shortcut can be shown even while no window of the application is active.
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        if (!topLevels.isEmpty())
            window = topLevels.first();
    }
    if (!window) {
        ORB_ASSERT(QApplication::desktop(), return);
        window = QApplication::desktop();
    }
    ORB_ASSERT(window, return);
    Utils::FadingIndicator::showText(window, shortcut, Utils::FadingIndicator::LargeText);
}

Action *ActionManagerPrivate::overridableAction(Id id)
{
    // The settings are read only when the command is created; reading them on each request would
    // overwrite keys changed since.
    if (Action *existing = idCmdMap.value(id))
        return existing;
    auto a = new Action(id);
    idCmdMap.insert(id, a);
    // Before the plugin sets a default, so that the user's shortcut wins.
    readUserSettings(id, a);
    // Qt considers a shortcut only for an action that belongs to a widget. Adding the proxy to the
    // main window makes the shortcut work for commands that are in no menu.
    if (QWidget *mainWindow = ICore::mainWindow())
        mainWindow->addAction(a->action());
    a->action()->setObjectName(id.toString());
    a->action()->setShortcutContext(Qt::ApplicationShortcut);
    a->setCurrentContext(context);
    if (presentationModeEnabled)
        connect(a->action(), &QAction::triggered, this, &ActionManagerPrivate::actionTriggered);
    return a;
}

void ActionManagerPrivate::readUserSettings(Id id, Action *cmd)
{
    QSettings *settings = ICore::settings();
    settings->beginGroup(QLatin1String(kKeyboardShortcuts));
    // A present but empty entry counts too: it yields no keys, yet setKeySequences still marks
    // them as set, so a default given later does not bring a shortcut back.
    if (settings->contains(id.toString())) {
        cmd->setKeySequences(QKeySequence::listFromString(settings->value(id.toString()).toString(),
                                                          QKeySequence::NativeText));
    }
    settings->endGroup();
}

void ActionManagerPrivate::containerDestroyed()
{
    // Only the QObject part is left of the sender by now.
    const QObject *container = sender();
    // Searches by address, as id() can no longer be called on the sender. The cast only adjusts
    // the stored pointer for the comparison and reads nothing from the object.
    for (auto it = idContainerMap.begin(), end = idContainerMap.end(); it != end; ++it) {
        if (static_cast<QObject *>(it.value()) == container) {
            idContainerMap.erase(it);
            return;
        }
    }
}

void ActionManagerPrivate::saveSettings()
{
    for (auto it = idCmdMap.cbegin(), end = idCmdMap.cend(); it != end; ++it)
        saveSettings(it.value());
}

void ActionManagerPrivate::saveSettings(Action *cmd)
{
    const QString settingsKey = QLatin1String(kKeyboardShortcuts) + QLatin1Char('/') + cmd->id().toString();
    // One key is stored as before; several as a list in the same value.
    const QList<QKeySequence> keys = cmd->keySequences();
    // Only keys that differ from the defaults are stored, and order counts: defaults {Ctrl+S, F2}
    // against current {F2, Ctrl+S} are written. Removing the entry otherwise lets a default that
    // changes later take effect.
    if (keys != cmd->defaultKeySequences())
        ICore::settings()->setValue(settingsKey,
                                    QKeySequence::listToString(keys, QKeySequence::PortableText));
    else
        ICore::settings()->remove(settingsKey);
}

} // namespace Internal
} // namespace Core
