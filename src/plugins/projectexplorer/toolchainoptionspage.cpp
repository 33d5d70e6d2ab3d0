/*
 * Shows the registered tool chains in a tree with an auto-detected and a manual group, and the
 * editor of the current row in a panel below. Additions and removals are held back: rows of new
 * chains wait in m_toAddList and removed rows in m_toRemoveList until apply() passes their chains
 * to the manager. The manager's signals then come back to addToolChain() and removeToolChain(),
 * which strike the entries off those lists. The page object creates the widget on demand and
 * destroys it in finish().
 */
#include "toolchainoptionspage.h"

#include "abi.h"
#include "projectexplorerconstants.h"
#include "toolchain.h"
#include "toolchainconfigwidget.h"
#include "toolchainfactory.h"
#include "toolchainmanager.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/detailswidget.h>
#include <utils/orbassert.h>
#include <utils/treemodel.h>

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Utils;

namespace ProjectExplorer {
namespace Internal {

// One tool chain row. A pending new row's tool chain belongs to the page until
// the manager takes it; the row always owns the editor.
class ToolChainTreeItem : public TreeItem
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Internal::ToolChainTreeItem)

public:
    ToolChainTreeItem(ToolChain *tc, bool c) :
        toolChain(tc), changed(c)
    {
        widget = tc->configurationWidget();
        if (!widget)
            return;
        if (tc->isAutoDetected())
            widget->makeReadOnly();
        // The editor is also the context object. It dies with the row, which ends the connection
        // before the captured pointer becomes invalid.
        QObject::connect(widget, &ToolChainConfigWidget::dirty, widget, [this] {
            changed = true;
            update();
        });
    }

    ~ToolChainTreeItem() override { delete widget; }

    QVariant data(int column, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            if (column == 0)
                return toolChain->displayName();
            if (column == 1)
                return toolChain->typeDisplayName();
            return QVariant();
        case Qt::FontRole: {
            QFont font;
            font.setBold(changed);
            return font;
        }
        case Qt::ToolTipRole:
            if (changed)
                return tr("not up-to-date");
            return tr("<nobr><b>ABI:</b> %1").arg(toolChain->targetAbi().toString().toHtmlEscaped());
        default:
            return QVariant();
        }
    }

    ToolChain *toolChain;
    ToolChainConfigWidget *widget = nullptr;
    bool changed;
};

class ToolChainOptionsWidget : public QWidget
{
    // tr() takes its context from this macro, as the class has no Q_OBJECT; its handlers are
    // connected by member pointer and need none.
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Internal::ToolChainOptionsWidget)

public:
    ToolChainOptionsWidget();
    ~ToolChainOptionsWidget() override;

    void apply();

private:
    ToolChainTreeItem *insertToolChain(ToolChain *tc, bool changed = false);
    ToolChainTreeItem *currentTreeItem() const;
    void destroyItem(ToolChainTreeItem *item);

    void createToolChain(ToolChainFactory *factory);
    void markForRemoval(ToolChainTreeItem *item);
    void addToolChain(ToolChain *tc);
    void removeToolChain(ToolChain *tc);
    void toolChainSelectionChanged();
    void updateState();

    TreeModel *m_model;
    TreeItem *m_autoRoot;
    TreeItem *m_manualRoot;
    QList<ToolChainFactory *> m_factories;

    QTreeView *m_toolChainView;
    DetailsWidget *m_container;
    QPushButton *m_addButton;
    QPushButton *m_cloneButton;
    QPushButton *m_delButton;

    // Rows in the tree whose chains are not registered yet; the page owns these chains.
    QList<ToolChainTreeItem *> m_toAddList;
    // Rows taken out of the tree whose chains stay registered until apply().
    QList<ToolChainTreeItem *> m_toRemoveList;
};

