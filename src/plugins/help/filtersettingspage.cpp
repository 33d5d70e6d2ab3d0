/*
 * Lets the user edit help filters on a working copy and writes them back on request. Two maps from
 * filter name to attributes carry the state: m_storedFilters is what was read, m_editedFilters
 * what the page shows. widget() builds the form and has updateFilterPage() fill maps and lists;
 * after that, selecting a filter sets the check boxes, and a changed box goes back into the edited
 * map. apply() stores the edits only if the two maps differ. The slots reach the widgets through
 * m_ui, so they may run only between widget() and finish().
 */
#include "filtersettingspage.h"

#include "filternamedialog.h"

#include <core/helpmanager.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

using Core::HelpManager;

namespace Help::Internal {

// Plain pointers to the page's child widgets. Their Qt parents own them, so the pointers must not
// be used once the page widget is deleted.
struct FilterSettingsPage::Form
{
    void setupUi(QWidget *widget);

    QListWidget *filterWidget = nullptr;
    QTreeWidget *attributeWidget = nullptr;
    QLabel *label = nullptr;
    QPushButton *filterAddButton = nullptr;
    QPushButton *filterRemoveButton = nullptr;
};

void FilterSettingsPage::Form::setupUi(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String("Help__Internal__FilterSettingsPage"));
    widget->resize(419, 313);
    widget->setToolTip(QLatin1String("<html><body>\n<p>\n")
                       + FilterSettingsPage::tr(
                             "Add, modify, and remove document filters, which determine the "
                             "documentation set displayed in the Help mode. The attributes are "
                             "defined in the documents. Select them to display a set of relevant "
                             "documentation. Note that some attributes are defined in several "
                             "documents.")
                       + QLatin1String("\n</p></body></html>"));

    auto verticalLayout2 = new QVBoxLayout(widget);
    verticalLayout2->setObjectName(QLatin1String("verticalLayout_2"));
    auto mainLayout = new QHBoxLayout;
    mainLayout->setObjectName(QLatin1String("mainHorizontalLayout"));
    verticalLayout2->addLayout(mainLayout);

    auto filterGroupBox = new QGroupBox(FilterSettingsPage::tr("Filters"), widget);
    filterGroupBox->setObjectName(QLatin1String("filterGroupBox"));
    auto horizontalLayout2 = new QHBoxLayout(filterGroupBox);
    horizontalLayout2->setObjectName(QLatin1String("horizontalLayout_2"));
    filterWidget = new QListWidget(filterGroupBox);
    filterWidget->setObjectName(QLatin1String("filterWidget"));
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listPolicy.setHorizontalStretch(10);
    filterWidget->setSizePolicy(listPolicy);
    filterWidget->setMinimumHeight(150);
    filterWidget->setUniformItemSizes(true);
    horizontalLayout2->addWidget(filterWidget);
    mainLayout->addWidget(filterGroupBox);

    auto attributesGroupBox = new QGroupBox(FilterSettingsPage::tr("Attributes"), widget);
    attributesGroupBox->setObjectName(QLatin1String("attributesGroupBox"));
    auto verticalLayout = new QVBoxLayout(attributesGroupBox);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    attributeWidget = new QTreeWidget(attributesGroupBox);
    attributeWidget->setObjectName(QLatin1String("attributeWidget"));
    attributeWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    attributeWidget->setMinimumHeight(150);
    attributeWidget->setDropIndicatorShown(false);
    attributeWidget->setRootIsDecorated(false);
    attributeWidget->setUniformRowHeights(true);
    attributeWidget->setColumnCount(1);
    attributeWidget->setHeaderLabels({QStringLiteral("1")});
    attributeWidget->header()->setVisible(false);
    verticalLayout->addWidget(attributeWidget);
    mainLayout->addWidget(attributesGroupBox);

    // The same text filterDescription() gives for an empty map. updateFilterPage() sets no
    // description when it finds no filter, so a page without filters opens with this one.
    label = new QLabel(FilterSettingsPage::tr(
                           "No user defined filters available or no filter selected."), widget);
    label->setObjectName(QLatin1String("label"));
    label->setMinimumHeight(50);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // Filter names are the user's and shown as typed.
    label->setTextFormat(Qt::PlainText);
    verticalLayout2->addWidget(label);

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    filterAddButton = new QPushButton(FilterSettingsPage::tr("Add..."), widget);
    filterAddButton->setObjectName(QLatin1String("filterAddButton"));
    filterRemoveButton = new QPushButton(FilterSettingsPage::tr("Remove"), widget);
    filterRemoveButton->setObjectName(QLatin1String("filterRemoveButton"));
    horizontalLayout->addWidget(filterAddButton);
    horizontalLayout->addWidget(filterRemoveButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    verticalLayout2->addLayout(horizontalLayout);
}

FilterSettingsPage::FilterSettingsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setId("D.Filters");
    setDisplayName(tr("Filters"));
    setCategory("H.Help");
    setDisplayCategory(QCoreApplication::translate("Help", "Help"));
    setCategoryIcon(QLatin1String(":/help/images/category_help.png"));
}

