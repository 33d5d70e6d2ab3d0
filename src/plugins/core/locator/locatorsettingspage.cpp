/*
 * Builds the locator's settings page and carries its changes to the Locator. widget() copies the
 * Locator's filter lists and snapshots each filter's state; the tree rows and dialogs then edit
 * the shared filter objects directly, while adding and removing only touches the copied lists.
 * apply() hands the lists over and takes a new snapshot. finish() restores the last snapshot,
 * deletes filters that were added but not applied, and drops the page. Ownership of a filter
 * therefore depends on whether it was applied, which m_addedFilters and m_removedFilters track.
 */
#include "locatorsettingspage.h"

#include "directoryfilter.h"
#include "ilocatorfilter.h"
#include "locator.h"

#include <utils/categorysortfiltermodel.h>
#include <utils/fancylineedit.h>
#include <utils/headerviewstretcher.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>
#include <utils/treemodel.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

namespace {

// Kept apart from the display text so that categories can sort by a fixed number while filters
// sort by their values.
const int SortRole = Qt::UserRole + 1;

// The order has to match the header texts and tooltips set in initializeModel().
enum FilterItemColumn { FilterName = 0, FilterPrefix, FilterIncludedByDefault };

QString pageText(const char *text)
{
    return QCoreApplication::translate("Core::Internal::LocatorSettingsPage", text);
}

// Translations are looked up by context and source text together, so a text moved between
// pageText() and formText() no longer finds its translation.
QString formText(const char *text)
{
    return QCoreApplication::translate("Core::Internal::LocatorSettingsWidget", text);
}

} // namespace

// A filter's row; edits go to the live filter at once.
class FilterItem : public Utils::TreeItem
{
public:
    explicit FilterItem(ILocatorFilter *filter) : m_filter(filter) {}

    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &data, int role) override;
    Qt::ItemFlags flags(int column) const override;

    ILocatorFilter *filter() const { return m_filter; }

private:
    // Not owned: deleting a row leaves its filter alive.
    ILocatorFilter *m_filter;
};

class CategoryItem : public Utils::TreeItem
{
public:
    CategoryItem(const QString &name, int order) : m_name(name), m_order(order) {}

    QVariant data(int column, int role) const override
    {
        // Answered for each column, so in ascending order "Built-in" (0) stays before "Custom" (1)
        // whichever column is sorted.
        if (role == SortRole)
            return m_order;
        if (column == FilterName && role == Qt::DisplayRole)
            return m_name;
        return QVariant();
    }

    Qt::ItemFlags flags(int column) const override
    {
        Q_UNUSED(column)
        return Qt::ItemIsEnabled;
    }

private:
    QString m_name;
    int m_order = 0;
};

QVariant FilterItem::data(int column, int role) const
{
    switch (column) {
    case FilterName:
        if (role == Qt::DisplayRole || role == SortRole)
            return m_filter->displayName();
        break;
    case FilterPrefix:
        if (role == Qt::DisplayRole || role == SortRole || role == Qt::EditRole)
            return m_filter->shortcutString();
        break;
    case FilterIncludedByDefault:
        // Sorting uses the check state's number, so unchecked (0) comes before checked (2) in
        // ascending order.
        if (role == Qt::CheckStateRole || role == SortRole || role == Qt::EditRole)
            return m_filter->isIncludedByDefault() ? Qt::Checked : Qt::Unchecked;
        break;
    default:
        break;
    }
    return QVariant();
}