ToolChainOptionsWidget::ToolChainOptionsWidget() :
    m_model(new TreeModel(this))
{
    for (ToolChainFactory *factory : ExtensionSystem::PluginManager::objectsOfType<ToolChainFactory>()) {
        if (factory->canCreate())
            m_factories.append(factory);
    }

    m_model->setHeader({tr("Name"), tr("Type")});
    // The group rows lack the selectable flag, so just chain rows can be selected.
    m_autoRoot = new TreeItem(QStringList({tr("Auto-detected"), QString()}), Qt::ItemIsEnabled);
    m_manualRoot = new TreeItem(QStringList({tr("Manual"), QString()}), Qt::ItemIsEnabled);
    m_model->rootItem()->appendChild(m_autoRoot);
    m_model->rootItem()->appendChild(m_manualRoot);

    for (ToolChain *tc : ToolChainManager::toolChains())
        insertToolChain(tc);

    m_toolChainView = new QTreeView(this);
    m_toolChainView->setObjectName(QLatin1String("toolChainView"));
    m_toolChainView->setUniformRowHeights(true);
    m_toolChainView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_toolChainView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_toolChainView->setModel(m_model);
    m_toolChainView->header()->setStretchLastSection(false);
    m_toolChainView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_toolChainView->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_toolChainView->expandAll();

    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QLatin1String("addButton"));
    auto addMenu = new QMenu(m_addButton);
    for (ToolChainFactory *factory : qAsConst(m_factories)) {
        QAction *action = addMenu->addAction(factory->displayName());
        connect(action, &QAction::triggered, this, [this, factory] { createToolChain(factory); });
    }
    m_addButton->setMenu(addMenu);

    m_cloneButton = new QPushButton(tr("Clone"), this);
    m_cloneButton->setObjectName(QLatin1String("cloneButton"));
    connect(m_cloneButton, &QAbstractButton::clicked, this, [this] { createToolChain(nullptr); });

    m_delButton = new QPushButton(tr("Remove"), this);
    m_delButton->setObjectName(QLatin1String("removeButton"));
    connect(m_delButton, &QAbstractButton::clicked, this, [this] {
        if (ToolChainTreeItem *item = currentTreeItem())
            markForRemoval(item);
    });

    m_container = new DetailsWidget(this);
    m_container->setObjectName(QLatin1String("toolChainDetails"));
    m_container->setState(DetailsWidget::NoSummary);
    // The list above gives way, so that the editor never needs to scroll.
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_container->setVisible(false);

    auto buttonLayout = new QVBoxLayout;
    buttonLayout->setSpacing(6);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_addButton);
    buttonLayout->addWidget(m_cloneButton);
    buttonLayout->addWidget(m_delButton);
    buttonLayout->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto verticalLayout = new QVBoxLayout;
    verticalLayout->addWidget(m_toolChainView);
    verticalLayout->addWidget(m_container);

    auto horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->addLayout(verticalLayout);
    horizontalLayout->addLayout(buttonLayout);

    // The manager emits toolChainsChanged() ahead of passing the specific signal on to this page,
    // so the selection handler runs while addToolChain() or removeToolChain() is still to come. A
    // chain being removed still exists at that point.
    ToolChainManager *manager = ToolChainManager::instance();
    connect(manager, &ToolChainManager::toolChainAdded, this, &ToolChainOptionsWidget::addToolChain);
    connect(manager, &ToolChainManager::toolChainRemoved,
            this, &ToolChainOptionsWidget::removeToolChain);
    connect(manager, &ToolChainManager::toolChainsChanged,
            this, &ToolChainOptionsWidget::toolChainSelectionChanged);
    connect(m_toolChainView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &ToolChainOptionsWidget::toolChainSelectionChanged);

    updateState();
}

ToolChainOptionsWidget::~ToolChainOptionsWidget()
{
    // The editor on show belongs to its row, not to the panel.
    m_container->takeWidget();
    // Collected now because the rows are gone by the time the chains are deleted.
    QList<ToolChain *> pending;
    for (ToolChainTreeItem *item : qAsConst(m_toAddList))
        pending.append(item->toolChain);
    m_toolChainView->setModel(nullptr);
    // Rows go before their chains, since a row's editor points to its chain. Deleting the model
    // takes the rows in the tree along; those marked for removal are outside it and are deleted on
    // their own, while their chains stay with the manager.
    delete m_model;
    qDeleteAll(m_toRemoveList);
    qDeleteAll(pending);
}

