/*
 * Runs the sidebar: a single pane that stacks sub-widgets in a vertical splitter and moves between
 * the place holders of the modes. setFactories() has to come before restoreSettings(), which
 * reopens the saved views by their rows in the factory model and without rows just hides the pane.
 * Afterwards the sub-widgets' signals split and close views, while the factories' actions bring a
 * view up. On a mode change a place holder takes the pane over with its stored width and shown
 * state, and the toggle action is brought in line.
 */
#include "navigationwidget.h"

#include "inavigationwidgetfactory.h"
#include "navigationsubwidget.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QResizeEvent>
#include <QSettings>
#include <QStandardItemModel>

namespace Core {

namespace {
const char closeBottomIcon[] = ":/core/images/splitbutton_closebottom.png";
const char closeLeftIcon[] = ":/core/images/splitbutton_closeleft.png";
const char closeTopIcon[] = ":/core/images/splitbutton_closetop.png";
} // namespace

struct NavigationWidgetPrivate
{
    explicit NavigationWidgetPrivate(QAction *toggleSideBarAction)
        : toggleSideBarAction(toggleSideBarAction)
    {
    }

    ~NavigationWidgetPrivate() { delete factoryModel; }

    // Open views from top to bottom. The splitter can hold more for a moment, as a closed view
    // leaves this list before it is deleted.
    QList<Internal::NavigationSubWidget *> subWidgets;
    QHash<QAction *, Id> actionMap;
    QHash<Id, Command *> commandMap;
    QStandardItemModel *factoryModel = new QStandardItemModel;
    // What was asked for, kept even while no place holder has the pane; the next one to take it
    // reads this through isShown().
    bool shown = true;
    // Zero until restoreSettings() has set it, which keeps resizeEvent() from storing the widths
    // of earlier layouts.
    int width = 0;
    QAction *toggleSideBarAction;
};

Internal::PanePlaceHolder *NavigationWidgetPlaceHolder::m_current = nullptr;
NavigationWidget *NavigationWidget::m_instance = nullptr;

NavigationWidgetPlaceHolder::NavigationWidgetPlaceHolder(IMode *mode, QWidget *parent)
    : PanePlaceHolder(mode, parent)
{
    if (ModeManager *manager = ModeManager::instance()) {
        connect(manager, &ModeManager::currentModeAboutToChange,
                this, &NavigationWidgetPlaceHolder::modeAboutToChange);
    }
}

NavigationWidgetPlaceHolder::~NavigationWidgetPlaceHolder()
{
    releasePane(m_current, NavigationWidget::instance());
}

NavigationWidgetPlaceHolder *NavigationWidgetPlaceHolder::current()
{
    return static_cast<NavigationWidgetPlaceHolder *>(m_current);
}

void NavigationWidgetPlaceHolder::modeAboutToChange(IMode *mode)
{
    NavigationWidget *pane = NavigationWidget::instance();
    // Read before movePane(), which is handed m_current. Each connected holder hears of the mode
    // change, but only one that had the pane or takes it now may touch the toggle action.
    const bool wasCurrent = m_current == this;
    const bool took = movePane(m_current, mode, pane, pane ? pane->storedWidth() : 0,
                               pane && pane->isShown());
    if (pane && (wasCurrent || took)) {
        pane->setToggleActionChecked(took && pane->isShown());
        pane->updateToggleAction();
    }
}

NavigationWidget::NavigationWidget(QAction *toggleSideBarAction, QWidget *parent)
    : MiniSplitter(parent)
    , d(new NavigationWidgetPrivate(toggleSideBarAction))
{
    // sort(0) in setFactories() goes by this role, ascending: priority 100 comes above 200,
    // whatever the names.
    d->factoryModel->setSortRole(FactoryPriorityRole);
    setOrientation(Qt::Vertical);
    m_instance = this;
}

NavigationWidget::~NavigationWidget()
{
    // The sub-widgets' combo boxes use the model; they go first.
    qDeleteAll(findChildren<Internal::NavigationSubWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_instance = nullptr;
    delete d;
}

NavigationWidget *NavigationWidget::instance()
{
    return m_instance;
}

void NavigationWidget::setFactories(const QList<INavigationWidgetFactory *> &factories)
{
    const Context navicontext("Core.NavigationPane");

    for (INavigationWidgetFactory *factory : factories) {
        const Id id = factory->id();
        auto action = new QAction(tr("Activate %1 View").arg(factory->displayName()), this);
        connect(action, &QAction::triggered, this, QOverload<>::of(&NavigationWidget::activateSubWidget));
        // Lets the activateSubWidget() slot find the view from the action that sent the signal.
        d->actionMap.insert(action, id);

        Command *cmd = ActionManager::registerAction(action, id.withPrefix("Vortane.Sidebar."),
                                                     navicontext);
        if (cmd) {
            cmd->setDefaultKeySequence(factory->activationSequence());
            d->commandMap.insert(id, cmd);
        }

        auto item = new QStandardItem(factory->displayName());
        item->setData(QVariant::fromValue(factory), FactoryObjectRole);
        item->setData(QVariant::fromValue(id), FactoryIdRole);
        item->setData(factory->priority(), FactoryPriorityRole);
        d->factoryModel->appendRow(item);
    }
    d->factoryModel->sort(0);
    updateToggleAction();
}

void NavigationWidget::saveSettings(QSettings *settings)
{
    ORB_ASSERT(settings, return);
    QStringList views;
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->subWidgets)) {
        subWidget->saveSettings();
        if (INavigationWidgetFactory *factory = subWidget->factory())
            views.append(factory->id().toString());
    }
    settings->setValue("Navigation/Views", views);
    settings->setValue("Navigation/Visible", isShown());
    settings->setValue("Navigation/VerticalPosition", saveState());
    settings->setValue("Navigation/Width", d->width);
}

