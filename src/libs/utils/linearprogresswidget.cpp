/*
 * Shows the reachable steps of a wizard as a column of rows and marks the visited and the current
 * ones. Signals of the progress object lead to one of two paths: rebuildList() lays the rows out
 * anew, and refreshMarks(), which also ends each rebuild, only updates their state. Row widgets
 * are made once per item and reused between rebuilds, hidden while their item is not reachable.
 * Both paths run between suspendUpdates() and resumeUpdates(), which have to be balanced.
 */
#include "linearprogresswidget.h"

#include "progressitemwidget.h"
#include "wizardprogress.h"

#include <QIcon>
#include <QVBoxLayout>

namespace Utils {

LinearProgressWidget::LinearProgressWidget(WizardProgress *progress, QWidget *parent)
    : QWidget(parent),
      m_mainLayout(new QVBoxLayout(this)),
      m_itemWidgetLayout(new QVBoxLayout()),
      m_wizardProgress(progress),
      m_indicatorPixmap(QIcon::fromTheme(QLatin1String("go-next"),
                                         QIcon(QLatin1String(":/utils/images/arrow.png")))
                            .pixmap(16))
{
    // This row is in neither map, so refreshMarks() does not touch it and it stays disabled.
    m_dotsItemWidget = new ProgressItemWidget(m_indicatorPixmap, tr("..."), this);
    m_dotsItemWidget->setVisible(false);
    m_dotsItemWidget->setEnabled(false);

    m_mainLayout->addLayout(m_itemWidgetLayout);
    // Takes up the spare height below the rows and so keeps them at the top.
    m_mainLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Ignored,
                                                QSizePolicy::Expanding));

    connect(progress, &WizardProgress::itemAdded, this, &LinearProgressWidget::slotItemAdded);
    connect(progress, &WizardProgress::itemRemoved, this, &LinearProgressWidget::slotItemRemoved);
    connect(progress, &WizardProgress::itemChanged, this, &LinearProgressWidget::slotItemChanged);
    connect(progress, &WizardProgress::nextItemsChanged,
            this, &LinearProgressWidget::slotNextItemsChanged);
    connect(progress, &WizardProgress::nextShownItemChanged,
            this, &LinearProgressWidget::slotNextShownItemChanged);
    connect(progress, &WizardProgress::startItemChanged,
            this, &LinearProgressWidget::slotStartItemChanged);
    connect(progress, &WizardProgress::currentItemChanged,
            this, &LinearProgressWidget::slotCurrentItemChanged);

    // Items that were there before the connections were made send no itemAdded. One rebuild after
    // the loop is enough, because slotItemAdded() does not lay anything out.
    const QList<WizardProgressItem *> items = progress->items();
    for (WizardProgressItem *item : items)
        slotItemAdded(item);
    rebuildList();

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The new row stays hidden until a rebuild finds its item among the reachable ones.
void LinearProgressWidget::slotItemAdded(WizardProgressItem *item)
{
    auto itemWidget = new ProgressItemWidget(m_indicatorPixmap, item->title(), this);
    itemWidget->setVisible(false);
    itemWidget->setTitleWordWrap(item->titleWordWrap());
    m_itemToItemWidget.insert(item, itemWidget);
    m_itemWidgetToItem.insert(itemWidget, item);
}

// The order matters: the maps forget the widget, the rebuild drops its layout entry and renews
// m_visibleItems, and only then is it deleted, so none of them keeps a dangling pointer.
void LinearProgressWidget::slotItemRemoved(WizardProgressItem *item)
{
    ProgressItemWidget *itemWidget = m_itemToItemWidget.value(item);
    if (!itemWidget)
        return;

    m_itemWidgetToItem.remove(itemWidget);
    m_itemToItemWidget.remove(item);

    rebuildList();

    delete itemWidget;
}

void LinearProgressWidget::slotItemChanged(WizardProgressItem *item)
{
    ProgressItemWidget *itemWidget = m_itemToItemWidget.value(item);
    if (!itemWidget)
        return;

    itemWidget->setTitleText(item->title());
    itemWidget->setTitleWordWrap(item->titleWordWrap());
}

void LinearProgressWidget::slotNextItemsChanged(WizardProgressItem *item,
                                                const QList<WizardProgressItem *> &nextItems)
{
    // Items without a row are ignored here, since m_visibleItems holds what the last rebuild
    // showed.
    Q_UNUSED(nextItems)
    if (m_visibleItems.contains(item))
        rebuildList();
}

void LinearProgressWidget::slotNextShownItemChanged(WizardProgressItem *item,
                                                    WizardProgressItem *nextItem)
{
    Q_UNUSED(nextItem)
    if (m_visibleItems.contains(item))
        rebuildList();
}

void LinearProgressWidget::slotStartItemChanged(WizardProgressItem *item)
{
    Q_UNUSED(item)
    rebuildList();
}

void LinearProgressWidget::slotCurrentItemChanged(WizardProgressItem *item)
{
    // While the list of reachable items is the same, in the same order, new marks are enough and
    // the layout stays.
    Q_UNUSED(item)
    if (m_wizardProgress->reachableItems() == m_visibleItems)
        refreshMarks();
    else
        rebuildList();
}

void LinearProgressWidget::rebuildList()
{
    suspendUpdates();

    for (ProgressItemWidget *itemWidget : qAsConst(m_itemToItemWidget))
        itemWidget->setVisible(false);
    m_dotsItemWidget->setVisible(false);

    // takeAt() hands over the layout entry, and deleting that leaves its widget alive for reuse.
    // Going backwards keeps the remaining indexes valid.
    for (int i = m_itemWidgetLayout->count() - 1; i >= 0; --i)
        delete m_itemWidgetLayout->takeAt(i);

    m_visibleItems = m_wizardProgress->reachableItems();
    for (WizardProgressItem *item : qAsConst(m_visibleItems)) {
        ProgressItemWidget *itemWidget = m_itemToItemWidget.value(item);
        m_itemWidgetLayout->addWidget(itemWidget);
        itemWidget->setVisible(true);
    }

    // The path is still open at its end, so the dots row stands for the steps not yet known.
    if (!m_wizardProgress->isFinalItemReachable()) {
        m_itemWidgetLayout->addWidget(m_dotsItemWidget);
        m_dotsItemWidget->setVisible(true);
    }

    resumeUpdates();
    refreshMarks();
}

void LinearProgressWidget::refreshMarks()
{
    suspendUpdates();

    const QList<WizardProgressItem *> visitedItems = m_wizardProgress->visitedItems();
    // Enabled means visited. The indicator is taken from all rows first, so at most one has it
    // afterwards; without a current item the look-up below gives null and no row is marked.
    for (auto it = m_itemToItemWidget.cbegin(), end = m_itemToItemWidget.cend(); it != end; ++it) {
        it.value()->setEnabled(visitedItems.contains(it.key()));
        it.value()->setIndicatorShown(false);
    }

    if (ProgressItemWidget *currentWidget
            = m_itemToItemWidget.value(m_wizardProgress->currentItem())) {
        currentWidget->setIndicatorShown(true);
    }

    resumeUpdates();
}

// Calls may nest: the count going from 0 to 1 hides the panel, an inner pair moves it to 2 and
// back without effect, and the return to 0 shows the panel again.
void LinearProgressWidget::suspendUpdates()
{
    if (m_suspendCount++ == 0) {
        setUpdatesEnabled(false);
        hide();
    }
}

void LinearProgressWidget::resumeUpdates()
{
    if (--m_suspendCount == 0) {
        show();
        setUpdatesEnabled(true);
    }
}

} // namespace Utils
