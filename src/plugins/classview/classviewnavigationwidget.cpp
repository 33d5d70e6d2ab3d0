/*
 * Shows the symbol tree in a side bar pane and passes the user's actions on to Manager by signals.
 * A new tree arrives through Manager::treeDataUpdate; onDataUpdate first fetches rows below those
 * the view has expanded, then syncs the model with it. Showing and hiding the pane is reported
 * too, and showing it asks for a new tree. The subproject button holds the flat mode as its
 * inverse and must exist before flatMode or setFlatMode is called.
 */
#include "classviewnavigationwidget.h"

#include "classviewconstants.h"
#include "classviewmanager.h"
#include "classviewsymbolkey.h"
#include "classviewtreeitemmodel.h"
#include "classviewutils.h"

#include <core/find/itemviewfind.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>

#include <QIcon>
#include <QStandardItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace ClassView::Internal {

NavigationWidget::NavigationWidget(QWidget *parent)
    : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    treeView = new Utils::NavigationTreeView(this);
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView->setDragEnabled(true);
    treeView->setDragDropMode(QAbstractItemView::DragOnly);
    treeView->setDefaultDropAction(Qt::MoveAction);
    // Double clicks on projects expand, on symbols they only activate.
    treeView->setExpandsOnDoubleClick(false);
    layout->addWidget(Core::ItemViewFind::createSearchableWrapper(
                          treeView, Core::ItemViewFind::DarkColored,
                          Core::ItemViewFind::FetchMoreWhileSearching));

    treeModel = new TreeItemModel(this);
    treeView->setModel(treeModel);

    connect(treeView, &QAbstractItemView::activated, this, &NavigationWidget::onItemActivated);
    connect(treeView, &QAbstractItemView::doubleClicked,
            this, &NavigationWidget::onItemDoubleClicked);

    Manager *manager = Manager::instance();
    // Without a manager the pane stays an empty, unconnected tree.
    ORB_ASSERT(manager, return);
    connect(this, &NavigationWidget::visibilityChanged,
            manager, &Manager::onWidgetVisibilityIsChanged);
    connect(this, &NavigationWidget::requestGotoLocation, manager, &Manager::gotoLocation);
    connect(this, &NavigationWidget::requestGotoLocations, manager, &Manager::gotoLocations);
    connect(this, &NavigationWidget::requestTreeDataUpdate,
            manager, &Manager::onRequestTreeDataUpdate);
    connect(manager, &Manager::treeDataUpdate, this, &NavigationWidget::onDataUpdate);
}

NavigationWidget::~NavigationWidget() = default;

void NavigationWidget::hideEvent(QHideEvent *event)
{
    emit visibilityChanged(false);
    QWidget::hideEvent(event);
}

// The visibility goes out ahead of the request, so a directly connected manager knows of the shown
// pane before it is asked for a tree.
void NavigationWidget::showEvent(QShowEvent *event)
{
    emit visibilityChanged(true);
    emit requestTreeDataUpdate();
    QWidget::showEvent(event);
}

QList<QToolButton *> NavigationWidget::toolButtons()
{
    // The QPointer turns null when the button's owner deletes it, so a later call makes a new one
    // instead of returning a dangling pointer.
    if (!fullProjectsModeButton) {
        fullProjectsModeButton = new QToolButton;
        fullProjectsModeButton->setIcon(QIcon(QLatin1String(":/classview/images/hierarchicalmode.png")));
        fullProjectsModeButton->setCheckable(true);
        fullProjectsModeButton->setToolTip(tr("Show Subprojects"));
        setFlatMode(false);
        // Connected only now, so that making the button tells the manager nothing.
        connect(fullProjectsModeButton.data(), &QToolButton::toggled,
                this, &NavigationWidget::onFullProjectsModeToggled);
    }
    return {fullProjectsModeButton.data()};
}

bool NavigationWidget::flatMode() const
{
    ORB_ASSERT(fullProjectsModeButton, return false);
    return !fullProjectsModeButton->isChecked();
}

void NavigationWidget::setFlatMode(bool flat)
{
    ORB_ASSERT(fullProjectsModeButton, return);
    // The button emits toggled only when its state really changes, so setting the current mode
    // again does not reach the manager.
    fullProjectsModeButton->setChecked(!flat);
}

void NavigationWidget::onItemActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    emit requestGotoLocations(index.data(Constants::LocationsRole).toList());
}

// Double-click expansion is off in the view, so project rows are toggled here by hand. They are
// told by an icon kind equal to the smallest int; a row without a kind fails the conversion and is
// left alone.
void NavigationWidget::onItemDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QVariant kind = index.data(Constants::IconKindRole);
    bool ok = false;
    const int value = kind.toInt(&ok);
    if (!ok || value != std::numeric_limits<int>::min())
        return;
    treeView->setExpanded(index, !treeView->isExpanded(index));
}

void NavigationWidget::onDataUpdate(QSharedPointer<QStandardItem> result)
{
    if (!result)
        return;
    // Must precede the sync: it fills the new tree where the old rows, still in the model, are
    // expanded.
    prefetchExpanded(result.data(), treeModel->invisibleRootItem());
    treeModel->syncWithRoot(result.data());
    const int rows = treeModel->rowCount();
    for (int row = 0; row < rows; ++row)
        treeView->expand(treeModel->index(row, 0));
}

// Gives the rows of the new tree that stand for expanded rows theirs, so that
// the sync keeps those expanded with fresh rows below them.
void NavigationWidget::prefetchExpanded(QStandardItem *item, const QStandardItem *target) const
{
    if (!item || !target)
        return;
    Manager *manager = Manager::instance();
    if (!manager)
        return;
    // Fetching comes before the rows are counted, because it may add children for the walk below.
    // The true argument says that item hangs under a detached root, which the lookup has to skip.
    if (treeView->isExpanded(target->index()) && manager->canFetchMore(item, true))
        manager->fetchMore(item, true);

    const int itemRows = item->rowCount();
    const int targetRows = target->rowCount();
    int i = 0;
    int j = 0;
    // Both child lists must be in ascending key order for this merge walk. With new rows A, C and
    // shown rows A, B, C, the A pair is descended into, B is passed over, and the C pair is
    // matched next.
    while (i < itemRows && j < targetRows) {
        const SymbolKey a = symbolKeyFromItem(item->child(i));
        const SymbolKey b = symbolKeyFromItem(target->child(j));
        if (a < b) {
            ++i;
        } else if (a == b) {
            prefetchExpanded(item->child(i), target->child(j));
            ++i;
            ++j;
        } else {
            ++j;
        }
    }
}

void NavigationWidget::onFullProjectsModeToggled(bool state)
{
    if (Manager *manager = Manager::instance())
        manager->setFlatMode(!state);
}

} // namespace ClassView::Internal