void NavigationWidget::restoreSettings(QSettings *settings)
{
    ORB_ASSERT(settings, return);
    if (d->factoryModel->rowCount() == 0) {
        setShown(false);
        return;
    }

    const int version = settings->value("Navigation/Version", 1).toInt();
    QStringList views = settings->value("Navigation/Views", QStringList("Projects")).toStringList();
    bool restoreSplitterState = true;
    // Settings of version 1 gain the Open Documents view once: Projects alone becomes two views,
    // and the splitter state saved for one no longer fits. Storing version 2 prevents a repeat, so
    // a user who closes the view keeps it closed.
    if (version == 1) {
        if (!views.contains("Open Documents")) {
            views.append("Open Documents");
            restoreSplitterState = false;
        }
        settings->setValue("Navigation/Version", 2);
    }

    int position = 0;
    for (const QString &view : qAsConst(views)) {
        // position counts only the views found, so the list stays without gaps. An unknown name
        // also rules out the saved splitter state, which was taken with a different number of
        // views.
        const int row = factoryRow(Id::fromString(view));
        if (row < 0) {
            restoreSplitterState = false;
            continue;
        }
        insertSubWidget(position, row);
        ++position;
    }
    // The pane needs at least one view: Projects, or row 0 if there is no such factory, since
    // qMax(0, -1) is 0. The row count checked above makes sure that row 0 exists.
    if (d->subWidgets.isEmpty())
        insertSubWidget(0, qMax(0, factoryRow("Projects")));

    setShown(settings->value("Navigation/Visible", true).toBool());

    if (restoreSplitterState && settings->contains("Navigation/VerticalPosition")) {
        restoreState(settings->value("Navigation/VerticalPosition").toByteArray());
    } else {
        // setSizes() treats these as shares of the height at hand: two views give 512 and 256, so
        // the upper one gets two thirds.
        QList<int> sizes;
        for (int i = 0; i < views.size() - 1; ++i)
            sizes.append(512);
        sizes.append(256);
        setSizes(sizes);
    }

    // At least 40 pixels, so a tiny stored value cannot bring the pane back as a sliver. Being
    // non-zero, it also lets resizeEvent() track the width from here on.
    d->width = qMax(40, settings->value("Navigation/Width", 240).toInt());
    if (NavigationWidgetPlaceHolder *holder = NavigationWidgetPlaceHolder::current())
        holder->applyStoredSize(d->width);
}

void NavigationWidget::closeSubWidgets()
{
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->subWidgets)) {
        subWidget->saveSettings();
        delete subWidget;
    }
    d->subWidgets.clear();
}

QWidget *NavigationWidget::activateSubWidget(Id factoryId)
{
    // Happens before the id is looked up, so the pane is asked to show even when the id is unknown
    // and null is returned.
    setShown(true);
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->subWidgets)) {
        if (subWidget->factory() && subWidget->factory()->id() == factoryId) {
            subWidget->focusView();
            ICore::raiseWindow(this);
            return subWidget->widget();
        }
    }

    const int row = factoryRow(factoryId);
    if (row < 0 || d->subWidgets.isEmpty())
        return nullptr;
    // The view is not open, so the top sub-widget switches to it instead of the stack growing.
    Internal::NavigationSubWidget *first = d->subWidgets.first();
    first->setFactoryRow(row);
    first->focusView();
    ICore::raiseWindow(this);
    return first->widget();
}

void NavigationWidget::activateSubWidget()
{
    auto action = qobject_cast<QAction *>(sender());
    ORB_ASSERT(action, return);
    activateSubWidget(d->actionMap.value(action));
}

void NavigationWidget::setShown(bool shown)
{
    if (d->shown == shown)
        return;
    const bool haveData = d->factoryModel->rowCount() > 0;
    d->shown = shown;
    if (NavigationWidgetPlaceHolder *holder = NavigationWidgetPlaceHolder::current()) {
        holder->setVisible(d->shown && haveData);
        setToggleActionChecked(d->shown && haveData);
    } else {
        setToggleActionChecked(false);
    }
    updateToggleAction();
}