FilterSettingsPage::~FilterSettingsPage()
{
    delete m_widget;
}

QWidget *FilterSettingsPage::widget()
{
    if (m_widget)
        return m_widget;

    m_widget = new QWidget;
    m_ui.reset(new Form);
    m_ui->setupUi(m_widget);

    // What a cancelled opening edited or removed must not reach a later apply.
    m_editedFilters.clear();
    m_deletedFilterNames.clear();
    // Filled before the connections below exist, so that creating and checking items does not call
    // back into updateFilterMap() and updateAttributes() yet.
    updateFilterPage();

    connect(m_ui->attributeWidget, &QTreeWidget::itemChanged,
            this, &FilterSettingsPage::updateFilterMap);
    connect(m_ui->filterWidget, &QListWidget::currentItemChanged,
            this, &FilterSettingsPage::updateAttributes);
    connect(m_ui->filterAddButton, &QPushButton::clicked, this, &FilterSettingsPage::addFilter);
    connect(m_ui->filterRemoveButton, &QPushButton::clicked,
            this, &FilterSettingsPage::removeFilter);
    if (HelpManager *helpManager = HelpManager::instance()) {
        // Changed documentation can bring other filters and attributes, so an open page refills
        // itself. The page object outlives its widget, which is why finish() has to undo this
        // connection.
        connect(helpManager, &HelpManager::documentationChanged,
                this, &FilterSettingsPage::updateFilterPage);
    }
    return m_widget;
}

// Rebuilds both lists, on opening and again on each documentation change. m_storedFilters is read
// anew, but m_editedFilters is only added to: a filter already in it keeps its unsaved attributes.
void FilterSettingsPage::updateFilterPage()
{
    m_ui->filterWidget->clear();
    m_ui->attributeWidget->clear();
    m_storedFilters.clear();

    // The help plugin keeps a filter of its own that shows everything.
    QSet<QString> hidden{tr("Unfiltered")};
    if (HelpManager::customValue(QLatin1String("UnfilteredFilterInserted")).toInt() == 1)
        hidden.insert(HelpManager::customValue(QLatin1String("UnfilteredFilterName")).toString());

    const HelpManager::Filters userFilters = HelpManager::userDefinedFilters();
    for (auto it = userFilters.cbegin(); it != userFilters.cend(); ++it) {
        if (hidden.contains(it.key()))
            continue;
        m_storedFilters.insert(it.key(), it.value());
        if (!m_editedFilters.contains(it.key()))
            m_editedFilters.insert(it.key(), it.value());
    }
    m_ui->filterWidget->addItems(m_editedFilters.keys());

    // The choices come from all filters, not only the user's. The set drops repeats and the sort
    // gives it an order: {qt, 5} and {qt, 6} become the rows 5, 6, qt.
    QSet<QString> attributes;
    const HelpManager::Filters allFilters = HelpManager::filters();
    for (const QStringList &filterAttributes : allFilters) {
        for (const QString &attribute : filterAttributes)
            attributes.insert(attribute);
    }
    QStringList sortedAttributes = attributes.values();
    sortedAttributes.sort();
    for (const QString &attribute : qAsConst(sortedAttributes))
        new QTreeWidgetItem(m_ui->attributeWidget, {attribute});

    if (!m_editedFilters.isEmpty()) {
        m_ui->filterWidget->setCurrentRow(0);
        // On opening, currentItemChanged is not connected yet, so selecting the row alone would
        // leave the boxes unset. The new items get their check state, and with it a visible box,
        // from this call.
        updateAttributes(m_ui->filterWidget->currentItem());
    }
}

void FilterSettingsPage::updateAttributes(QListWidgetItem *item)
{
    const QString name = item ? item->text() : QString();
    // The loop needs this copy: each box that changes fires itemChanged, and updateFilterMap()
    // then overwrites the map entry with a half-updated set. The last change leaves the entry
    // matching the boxes. With a, b checked before and b, c wanted, unchecking a stores {b}, then
    // checking c stores {b, c}.
    const QStringList checked = m_editedFilters.value(name);
    QTreeWidget *tree = m_ui->attributeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *attribute = tree->topLevelItem(i);
        attribute->setCheckState(0, checked.contains(attribute->text(0)) ? Qt::Checked
                                                                          : Qt::Unchecked);
    }
    showFilterDescription(name);
}

// Runs for a changed box whether the user or updateAttributes() set it. The entry is rebuilt from
// all boxes, so its attributes take the tree's sorted order, whatever order they were stored in.
void FilterSettingsPage::updateFilterMap()
{
    QListWidgetItem *current = m_ui->filterWidget->currentItem();
    if (!current || !m_editedFilters.contains(current->text()))
        return;

    QStringList attributes;
    QTreeWidget *tree = m_ui->attributeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *attribute = tree->topLevelItem(i);
        if (attribute->checkState(0) == Qt::Checked)
            attributes.append(attribute->text(0));
    }
    m_editedFilters.insert(current->text(), attributes);
    showFilterDescription(current->text());
}