ToolChainTreeItem *ToolChainOptionsWidget::insertToolChain(ToolChain *tc, bool changed)
{
    auto item = new ToolChainTreeItem(tc, changed);
    (tc->isAutoDetected() ? m_autoRoot : m_manualRoot)->appendChild(item);
    return item;
}

ToolChainTreeItem *ToolChainOptionsWidget::currentTreeItem() const
{
    TreeItem *item = m_model->itemForIndex(m_toolChainView->currentIndex());
    // Below the invisible root the groups are level 1 and the chains level 2. The check keeps a
    // group row from being cast to a ToolChainTreeItem.
    return item && item->level() == 2 ? static_cast<ToolChainTreeItem *>(item) : nullptr;
}

void ToolChainOptionsWidget::destroyItem(ToolChainTreeItem *item)
{
    // The panel has to let go of the editor first, as the row's destructor deletes it.
    if (item->widget && m_container->widget() == item->widget)
        m_container->takeWidget();
    delete item;
}

void ToolChainOptionsWidget::createToolChain(ToolChainFactory *factory)
{
    ToolChain *tc = nullptr;
    if (factory) {
        ORB_CHECK(factory->canCreate());
        tc = factory->create();
    } else {
        ToolChainTreeItem *current = currentTreeItem();
        if (!current)
            return;
        tc = current->toolChain->clone();
    }
    if (!tc)
        return;

    // Marked as changed, so that apply() runs the editor's apply() even if nothing was typed.
    auto item = new ToolChainTreeItem(tc, true);
    m_toAddList.append(item);
    // Goes below the manual group whatever its detection, since apply() walks that group only.
    m_manualRoot->appendChild(item);
    // Comes last because the row has an index only once it is in the tree; the change of the
    // current row brings up its editor.
    m_toolChainView->setCurrentIndex(m_model->indexForItem(item));
}

void ToolChainOptionsWidget::markForRemoval(ToolChainTreeItem *item)
{
    m_model->takeItem(item);
    // A pending chain is unknown to the manager, so it is deleted here, after the row whose editor
    // points to it. A registered one is kept, so that closing the page without apply() leaves it
    // in place.
    if (m_toAddList.removeOne(item)) {
        ToolChain *tc = item->toolChain;
        destroyItem(item);
        delete tc;
        return;
    }
    m_toRemoveList.append(item);
}

void ToolChainOptionsWidget::addToolChain(ToolChain *tc)
{
    for (ToolChainTreeItem *item : qAsConst(m_toAddList)) {
        // The row is already in the tree, so it just stops being pending. The return has to follow
        // at once, as the loop walks the list that was changed.
        if (item->toolChain == tc) {
            m_toAddList.removeOne(item);
            return;
        }
    }
    insertToolChain(tc);
    updateState();
}

void ToolChainOptionsWidget::removeToolChain(ToolChain *tc)
{
    for (ToolChainTreeItem *item : qAsConst(m_toRemoveList)) {
        if (item->toolChain == tc) {
            m_toRemoveList.removeOne(item);
            destroyItem(item);
            return;
        }
    }

    TreeItem *parent = tc->isAutoDetected() ? m_autoRoot : m_manualRoot;
    // Reached when the removal did not come from this page. Level 1 counts from the parent passed
    // in, so the search covers the direct children of that group.
    auto item = m_model->findItemAtLevel<ToolChainTreeItem *>(1, [tc](ToolChainTreeItem *item) {
        return item->toolChain == tc;
    }, parent);
    if (item) {
        m_model->takeItem(item);
        destroyItem(item);
    }
    updateState();
}

