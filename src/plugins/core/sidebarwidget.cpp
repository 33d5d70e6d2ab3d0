/*
 * Shows one side bar item below a tool bar with a selector, the item's own buttons and the split
 * and close actions. Choosing an entry takes that item from the side bar's pool, gives the former
 * one back and then announces the change, upon which the side bar refreshes the selectors.
 * Splitting and closing are only signalled; the side bar carries them out.
 */
#include "sidebarwidget.h"

#include "sidebar.h"

#include <utils/imagecache.h>

#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

SideBarComboBox::SideBarComboBox(SideBarWidget *sideBarWidget)
    : CommandComboBox(sideBarWidget)
    , m_sideBarWidget(sideBarWidget)
{
}

// Looks the command up on every call, so a shortcut map set later takes effect without refilling
// the selector.
const Command *SideBarComboBox::command(const QString &text) const
{
    return m_sideBarWidget->command(text);
}

SideBarWidget::SideBarWidget(SideBar *sideBar, const QString &id)
    : m_sideBar(sideBar)
{
    m_comboBox = new SideBarComboBox(this);
    m_comboBox->setMinimumContentsLength(15);

    m_toolbar = new QToolBar(this);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_toolbar->addWidget(m_comboBox);

    auto spacerItem = new QWidget(this);
    spacerItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_toolbar->addWidget(spacerItem);

    m_splitAction = new QAction(tr("Split"), m_toolbar);
    m_splitAction->setToolTip(tr("Split"));
    m_splitAction->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/splitbutton_horizontal.png")));
    connect(m_splitAction, &QAction::triggered, this, &SideBarWidget::splitMe);
    m_toolbar->addAction(m_splitAction);

    m_closeAction = new QAction(tr("Close"), m_toolbar);
    m_closeAction->setToolTip(tr("Close"));
    m_closeAction->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/splitbutton_closebottom.png")));
    connect(m_closeAction, &QAction::triggered, this, &SideBarWidget::closeMe);
    m_toolbar->addAction(m_closeAction);

    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setLayout(m_layout);
    m_layout->addWidget(m_toolbar);

    QStringList titleList = m_sideBar->availableItemTitles();
    titleList.sort();
    QString t = id;
    if (!titleList.isEmpty()) {
        for (const QString &itemTitle : qAsConst(titleList))
            m_comboBox->addItem(itemTitle, m_sideBar->idForTitle(itemTitle));
        m_comboBox->setCurrentIndex(0);
        // Without a requested id the first title in sorted order wins: from "Projects" and
        // "Bookmarks", the view "Bookmarks" opens.
        if (t.isEmpty())
            t = m_comboBox->itemData(0).toString();
    }
    setCurrentItem(t);

    // Connected last, so that filling the selector above does not switch items or emit
    // currentWidgetChanged() during construction.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &SideBarWidget::setCurrentIndex);
}

QString SideBarWidget::currentItemId() const
{
    return m_currentItem ? m_currentItem->id() : QString();
}

void SideBarWidget::setCurrentItem(const QString &id)
{
    if (!id.isEmpty()) {
        int idx = m_comboBox->findData(QVariant(id));
        if (idx < 0)
            idx = 0;
        // Moving the index would otherwise run setCurrentIndex(), which calls back into this
        // function.
        const bool blocked = m_comboBox->blockSignals(true);
        m_comboBox->setCurrentIndex(idx);
        m_comboBox->blockSignals(blocked);
    }

    // Taken before the old item is released: if the id is unknown or its item is on show already,
    // the present view stays untouched.
    SideBarItem *item = m_sideBar->takeItem(id);
    if (!item)
        return;
    removeCurrentItem();
    m_currentItem = item;

    if (QWidget *widget = item->widget()) {
        m_layout->addWidget(widget);
        widget->show();
    }

    const QList<QToolButton *> buttons = item->createToolButtons();
    // Inserting before the split action keeps these buttons between the spacer and the fixed
    // actions. The returned actions are remembered for removeCurrentItem().
    for (QToolButton *button : buttons)
        m_addedToolBarActions.append(m_toolbar->insertWidget(m_splitAction, button));
}

void SideBarWidget::removeCurrentItem()
{
    if (!m_currentItem)
        return;

    if (QWidget *widget = m_currentItem->widget()) {
        widget->hide();
        m_layout->removeWidget(widget);
        // The item owns its widget and may show it elsewhere later; without a parent it survives
        // the deletion of this sub-widget.
        widget->setParent(nullptr);
    }
    m_sideBar->makeItemAvailable(m_currentItem);

    // Deleting the widget actions deletes the tool buttons they carry.
    qDeleteAll(m_addedToolBarActions);
    m_addedToolBarActions.clear();

    m_currentItem = nullptr;
}

// Rebuilds the selector from the pool plus the title shown here, which the pool lacks because its
// item is taken. The text is saved before clearing so that the same entry can be selected again.
void SideBarWidget::updateAvailableItems()
{
    const bool blocked = m_comboBox->blockSignals(true);
    const QString currentTitle = m_comboBox->currentText();
    m_comboBox->clear();
    QStringList titleList = m_sideBar->availableItemTitles();
    if (!currentTitle.isEmpty() && !titleList.contains(currentTitle))
        titleList.append(currentTitle);
    titleList.sort();

    for (const QString &itemTitle : qAsConst(titleList))
        m_comboBox->addItem(itemTitle, m_sideBar->idForTitle(itemTitle));

    int idx = m_comboBox->findText(currentTitle, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx < 0)
        idx = 0;
    m_comboBox->setCurrentIndex(idx);

    // Splitting needs another view to show. With "Outline" here and "Projects" available the count
    // is 2 and the action is enabled; with "Outline" alone it is 1 and disabled.
    m_splitAction->setEnabled(titleList.count() > 1);
    m_comboBox->blockSignals(blocked);
}

void SideBarWidget::setCloseIcon(const QIcon &icon)
{
    m_closeAction->setIcon(icon);
}

// Null for a title without an item as well as for an item without a shortcut.
Command *SideBarWidget::command(const QString &title) const
{
    const QString id = m_sideBar->idForTitle(title);
    if (id.isEmpty())
        return nullptr;
    return m_sideBar->shortcutMap().value(id, nullptr);
}

void SideBarWidget::setCurrentIndex(int)
{
    setCurrentItem(m_comboBox->itemData(m_comboBox->currentIndex()).toString());
    // Emitted after the swap, so the side bar's refresh sees the new pool. Changes made through
    // setCurrentItem() directly do not get here.
    emit currentWidgetChanged();
}

} // namespace Internal
} // namespace Core