void FilterSettingsPage::addFilter()
{
    // On the heap and checked after: the page can be finished while the
    // dialog runs its own loop, and a dialog it parents goes with it.
    const QPointer<QListWidget> list = m_ui->filterWidget;
    const QPointer<FilterNameDialog> dialog = new FilterNameDialog(m_ui->filterWidget);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QString name = dialog ? dialog->filterName() : QString();
    delete dialog;
    if (!accepted || !list)
        return;

    if (!m_editedFilters.contains(name)) {
        // The map entry goes in first, because selecting the item makes updateAttributes() read
        // it. A name already present is not added twice; the existing filter is selected and keeps
        // its attributes.
        m_editedFilters.insert(name, QStringList());
        m_ui->filterWidget->addItem(name);
    }
    const QList<QListWidgetItem *> items = m_ui->filterWidget->findItems(name,
                                                                         Qt::MatchCaseSensitive);
    if (!items.isEmpty())
        m_ui->filterWidget->setCurrentItem(items.first());
}

void FilterSettingsPage::removeFilter()
{
    QListWidget *list = m_ui->filterWidget;
    // takeItem() gives null for row -1, when there is no current item. Otherwise the list gives up
    // ownership, and the item has to be deleted here, after the last use of its text.
    QListWidgetItem *item = list->takeItem(list->currentRow());
    if (!item)
        return;

    m_editedFilters.remove(item->text());
    m_deletedFilterNames.append(item->text());
    delete item;
    if (list->count() > 0)
        list->setCurrentRow(0);

    // takeItem() may move the current row while the map still holds the filter, so the label is
    // set again now that it is gone. Removing the last filter thus gives the text for an empty
    // map.
    QListWidgetItem *current = list->item(list->currentRow());
    showFilterDescription(current ? current->text() : QString());
}

// Order does not count, since updateFilterMap() stores attributes in tree order. With equal sizes
// one direction is enough: stored {b, a} equals edited {a, b}, while {a, b} against {a, c} fails
// at b.
bool FilterSettingsPage::filtersDiffer() const
{
    if (m_storedFilters.size() != m_editedFilters.size())
        return true;
    for (auto it = m_storedFilters.cbegin(); it != m_storedFilters.cend(); ++it) {
        const auto edited = m_editedFilters.constFind(it.key());
        if (edited == m_editedFilters.cend() || edited->size() != it->size())
            return true;
        for (const QString &attribute : it.value()) {
            if (!edited->contains(attribute))
                return true;
        }
    }
    return false;
}

void FilterSettingsPage::apply()
{
    if (!filtersDiffer())
        return;

    // Removals come first. A filter removed and then added again under the same name is in both
    // collections, and the reverse order would delete it.
    for (const QString &name : qAsConst(m_deletedFilterNames))
        HelpManager::removeUserDefinedFilter(name);
    for (auto it = m_editedFilters.cbegin(); it != m_editedFilters.cend(); ++it)
        HelpManager::addUserDefinedFilter(it.key(), it.value());
    // The collection holds the edits now; a later apply compares against them.
    m_storedFilters = m_editedFilters;
    m_deletedFilterNames.clear();
    emit filtersChanged();
}

void FilterSettingsPage::finish()
{
    if (HelpManager *helpManager = HelpManager::instance()) {
        // updateFilterPage() dereferences m_ui, which is about to go. A connection left in place
        // would also be doubled by the next widget().
        disconnect(helpManager, &HelpManager::documentationChanged,
                   this, &FilterSettingsPage::updateFilterPage);
    }
    delete m_widget;
    m_ui.reset();
}

// An empty attribute list, or a name missing from the map, yields the sentence about all
// documentation; only an empty map gives the one about no filters.
QString FilterSettingsPage::filterDescription(const QString &filterName) const
{
    if (m_editedFilters.isEmpty())
        return tr("No user defined filters available or no filter selected.");

    const QStringList attributes = m_editedFilters.value(filterName);
    if (attributes.isEmpty()) {
        return tr("The filter \"%1\" will show every documentation file available, as no "
                  "attributes are specified.").arg(filterName);
    }
    if (attributes.size() == 1) {
        return tr("The filter \"%1\" will only show documentation files that have the attribute "
                  "%2 specified.").arg(filterName, attributes.first());
    }
    // The two-argument arg() replaces both markers in one pass, so a filter name that itself
    // contains "%2" stays as typed. Attributes a and b read "a, b".
    return tr("The filter \"%1\" will only show documentation files that have the attributes "
              "%2 specified.").arg(filterName, attributes.join(QLatin1String(", ")));
}

void FilterSettingsPage::showFilterDescription(const QString &filterName)
{
    m_ui->label->setText(filterDescription(filterName));
}

} // namespace Help::Internal
