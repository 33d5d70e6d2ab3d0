/*
 * Manages a column of sub-widgets and hands each of them views from one shared pool. An item is
 * either listed as available or taken by a sub-widget: takeItem() moves it out of the lists,
 * makeItemAvailable() puts it back. Sub-widgets report splitting, closing and changes of view by
 * signals; the side bar then adjusts its list of sub-widgets and has them rebuild their selectors.
 * The layout is stored and rebuilt through the settings, by item id.
 */
#include "sidebar.h"

#include "sidebarwidget.h"

#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QIcon>
#include <QSettings>
#include <QToolButton>

namespace Core {

namespace {
const char closeLeftIcon[] = ":/core/images/splitbutton_closeleft.png";
const char closeTopIcon[] = ":/core/images/splitbutton_closetop.png";
const char closeBottomIcon[] = ":/core/images/splitbutton_closebottom.png";

// Turns "Left" into "Left/", giving keys such as "Left/Views"; an empty name adds no slash, so the
// keys stay at the current group level.
QString settingsPrefix(const QString &name)
{
    return name.isEmpty() ? QString() : name + QLatin1Char('/');
}
} // namespace

SideBarItem::SideBarItem(QWidget *widget, const QString &id)
    : m_id(id)
    , m_widget(widget)
{
}

// The widget may already be gone, deleted by a parent for instance. The guarded pointer is then
// null and the delete does nothing.
SideBarItem::~SideBarItem()
{
    delete m_widget;
}

QString SideBarItem::title() const
{
    return m_widget ? m_widget->windowTitle() : QString();
}

QList<QToolButton *> SideBarItem::createToolButtons()
{
    return {};
}

namespace Internal {

struct SideBarPrivate
{
    QList<SideBarWidget *> widgets;
    // Holds the items by id, shown or not. The pointers are guarded because an item may be deleted
    // elsewhere, so a known id can still yield null.
    QMap<QString, QPointer<SideBarItem>> itemMap;
    QStringList availableItemIds;
    // Kept for the selectors. This list gets sorted while the ids are in order of return, so equal
    // positions in the two lists need not mean the same item.
    QStringList availableItemTitles;
    QStringList defaultVisible;
    QMap<QString, Command *> shortcutMap;
    bool closeWhenEmpty = false;
};

} // namespace Internal

// Item ids must differ, as the map keeps one item per id. Titles should differ too, because the
// selectors get from a title back to an id through idForTitle().
SideBar::SideBar(const QList<SideBarItem *> &itemList, const QList<SideBarItem *> &defaultVisible)
    : MiniSplitter(Qt::Vertical, MiniSplitter::Dark)
    , d(new Internal::SideBarPrivate)
{
    for (SideBarItem *item : itemList) {
        d->itemMap.insert(item->id(), item);
        d->availableItemIds.append(item->id());
        d->availableItemTitles.append(item->title());
    }
    for (SideBarItem *item : defaultVisible) {
        // A default item that is not in the item list is dropped, since no sub-widget could take
        // it later.
        if (itemList.contains(item))
            d->defaultVisible.append(item->id());
    }
}

SideBar::~SideBar()
{
    // Deletes shown and available items alike, and their widgets with them. The sub-widgets are
    // children of the splitter and go later, in the base class destructor.
    for (const QPointer<SideBarItem> &item : qAsConst(d->itemMap))
        delete item.data();
    delete d;
}

QStringList SideBar::availableItemIds() const
{
    return d->availableItemIds;
}

QStringList SideBar::availableItemTitles() const
{
    return d->availableItemTitles;
}

SideBarItem *SideBar::takeItem(const QString &id)
{
    // Handing out an item that a sub-widget shows would put its widget into
    // two places and list it as available while it is shown.
    if (!d->itemMap.contains(id) || !d->availableItemIds.contains(id))
        return nullptr;
    SideBarItem *item = d->itemMap.value(id);
    d->availableItemIds.removeAll(id);
    if (item)
        d->availableItemTitles.removeAll(item->title());
    emit availableItemsChanged();
    return item;
}

// The item is looked up by pointer, so a foreign item is ignored. One that is listed already
// returns early, without a duplicate entry or a signal.
void SideBar::makeItemAvailable(SideBarItem *item)
{
    if (!item)
        return;
    for (auto it = d->itemMap.cbegin(), end = d->itemMap.cend(); it != end; ++it) {
        if (it.value().data() != item)
            continue;
        if (d->availableItemIds.contains(it.key()))
            return;
        d->availableItemIds.append(it.key());
        d->availableItemTitles.append(item->title());
        d->availableItemTitles.sort();
        emit availableItemsChanged();
        return;
    }
}

QString SideBar::idForTitle(const QString &title) const
{
    for (auto it = d->itemMap.cbegin(), end = d->itemMap.cend(); it != end; ++it) {
        if (it.value() && it.value()->title() == title)
            return it.key();
    }
    return QString();
}

void SideBar::setCloseWhenEmpty(bool closeWhenEmpty)
{
    d->closeWhenEmpty = closeWhenEmpty;
}

void SideBar::setShortcutMap(const QMap<QString, Command *> &shortcutMap)
{
    d->shortcutMap = shortcutMap;
}

QMap<QString, Command *> SideBar::shortcutMap() const
{
    return d->shortcutMap;
}

// An item that is on show just gets the focus; otherwise it replaces the view in the topmost
// sub-widget.
void SideBar::activateItem(const QString &id)
{
    ORB_ASSERT(d->itemMap.contains(id), return);
    SideBarItem *item = d->itemMap.value(id);
    if (!item || !item->widget())
        return;
    for (Internal::SideBarWidget *widget : qAsConst(d->widgets)) {
        if (widget->currentItemId() == id) {
            item->widget()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (d->widgets.isEmpty())
        return;
    d->widgets.first()->setCurrentItem(id);
    // setCurrentItem() blocks the selector's signals and so does not announce the change; the
    // selectors have to be refreshed here.
    updateWidgets();
    item->widget()->setFocus(Qt::OtherFocusReason);
}

Internal::SideBarWidget *SideBar::insertSideBarWidget(int position, const QString &id)
{
    // Out-of-range positions are clamped: with two sub-widgets, 5 becomes 2, which appends.
    position = qBound(0, position, d->widgets.size());
    // The new sub-widget may go above the present first one, which then needs the icon of a lower
    // one. If it stays first, updateCloseIcons() corrects the icon below.
    if (!d->widgets.isEmpty())
        d->widgets.first()->setCloseIcon(Utils::ImageCache::icon(QLatin1String(closeBottomIcon)));

    // The constructor already takes an item from the pool, before any signal is connected; the
    // updateWidgets() call below tells the others.
    auto item = new Internal::SideBarWidget(this, id);
    connect(item, &Internal::SideBarWidget::splitMe, this, &SideBar::splitSubWidget);
    connect(item, &Internal::SideBarWidget::closeMe, this, &SideBar::closeSubWidget);
    connect(item, &Internal::SideBarWidget::currentWidgetChanged, this, &SideBar::updateWidgets);
    insertWidget(position, item);
    d->widgets.insert(position, item);

    updateCloseIcons();
    updateWidgets();
    return item;
}

void SideBar::removeSideBarWidget(Internal::SideBarWidget *widget)
{
    // Must come first: it detaches the item's widget, which would otherwise be destroyed as a
    // child of the sub-widget although the item owns it.
    widget->removeCurrentItem();
    d->widgets.removeOne(widget);
    widget->hide();
    // Out of the splitter at once, so that splitter positions and saved
    // states count only the live sub-widgets.
    widget->setParent(nullptr);
    // Deferred because closeSubWidget() gets here from a signal of this very sub-widget, which
    // must survive until the emission returns.
    widget->deleteLater();
}

void SideBar::updateCloseIcons()
{
    if (d->widgets.isEmpty())
        return;
    d->widgets.first()->setCloseIcon(Utils::ImageCache::icon(QLatin1String(
        d->widgets.size() == 1 ? closeLeftIcon : closeTopIcon)));
}

// Depends on sender(): unless a listed sub-widget sent the signal, the index is -1 and nothing
// happens. The new one goes directly below the sender.
void SideBar::splitSubWidget()
{
    auto original = qobject_cast<Internal::SideBarWidget *>(sender());
    const int pos = d->widgets.indexOf(original);
    if (pos < 0)
        return;
    insertSideBarWidget(pos + 1);
    updateWidgets();
}

// The last sub-widget is not removed. Closing it hides the whole bar if closeWhenEmpty is set, and
// otherwise has no effect.
void SideBar::closeSubWidget()
{
    if (d->widgets.size() == 1) {
        if (d->closeWhenEmpty) {
            hide();
            emit sideBarClosed();
        }
        return;
    }
    auto widget = qobject_cast<Internal::SideBarWidget *>(sender());
    if (!widget || !d->widgets.contains(widget))
        return;
    removeSideBarWidget(widget);
    updateCloseIcons();
    updateWidgets();
}

void SideBar::updateWidgets()
{
    for (Internal::SideBarWidget *widget : qAsConst(d->widgets))
        widget->updateAvailableItems();
}

void SideBar::closeAllWidgets()
{
    // Iterates over a copy, as removeSideBarWidget() takes entries out of the member list.
    const QList<Internal::SideBarWidget *> widgets = d->widgets;
    for (Internal::SideBarWidget *widget : widgets)
        removeSideBarWidget(widget);
}

void SideBar::readSettings(QSettings *settings, const QString &name)
{
    const QString prefix = settingsPrefix(name);

    // Returns the shown items to the pool first; the ids read below could not be taken otherwise.
    closeAllWidgets();

    const QString viewsKey = prefix + QLatin1String("Views");
    if (settings->contains(viewsKey)) {
        const QStringList views = settings->value(viewsKey).toStringList();
        if (views.isEmpty()) {
            insertSideBarWidget(0);
        } else {
            for (const QString &id : views) {
                // The pool shrinks with each insertion, so stored views "A, A, B" give two
                // sub-widgets, and ids that no longer exist are skipped.
                if (d->availableItemIds.contains(id))
                    insertSideBarWidget(d->widgets.size(), id);
            }
        }
    }
    // Reached with no stored views, or when none of the stored ids could be used.
    if (d->widgets.isEmpty()) {
        for (const QString &id : qAsConst(d->defaultVisible))
            insertSideBarWidget(d->widgets.size(), id);
    }

    const QString visibleKey = prefix + QLatin1String("Visible");
    if (settings->contains(visibleKey))
        setVisible(settings->value(visibleKey).toBool());

    const QString positionKey = prefix + QLatin1String("VerticalPosition");
    // Needs the sub-widgets in place, because the splitter applies the stored sizes to the
    // children it has.
    if (settings->contains(positionKey))
        restoreState(settings->value(positionKey).toByteArray());

    const QString widthKey = prefix + QLatin1String("Width");
    if (settings->contains(widthKey))
        resize(settings->value(widthKey).toInt(), height());
}

void SideBar::saveSettings(QSettings *settings, const QString &name)
{
    const QString prefix = settingsPrefix(name);

    QStringList views;
    for (const Internal::SideBarWidget *widget : qAsConst(d->widgets)) {
        const QString id = widget->currentItemId();
        if (!id.isEmpty())
            views.append(id);
    }
    // With no view on show, the first id in key order is stored, so the next start has something
    // to open.
    if (views.isEmpty() && !d->itemMap.isEmpty())
        views.append(d->itemMap.firstKey());

    settings->setValue(prefix + QLatin1String("Views"), views);
    // Asks for visibility relative to the parent: a bar that is switched on counts as visible even
    // while its window is hidden, for example during shutdown.
    settings->setValue(prefix + QLatin1String("Visible"),
                       parentWidget() ? isVisibleTo(parentWidget()) : true);
    settings->setValue(prefix + QLatin1String("VerticalPosition"), saveState());
    settings->setValue(prefix + QLatin1String("Width"), width());
}

} // namespace Core