bool FilterItem::setData(int column, const QVariant &data, int role)
{
    switch (column) {
    case FilterPrefix:
        if (role == Qt::EditRole && data.canConvert<QString>()) {
            m_filter->setShortcutString(data.toString());
            return true;
        }
        break;
    case FilterIncludedByDefault:
        // The view sends a Qt::CheckState: Checked is 2 and converts to true, Unchecked is 0 and
        // converts to false.
        if (role == Qt::CheckStateRole && data.canConvert<bool>()) {
            m_filter->setIncludedByDefault(data.toBool());
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// The prefix is edited as text and the default flag as a check box. The name can't be changed in
// the row, and setData() has no case for it either.
Qt::ItemFlags FilterItem::flags(int column) const
{
    if (column == FilterPrefix)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    if (column == FilterIncludedByDefault)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
               | Qt::ItemIsUserCheckable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// Plain pointers to the page's widgets. The widget passed to setupUi() owns them through Qt's
// parent chain, so deleting a Form deletes none of them.
struct LocatorSettingsPage::Form
{
    void setupUi(QWidget *widget);

    Utils::FancyLineEdit *filterEdit = nullptr;
    Utils::TreeView *filterList = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *editButton = nullptr;
    QLabel *refreshIntervalLabel = nullptr;
    QSpinBox *refreshInterval = nullptr;
};

void LocatorSettingsPage::Form::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("Core__Internal__LocatorSettingsWidget"));
    widget->resize(411, 287);
    widget->setWindowTitle(formText("Configure Filters"));
    auto gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QLatin1String("gridLayout"));

    filterEdit = new Utils::FancyLineEdit(widget);
    filterEdit->setObjectName(QLatin1String("filterEdit"));
    filterEdit->setFiltering(true);
    gridLayout->addWidget(filterEdit, 0, 0);

    filterList = new Utils::TreeView(widget);
    filterList->setObjectName(QLatin1String("filterList"));
    gridLayout->addWidget(filterList, 1, 0);

    auto vboxLayout = new QVBoxLayout;
    vboxLayout->setObjectName(QLatin1String("vboxLayout"));
    addButton = new QPushButton(formText("Add..."), widget);
    addButton->setObjectName(QLatin1String("addButton"));
    removeButton = new QPushButton(formText("Remove"), widget);
    removeButton->setObjectName(QLatin1String("removeButton"));
    // Nothing is current yet; updateButtonStates() enables this button and the edit button once a
    // suitable row is.
    removeButton->setEnabled(false);
    editButton = new QPushButton(formText("Edit..."), widget);
    editButton->setObjectName(QLatin1String("editButton"));
    editButton->setEnabled(false);
    vboxLayout->addWidget(addButton);
    vboxLayout->addWidget(removeButton);
    vboxLayout->addWidget(editButton);
    vboxLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(vboxLayout, 1, 1);

    auto hboxLayout = new QHBoxLayout;
    hboxLayout->setObjectName(QLatin1String("hboxLayout"));
    refreshIntervalLabel = new QLabel(formText("Refresh interval:"), widget);
    refreshIntervalLabel->setObjectName(QLatin1String("refreshIntervalLabel"));
    refreshIntervalLabel->setToolTip(formText(
        "Locator filters that do not update their cached data immediately, such as the custom "
        "directory filters, update it after this time interval."));
    refreshInterval = new QSpinBox(widget);
    refreshInterval->setObjectName(QLatin1String("refreshInterval"));
    refreshInterval->setFrame(true);
    refreshInterval->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    // Without this the spin box would stop at its default maximum of 99, and a stored interval of
    // 120 would show as 99 and be written back that way by apply().
    refreshInterval->setMaximum(320);
    refreshInterval->setSingleStep(5);
    refreshInterval->setValue(60);
    refreshInterval->setSuffix(formText(" min"));
    hboxLayout->addWidget(refreshIntervalLabel);
    hboxLayout->addWidget(refreshInterval);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(hboxLayout, 2, 0, 1, 2);
}

LocatorSettingsPage::LocatorSettingsPage(Locator *plugin)
    : m_plugin(plugin)
{
    setId("Locator");
    setDisplayName(QCoreApplication::translate("Locator", "Locator"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

LocatorSettingsPage::~LocatorSettingsPage() = default;

QWidget *LocatorSettingsPage::widget()
{
    // Returning the existing page keeps pending edits; going on would overwrite the working lists
    // with the Locator's.
    if (m_widget)
        return m_widget;
    // The lists are copies, but the pointers in them lead to the filters the Locator is using.
    m_filters = m_plugin->filters();
    m_customFilters = m_plugin->customFilters();

    m_widget = new QWidget;
    m_ui.reset(new Form);
    m_ui->setupUi(m_widget);
    m_ui->refreshInterval->setToolTip(m_ui->refreshIntervalLabel->toolTip());

    Utils::TreeView *list = m_ui->filterList;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(true);
    list->setUniformRowHeights(true);
    // Rows open their filter's dialog on double click or Return only.
    list->setProperty("ActivationMode", 0);

    // Both models are children of the view and die with the page, so finish() only has to reset
    // the pointers.
    m_model = new Utils::TreeModel(list);
    initializeModel();
    m_proxyModel = new Utils::CategorySortFilterModel(list);
    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setSortRole(SortRole);
    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // -1 matches against all columns, so typing a prefix finds its filter as well as typing its
    // name.
    m_proxyModel->setFilterKeyColumn(-1);
    list->setModel(m_proxyModel);
    list->expandAll();
    new Utils::HeaderViewStretcher(list->header(), FilterName);
    list->sortByColumn(FilterName, Qt::AscendingOrder);

    connect(m_ui->filterEdit, &QLineEdit::textChanged, this, &LocatorSettingsPage::setFilter);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &LocatorSettingsPage::updateButtonStates);
    connect(list, &QAbstractItemView::activated, this, &LocatorSettingsPage::configureFilter);
    connect(m_ui->editButton, &QPushButton::clicked, this,
            [this] { configureFilter(m_ui->filterList->currentIndex()); });
    connect(m_ui->addButton, &QPushButton::clicked, this, &LocatorSettingsPage::addCustomFilter);
    connect(m_ui->removeButton, &QPushButton::clicked,
            this, &LocatorSettingsPage::removeCustomFilter);

    m_ui->refreshInterval->setValue(m_plugin->refreshInterval());
    // Taken before the user can edit anything, as this is the state finish() goes back to.
    saveFilterStates();
    return m_widget;
}

void LocatorSettingsPage::apply()
{
    // A refresh or search started before may still read them.
    if (!m_removedFilters.isEmpty())
        m_plugin->endRunningWork();
    // Filters removed on the page were kept alive until now because the Locator still listed them.
    qDeleteAll(m_removedFilters);
    m_removedFilters.clear();
    // Applied filters now belong to the Locator's lists; left in here, finish() would delete them
    // while in use.
    m_addedFilters.clear();

    m_plugin->setFilters(m_filters);
    m_plugin->setCustomFilters(m_customFilters);
    m_plugin->setRefreshInterval(m_ui->refreshInterval->value());
    // An empty list would make the Locator refresh every filter, so no call is made when nothing
    // needs it.
    if (!m_refreshFilters.isEmpty())
        m_plugin->refresh(m_refreshFilters);
    m_plugin->saveSettings();
    // The new snapshot makes the applied values the ones to return to. It also drops the filters
    // deleted above, which restoreFilterStates() would otherwise access.
    saveFilterStates();
}

void LocatorSettingsPage::finish()
{
    // After apply() this restores the values just applied; without it, it undoes the edits made
    // directly on the filters.
    restoreFilterStates();
    // These never reached the Locator, so the page is their only owner.
    qDeleteAll(m_addedFilters);
    m_addedFilters.clear();
    // Only forgotten, not deleted: without apply() the removal never took place and the Locator
    // still uses these filters.
    m_removedFilters.clear();
    m_filters.clear();
    m_customFilters.clear();
    m_refreshFilters.clear();
    delete m_widget;
    m_ui.reset();
    m_model = nullptr;
    m_proxyModel = nullptr;
    m_customFilterRoot = nullptr;
}

void LocatorSettingsPage::initializeModel()
{
    m_model->setHeader({pageText("Name"), pageText("Prefix"), pageText("Default")});
    m_model->setHeaderToolTip({QString(), ILocatorFilter::msgPrefixToolTip(),
                               ILocatorFilter::msgIncludeByDefaultToolTip()});
    m_model->clear();
    auto builtIn = new CategoryItem(pageText("Built-in"), 0);
    for (ILocatorFilter *filter : qAsConst(m_filters)) {
        // Custom filters are in m_filters too, so they are skipped here to avoid a second row
        // under "Built-in".
        if (!filter->isHidden() && !m_customFilters.contains(filter))
            builtIn->appendChild(new FilterItem(filter));
    }
    m_customFilterRoot = new CategoryItem(pageText("Custom"), 1);
    for (ILocatorFilter *customFilter : qAsConst(m_customFilters))
        m_customFilterRoot->appendChild(new FilterItem(customFilter));
    m_model->rootItem()->appendChild(builtIn);
    m_model->rootItem()->appendChild(m_customFilterRoot);
}

void LocatorSettingsPage::updateButtonStates()
{
    const QModelIndex currentIndex = m_proxyModel->mapToSource(m_ui->filterList->currentIndex());
    // A category row is not a FilterItem, so the cast gives null and both buttons are disabled.
    auto item = dynamic_cast<FilterItem *>(m_model->itemForIndex(currentIndex));
    ILocatorFilter *filter = item ? item->filter() : nullptr;
    m_ui->editButton->setEnabled(filter && filter->isConfigurable());
    m_ui->removeButton->setEnabled(filter && m_customFilters.contains(filter));
}

void LocatorSettingsPage::configureFilter(const QModelIndex &proxyIndex)
{
    // The view's indexes belong to the proxy model, whose sorting and filtering move rows, so they
    // are mapped back before the source model is asked for an item.
    const QModelIndex index = m_proxyModel->mapToSource(proxyIndex);
    ORB_ASSERT(index.isValid(), return);
    auto item = dynamic_cast<FilterItem *>(m_model->itemForIndex(index));
    ORB_ASSERT(item, return);
    ILocatorFilter *filter = item->filter();
    ORB_ASSERT(filter->isConfigurable(), return);
    // The dialog changes the filter without going through the model, so the old values are kept to
    // find out which cells have to be redrawn afterwards.
    const bool includedByDefault = filter->isIncludedByDefault();
    const QString shortcutString = filter->shortcutString();
    bool needsRefresh = false;
    filter->openConfigDialog(m_widget, needsRefresh);
    // Refreshing waits for apply(); the check keeps a filter configured twice from being listed
    // twice.
    if (needsRefresh && !m_refreshFilters.contains(filter))
        m_refreshFilters.append(filter);
    if (filter->isIncludedByDefault() != includedByDefault)
        item->updateColumn(FilterIncludedByDefault);
    if (filter->shortcutString() != shortcutString)
        item->updateColumn(FilterPrefix);
}

void LocatorSettingsPage::addCustomFilter()
{
    // The suffix is the number of custom filters plus one: with two present, the new filter gets
    // 3.
    ILocatorFilter *filter = new DirectoryFilter(
        Id("Locator.CustomFilter").withSuffix(m_customFilters.size() + 1));
    bool needsRefresh = false;
    // When the dialog is cancelled the filter is in no list and has no row yet, so it can be
    // deleted right here.
    if (!filter->openConfigDialog(m_widget, needsRefresh)) {
        delete filter;
        return;
    }
    m_filters.append(filter);
    m_addedFilters.append(filter);
    m_customFilters.append(filter);
    // A new filter is queued whatever needsRefresh says.
    m_refreshFilters.append(filter);
    m_customFilterRoot->appendChild(new FilterItem(filter));
}

void LocatorSettingsPage::removeCustomFilter()
{
    const QModelIndex currentIndex = m_proxyModel->mapToSource(m_ui->filterList->currentIndex());
    ORB_ASSERT(currentIndex.isValid(), return);
    auto item = dynamic_cast<FilterItem *>(m_model->itemForIndex(currentIndex));
    ORB_ASSERT(item, return);
    ILocatorFilter *filter = item->filter();
    ORB_ASSERT(m_customFilters.contains(filter), return);
    // takeItem() detaches the row and leaves it to the caller to delete. The filter was read from
    // it beforehand, since item is invalid from here on.
    delete m_model->takeItem(item);
    m_filters.removeAll(filter);
    m_customFilters.removeAll(filter);
    m_refreshFilters.removeAll(filter);
    // A filter added since the last apply() is known to this page alone and can go at once. Any
    // other is still in the Locator's lists, so its deletion waits for apply().
    if (m_addedFilters.contains(filter)) {
        m_addedFilters.removeAll(filter);
        delete filter;
    } else {
        m_removedFilters.append(filter);
    }
}

void LocatorSettingsPage::saveFilterStates()
{
    m_filterStates.clear();
    for (ILocatorFilter *filter : qAsConst(m_filters))
        m_filterStates.insert(filter, filter->saveState());
}

// Covers filters removed on the page as well: they are still in the snapshot and stay alive until
// apply(). Filters added since the snapshot are not in it.
void LocatorSettingsPage::restoreFilterStates()
{
    for (auto it = m_filterStates.cbegin(), end = m_filterStates.cend(); it != end; ++it)
        it.key()->restoreState(it.value());
}

void LocatorSettingsPage::setFilter(const QString &text)
{
    // The text is matched literally, so characters such as "*" or "." have no special meaning.
    m_proxyModel->setFilterFixedString(text);
    // Categories that were filtered out come back collapsed, which would hide the matching rows.
    m_ui->filterList->expandAll();
}

} // namespace Internal
} // namespace Core