bool NavigationWidget::isShown() const
{
    return d->shown;
}

int NavigationWidget::storedWidth() const
{
    return d->width;
}

QAbstractItemModel *NavigationWidget::factoryModel() const
{
    return d->factoryModel;
}

QHash<Id, Command *> NavigationWidget::commandMap() const
{
    return d->commandMap;
}

int NavigationWidget::factoryRow(Id id) const
{
    for (int row = 0; row < d->factoryModel->rowCount(); ++row) {
        if (d->factoryModel->item(row)->data(FactoryIdRole).value<Id>() == id)
            return row;
    }
    return -1;
}

Internal::NavigationSubWidget *NavigationWidget::insertSubWidget(int position, int factoryRow)
{
    // A position out of range becomes an append. The views from there on move down one: inserting
    // at 1 into three views takes the second from position 1 to 2 and the third from 2 to 3.
    ORB_ASSERT(position >= 0 && position <= d->subWidgets.size(),
               position = d->subWidgets.size());
    for (int i = position; i < d->subWidgets.size(); ++i)
        d->subWidgets.at(i)->setPosition(i + 1);
    // The first view may be pushed down, so it gets the ordinary icon; updateCloseIcons() then
    // marks whichever view ends up first.
    if (!d->subWidgets.isEmpty())
        d->subWidgets.first()->setCloseIcon(
            Utils::ImageCache::icon(QLatin1String(closeBottomIcon)));

    auto subWidget = new Internal::NavigationSubWidget(this, position, factoryRow);
    connect(subWidget, &Internal::NavigationSubWidget::splitMe,
            this, &NavigationWidget::splitSubWidget);
    connect(subWidget, &Internal::NavigationSubWidget::closeMe,
            this, &NavigationWidget::closeSubWidget);
    // A closed sub-widget stays in the splitter until its deferred deletion,
    // so the splitter index is taken from the neighbour in the list.
    const int splitterIndex = position < d->subWidgets.size()
            ? indexOf(d->subWidgets.at(position))
            : (position == 0 ? 0 : indexOf(d->subWidgets.at(position - 1)) + 1);
    insertWidget(splitterIndex, subWidget);
    d->subWidgets.insert(position, subWidget);

    updateCloseIcons();
    return subWidget;
}

void NavigationWidget::splitSubWidget(int factoryRow)
{
    auto original = qobject_cast<Internal::NavigationSubWidget *>(sender());
    const int index = d->subWidgets.indexOf(original);
    ORB_ASSERT(index >= 0, return);
    insertSubWidget(index + 1, factoryRow);
}

void NavigationWidget::closeSubWidget()
{
    // The last view is not closed: the pane hides with it in place and can be shown again as it
    // was.
    if (d->subWidgets.size() == 1) {
        setShown(false);
        return;
    }
    auto subWidget = qobject_cast<Internal::NavigationSubWidget *>(sender());
    ORB_ASSERT(subWidget && d->subWidgets.contains(subWidget), return);
    subWidget->saveSettings();
    d->subWidgets.removeOne(subWidget);
    subWidget->hide();
    // Deferred because this runs within the sub-widget's own closeMe signal; hidden first, it
    // frees its space in the splitter without waiting for the deletion.
    subWidget->deleteLater();
    updateCloseIcons();
}

void NavigationWidget::resizeEvent(QResizeEvent *event)
{
    // A width of zero is not stored; it would switch this tracking off.
    if (d->width != 0 && event->size().width() != 0)
        d->width = event->size().width();
    MiniSplitter::resizeEvent(event);
}

void NavigationWidget::updateToggleAction()
{
    QAction *action = d->toggleSideBarAction;
    if (!action)
        return;
    const bool haveData = d->factoryModel->rowCount() > 0;
    action->setVisible(haveData);
    // Without a current place holder there is nowhere to show the pane, so the action stays
    // visible but disabled.
    action->setEnabled(haveData && NavigationWidgetPlaceHolder::current());
    action->setToolTip(d->shown ? tr("Hide Sidebar") : tr("Show Sidebar"));
}

void NavigationWidget::setToggleActionChecked(bool checked)
{
    if (d->toggleSideBarAction)
        d->toggleSideBarAction->setChecked(checked);
}

void NavigationWidget::updateCloseIcons()
{
    if (d->subWidgets.isEmpty())
        return;
    // Closing the only view hides the whole sidebar, hence the left icon; with more views only the
    // top one goes.
    d->subWidgets.first()->setCloseIcon(
        Utils::ImageCache::icon(
            QLatin1String(d->subWidgets.size() == 1 ? closeLeftIcon : closeTopIcon)));
}

} // namespace Core