void ToolChainOptionsWidget::toolChainSelectionChanged()
{
    // The old editor is hidden, not deleted: it belongs to its row and is shown again when that
    // row becomes current.
    if (QWidget *previous = m_container->takeWidget())
        previous->setVisible(false);

    ToolChainTreeItem *item = currentTreeItem();
    QWidget *current = item ? item->widget : nullptr;
    if (current) {
        m_container->setWidget(current);
        current->setVisible(true);
    }
    m_container->setVisible(current != nullptr);
    updateState();
}

void ToolChainOptionsWidget::updateState()
{
    bool canCopy = false;
    bool canDelete = false;
    if (ToolChainTreeItem *item = currentTreeItem()) {
        ToolChain *tc = item->toolChain;
        canCopy = tc->isValid() && tc->canClone();
        // AutoDetectionFromSettings chains can be removed like manual ones; just those with plain
        // AutoDetection cannot.
        canDelete = tc->detection() != ToolChain::AutoDetection;
    }
    m_cloneButton->setEnabled(canCopy);
    m_delButton->setEnabled(canDelete);
}

void ToolChainOptionsWidget::apply()
{
    // Works on a copy, because each deregistration calls removeToolChain(), which takes the row
    // off the list and deletes it.
    for (ToolChainTreeItem *item : QList<ToolChainTreeItem *>(m_toRemoveList))
        ToolChainManager::deregisterToolChain(item->toolChain);
    ORB_CHECK(m_toRemoveList.isEmpty());

    // New chains are in this group too, so they get their edited values before they are registered
    // and compared with the existing ones. Auto-detected rows have read-only editors and need no
    // pass.
    for (TreeItem *child : m_manualRoot->children()) {
        auto item = static_cast<ToolChainTreeItem *>(child);
        if (!item->changed)
            continue;
        if (item->widget)
            item->widget->apply();
        // Cleared after the editor's apply(), so that a dirty() emitted during it leaves no mark.
        item->changed = false;
        item->update();
    }

    QStringList removedTcs;
    // A copy again: addToolChain() drops each accepted row from the list. What is left afterwards
    // was refused.
    for (ToolChainTreeItem *item : QList<ToolChainTreeItem *>(m_toAddList)) {
        if (!ToolChainManager::registerToolChain(item->toolChain))
            removedTcs << item->toolChain->displayName().toHtmlEscaped();
    }
    // The names were collected above, since this deletes the refused rows together with their
    // chains.
    for (ToolChainTreeItem *item : QList<ToolChainTreeItem *>(m_toAddList))
        markForRemoval(item);

    if (removedTcs.isEmpty())
        return;
    const int count = removedTcs.size();
    const QString message = count == 1
            ? tr("The following compiler was already configured:<br>"
                 "&nbsp;%1<br>"
                 "It was not configured again.").arg(removedTcs.first())
            : tr("The following compilers were already configured:<br>"
                 "&nbsp;%1<br>"
                 "They were not configured again.").arg(removedTcs.join(QLatin1String(",<br>&nbsp;")));
    QMessageBox::warning(Core::ICore::dialogParent(), tr("Duplicate Compilers Detected"), message);
}

ToolChainOptionsPage::ToolChainOptionsPage()
{
    setId(Constants::TOOLCHAIN_SETTINGS_PAGE_ID);
    setDisplayName(tr("Compilers"));
    setCategory(Constants::PROJECTEXPLORER_SETTINGS_CATEGORY);
    setDisplayCategory(QCoreApplication::translate("ProjectExplorer", "Build & Run"));
    setCategoryIcon(QLatin1String(":/projectexplorer/images/category_buildrun.png"));
}

QWidget *ToolChainOptionsPage::widget()
{
    if (!m_widget)
        m_widget = new ToolChainOptionsWidget;
    return m_widget;
}

void ToolChainOptionsPage::apply()
{
    if (m_widget)
        m_widget->apply();
}

void ToolChainOptionsPage::finish()
{
    // Changes that were not applied go with the widget: new chains are deleted, and chains marked
    // for removal stay registered.
    delete m_widget;
}

} // namespace Internal
} // namespace ProjectExplorer
