/*
 * Keeps the list of modes in step with the tabs of the mode selector and announces which mode is
 * current. After construction and init(), modes arrive and leave through the plugin manager's
 * signals. A switch goes through the tab widget: activateMode() and the mode actions only set its
 * index, and its signals come back to currentTabAboutToChange() and currentTabChanged(), which
 * swap the contexts and announce the mode. The static functions share one state object that lives
 * as long as the manager.
 */
#include "modemanager.h"

#include "fancyactionbar.h"
#include "fancytabwidget.h"
#include "icore.h"
#include "imode.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMap>
#include <QVector>

#include <climits>

namespace Core {

using namespace Internal;

class ModeManagerPrivate
{
public:
    MainWindow *mainWindow = nullptr;
    FancyTabWidget *modeStack = nullptr;
    FancyActionBar *actionBar = nullptr;
    // A null key stands for the project selector's place at the top.
    QMap<QAction *, int> actions;
    // modes, modeCommands and the tabs of modeStack run in parallel: one index means the same mode
    // in all three, so an insertion or removal has to reach each of them.
    QVector<IMode *> modes;
    QVector<Command *> modeCommands;
    Context addedContexts;
    // Index of the mode last announced as current; -1 before the first switch and after that mode
    // was removed.
    int oldCurrent = -1;
    bool modeSelectorVisible = true;
};

static ModeManager *m_instance = nullptr;
static ModeManagerPrivate *d = nullptr;

int indexOf(Id id)
{
    if (d) {
        for (int i = 0; i < d->modes.count(); ++i) {
            if (d->modes.at(i)->id() == id)
                return i;
        }
    }
    qDebug() << "Warning, no such mode:" << id.name();
    return -1;
}

ModeManager::ModeManager(MainWindow *mainWindow, FancyTabWidget *modeStack)
{
    m_instance = this;
    d = new ModeManagerPrivate;
    d->mainWindow = mainWindow;
    d->modeStack = modeStack;
    d->actionBar = new FancyActionBar(modeStack);
    d->modeStack->addCornerWidget(d->actionBar);
    d->modeSelectorVisible = true;
    d->modeStack->setSelectionWidgetVisible(d->modeSelectorVisible);

    connect(d->modeStack, &FancyTabWidget::currentAboutToShow,
            this, &ModeManager::currentTabAboutToChange);
    connect(d->modeStack, &FancyTabWidget::currentChanged,
            this, &ModeManager::currentTabChanged);
}

ModeManager::~ModeManager()
{
    delete d;
    // Cleared because the static functions test it: from here on currentMode() returns null and
    // isModeSelectorVisible() false.
    d = nullptr;
    m_instance = nullptr;
}

void ModeManager::init()
{
    ExtensionSystem::PluginManager *pm = ExtensionSystem::PluginManager::instance();
    ORB_ASSERT(m_instance && pm, return);
    connect(pm, &ExtensionSystem::PluginManager::objectAdded,
            m_instance, &ModeManager::objectAdded);
    connect(pm, &ExtensionSystem::PluginManager::aboutToRemoveObject,
            m_instance, &ModeManager::aboutToRemoveObject);
}

ModeManager *ModeManager::instance()
{
    return m_instance;
}

IMode *ModeManager::currentMode()
{
    if (!d)
        return nullptr;
    const int currentIndex = d->modeStack->currentIndex();
    return currentIndex < 0 ? nullptr : d->modes.value(currentIndex);
}

IMode *ModeManager::mode(Id id)
{
    const int index = indexOf(id);
    return index >= 0 ? d->modes.at(index) : nullptr;
}

void ModeManager::activateMode(Id id)
{
    const int index = indexOf(id);
    if (index >= 0)
        d->modeStack->setCurrentIndex(index);
}

void ModeManager::objectAdded(QObject *obj)
{
    IMode *mode = qobject_cast<IMode *>(obj);
    if (!mode)
        return;

    ICore::addContextObject(mode);

    // Descending priority; a newcomer goes in front of its equals.
    int index = 0;
    for (const IMode *m : qAsConst(d->modes)) {
        if (m->priority() > mode->priority())
            ++index;
    }

    d->modes.insert(index, mode);
    // Done before insertTab(), so a tab change signalled from there finds the old mode at its new
    // index: with oldCurrent 1, a mode inserted at 0 moves it to 2.
    if (d->oldCurrent >= index)
        ++d->oldCurrent;
    d->modeStack->insertTab(index, mode->widget(), mode->icon(), mode->displayName());
    d->modeStack->setTabEnabled(index, mode->isEnabled());

    auto action = new QAction(tr("Switch to <b>%1</b> mode").arg(mode->displayName()), this);
    const Id actionId = mode->id().withPrefix("Vortane.Mode.");
    Command *cmd = ActionManager::registerAction(action, actionId, Context("Global Context"));
    d->modeCommands.insert(index, cmd);
    connect(cmd, &Command::keySequenceChanged, this, &ModeManager::updateModeToolTip);

    // Ctrl+k for the k-th tab; a shortcut the user changed stays as set.
    for (int i = 0; i < d->modeCommands.size(); ++i) {
        Command *currentCmd = d->modeCommands.at(i);
        // Compared before the default changes, or a mode that moved would look customised.
        // Inserting at index 1 moves the former second mode from Ctrl+2 to Ctrl+3.
        const bool hadDefault = currentCmd->keySequence() == currentCmd->defaultKeySequence();
        currentCmd->setDefaultKeySequence(QKeySequence(QString::fromLatin1("Ctrl+%1").arg(i + 1)));
        if (hadDefault)
            currentCmd->setKeySequence(currentCmd->defaultKeySequence());
    }

    // The id is captured, not the index, which shifts as modes come and go; once the mode is
    // removed the lookup gives -1 and no switch happens.
    const Id id = mode->id();
    connect(action, &QAction::triggered, this, [id] {
        const int index = indexOf(id);
        if (index >= 0)
            d->modeStack->setCurrentIndex(index);
        ICore::raiseWindow(d->modeStack);
    });

    connect(mode, &IMode::enabledStateChanged, this, &ModeManager::enabledStateChanged);
}

void ModeManager::aboutToRemoveObject(QObject *obj)
{
    IMode *mode = qobject_cast<IMode *>(obj);
    if (!mode)
        return;
    const int index = d->modes.indexOf(mode);
    if (index < 0)
        return;

    // Taken from the lists first, so that a signal from removeTab() already meets the remaining
    // modes at their new indexes.
    d->modes.remove(index);
    d->modeCommands.remove(index);
    // With the current mode gone, the next currentModeChanged() carries a null oldMode; a removal
    // further forward only shifts the index, say from 3 to 2.
    if (d->oldCurrent == index)
        d->oldCurrent = -1;
    else if (d->oldCurrent > index)
        --d->oldCurrent;
    d->modeStack->removeTab(index);
    disconnect(mode, &IMode::enabledStateChanged, this, &ModeManager::enabledStateChanged);

    ICore::removeContextObject(mode);
}

void ModeManager::addAction(QAction *action, int priority)
{
    ORB_ASSERT(d, return);
    d->actions.insert(action, priority);

    int index = 0;
    // The new action is in the map by now but does not count itself, as the comparison is strict:
    // with 100 and 50 present, a new 50 gets index 1, ahead of its equal. The project selector's
    // INT_MAX entry counts too and keeps place 0 for it.
    for (int p : qAsConst(d->actions)) {
        if (p > priority)
            ++index;
    }
    d->actionBar->insertAction(index, action);
}

void ModeManager::addProjectSelector(QAction *action)
{
    ORB_ASSERT(d, return);
    d->actionBar->addProjectSelector(action);
    d->actions.insert(nullptr, INT_MAX);
}

void ModeManager::currentTabAboutToChange(int index)
{
    if (index < 0)
        return;
    if (IMode *mode = d->modes.value(index))
        emit currentModeAboutToChange(mode);
}

void ModeManager::currentTabChanged(int index)
{
    // value() yields null for an index outside the list, such as -1 for no tab; contexts and
    // oldCurrent then stay as they are.
    IMode *mode = d->modes.value(index);
    if (!mode)
        return;

    // Remove the remembered copy: the mode's context may have changed since.
    ICore::updateAdditionalContexts(d->addedContexts, mode->context(),
                                    ICore::ContextPriority::Low);
    d->addedContexts = mode->context();

    IMode *oldMode = d->oldCurrent >= 0 ? d->modes.value(d->oldCurrent) : nullptr;
    d->oldCurrent = index;
    emit currentModeChanged(mode, oldMode);
}

void ModeManager::enabledStateChanged()
{
    IMode *mode = qobject_cast<IMode *>(sender());
    ORB_ASSERT(mode, return);
    const int index = d->modes.indexOf(mode);
    ORB_ASSERT(index >= 0, return);

    d->modeStack->setTabEnabled(index, mode->isEnabled());

    if (mode != currentMode() || mode->isEnabled())
        return;
    // The list is in priority order, so the foremost enabled mode takes over; with no other
    // enabled, no switch is made.
    for (IMode *other : qAsConst(d->modes)) {
        if (other != mode && other->isEnabled()) {
            activateMode(other->id());
            break;
        }
    }
}

void ModeManager::updateModeToolTip()
{
    auto cmd = qobject_cast<Command *>(sender());
    if (!cmd)
        return;
    const int index = d->modeCommands.indexOf(cmd);
    if (index >= 0)
        d->modeStack->setTabToolTip(index, cmd->action()->toolTip());
}

void ModeManager::setFocusToCurrentMode()
{
    IMode *mode = currentMode();
    ORB_ASSERT(mode, return);
    QWidget *widget = mode->widget();
    if (!widget)
        return;
    // focusWidget() is the child that last had the focus, so returning to a mode resumes where the
    // user was.
    QWidget *focusWidget = widget->focusWidget();
    (focusWidget ? focusWidget : widget)->setFocus(Qt::OtherFocusReason);
}

bool ModeManager::isModeSelectorVisible()
{
    return d ? d->modeSelectorVisible : false;
}

void ModeManager::setModeSelectorVisible(bool visible)
{
    ORB_ASSERT(d, return);
    d->modeSelectorVisible = visible;
    d->modeStack->setSelectionWidgetVisible(visible);
}

} // namespace Core
