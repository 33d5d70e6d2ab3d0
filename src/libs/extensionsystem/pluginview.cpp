/*
 * Shows the plugins in a two-level tree, with collections at level 1 and their plugins at level 2,
 * and lets the user choose which ones load. PluginManager supplies the collections,
 * updatePlugins() turns them into items, and a sort and filter model stands between those items
 * and the tree view. A changed check box reaches the setData() of an item, which hands the specs
 * to PluginView::setPluginsEnabled(). That method works out which further plugins are affected,
 * asks the user about them, and then changes the specs and refreshes the rows. The items only
 * point to specs and to the view.
 */
#include "pluginview.h"

#include "plugincollection.h"
#include "pluginmanager.h"
#include "pluginspec.h"

#include <utils/categorysortfiltermodel.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>
#include <utils/treemodel.h>

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>

#include <algorithm>

namespace ExtensionSystem {

namespace {

// The values index the header labels set in the PluginView constructor, so both must keep the same
// order.
enum Columns { NameColumn, LoadedColumn, VersionColumn, VendorColumn };

// The items answer this role with the display text, or with the check state in the load column,
// which lets that column be sorted although it has no text.
const int SortRole = Qt::UserRole + 1;

// Each of the three icons is built on the first call and then shared by all rows, so no QIcon is
// created during static initialization.
const QIcon &okIcon()
{
    static const QIcon icon(QLatin1String(":/extensionsystem/images/ok.png"));
    return icon;
}

const QIcon &errorIcon()
{
    static const QIcon icon(QLatin1String(":/extensionsystem/images/error.png"));
    return icon;
}

const QIcon &notLoadedIcon()
{
    static const QIcon icon(QLatin1String(":/extensionsystem/images/notloaded.png"));
    return icon;
}

bool isDisplayOrSort(int role)
{
    return role == Qt::DisplayRole || role == SortRole;
}

bool isCheckOrSort(int role)
{
    return role == Qt::CheckStateRole || role == SortRole;
}

} // namespace

namespace Internal {

// A row for one plugin. Its texts use PluginView::tr() so that they belong to the translation
// context of the view.
class PluginItem : public Utils::TreeItem
{
public:
    PluginItem(PluginSpec *spec, PluginView *view)
        : m_spec(spec)
        , m_view(view)
    {
    }

    QVariant data(int column, int role) const override
    {
        switch (column) {
        case NameColumn:
            if (isDisplayOrSort(role))
                return m_spec->name();
            if (role == Qt::ToolTipRole)
                return toolTip();
            if (role == Qt::DecorationRole) {
                // An error takes precedence over the state, so a plugin that has one never gets
                // the ok icon.
                if (m_spec->hasError())
                    return errorIcon();
                return m_spec->state() == PluginSpec::Running ? okIcon() : notLoadedIcon();
            }
            break;
        case LoadedColumn:
            // Platform and necessity override the stored setting here: an unavailable plugin shows
            // as unchecked and a required one as checked, whatever isEnabledBySettings() returns.
            if (!m_spec->isAvailableForHostPlatform()) {
                if (role == Qt::ToolTipRole)
                    return PluginView::tr("Plugin is not available on this platform.");
                if (isCheckOrSort(role))
                    return Qt::Unchecked;
            } else if (m_spec->isRequired()) {
                if (role == Qt::ToolTipRole)
                    return PluginView::tr("Plugin is required.");
                if (isCheckOrSort(role))
                    return Qt::Checked;
            } else {
                if (role == Qt::ToolTipRole)
                    return PluginView::tr("Load on startup");
                if (isCheckOrSort(role))
                    return m_spec->isEnabledBySettings() ? Qt::Checked : Qt::Unchecked;
            }
            break;
        case VersionColumn:
            if (isDisplayOrSort(role))
                return QString::fromLatin1("%1 (%2)").arg(m_spec->version(), m_spec->compatVersion());
            break;
        case VendorColumn:
            if (isDisplayOrSort(role))
                return m_spec->vendor();
            break;
        }
        return QVariant();
    }

    bool setData(int column, const QVariant &data, int role) override
    {
        if (column != LoadedColumn || role != Qt::CheckStateRole)
            return false;
        // The result is false when the user cancels the confirmation, and no spec has been changed
        // then.
        return m_view->setPluginsEnabled({m_spec}, data.toInt() != Qt::Unchecked);
    }

    Qt::ItemFlags flags(int column) const override
    {
        Qt::ItemFlags result = Qt::ItemIsSelectable;
        // A plugin that is unavailable or required can be selected but is not enabled, so its
        // check box cannot be toggled by hand.
        if (m_spec->isAvailableForHostPlatform() && !m_spec->isRequired()) {
            result |= Qt::ItemIsEnabled;
            if (column == LoadedColumn)
                result |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        }
        return result;
    }

    PluginSpec *spec() const { return m_spec; }

private:
    // At most one reason follows the path, and the first match wins. A plugin that is both
    // unavailable and disabled on the command line is only reported as unavailable.
    QString toolTip() const
    {
        const QString path = PluginView::tr("Path: %1")
                                 .arg(QDir::toNativeSeparators(m_spec->filePath()));
        if (!m_spec->isAvailableForHostPlatform())
            return path + QLatin1Char('\n') + PluginView::tr("Plugin is not available on this platform.");
        if (m_spec->isEnabledIndirectly())
            return path + QLatin1Char('\n') + PluginView::tr("Plugin is enabled as dependency of an enabled plugin.");
        if (m_spec->isForceEnabled())
            return path + QLatin1Char('\n') + PluginView::tr("Plugin is enabled by command line argument.");
        if (m_spec->isForceDisabled())
            return path + QLatin1Char('\n') + PluginView::tr("Plugin is disabled by command line argument.");
        return path;
    }

    PluginSpec *m_spec; // not owned
    PluginView *m_view;
};

// A row for one collection. It creates a child for each plugin and keeps the same list itself,
// from which it derives its icon and check state.
class CollectionItem : public Utils::TreeItem
{
public:
    CollectionItem(const QString &name, const QVector<PluginSpec *> &plugins, PluginView *view)
        : m_name(name)
        , m_plugins(plugins)
        , m_view(view)
    {
        for (PluginSpec *spec : plugins)
            appendChild(new PluginItem(spec, view));
    }

    QVariant data(int column, int role) const override
    {
        if (column == NameColumn) {
            if (isDisplayOrSort(role))
                return m_name;
            if (role == Qt::DecorationRole)
                return icon();
        }
        if (column == LoadedColumn) {
            if (role == Qt::ToolTipRole)
                return PluginView::tr("Load on Startup");
            if (isCheckOrSort(role))
                return checkState();
        }
        return QVariant();
    }

    bool setData(int column, const QVariant &data, int role) override
    {
        if (column != LoadedColumn || role != Qt::CheckStateRole)
            return false;
        const QSet<PluginSpec *> plugins(m_plugins.cbegin(), m_plugins.cend());
        if (!m_view->setPluginsEnabled(plugins, data.toInt() != Qt::Unchecked))
            return false;
        // Refreshes this row even if setPluginsEnabled() changed nothing, as when a collection of
        // only required plugins is unchecked: it then returns true without touching a row.
        update();
        return true;
    }

    Qt::ItemFlags flags(int column) const override
    {
        Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (column == LoadedColumn)
            result |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        return result;
    }

    QString name() const { return m_name; }

private:
    QIcon icon() const
    {
        // The first plugin in list order that has an error or is disabled in the settings decides
        // the icon.
        for (const PluginSpec *spec : m_plugins) {
            if (spec->hasError())
                return errorIcon();
            if (!spec->isEnabledBySettings())
                return notLoadedIcon();
        }
        return okIcon();
    }

    // With three plugins, three enabled give Checked, none gives Unchecked, and one or two give
    // PartiallyChecked. An empty list would count as Checked, but updatePlugins() creates no
    // collection without plugins.
    Qt::CheckState checkState() const
    {
        const auto enabled = std::count_if(m_plugins.cbegin(), m_plugins.cend(),
                                           [](const PluginSpec *spec) {
                                               return spec->isEnabledBySettings();
                                           });
        if (enabled == m_plugins.size())
            return Qt::Checked;
        return enabled == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
    }

    QString m_name;
    QVector<PluginSpec *> m_plugins;
    PluginView *m_view;
};

} // namespace Internal

using namespace Internal;

PluginView::PluginView(QWidget *parent)
    : QWidget(parent)
    , m_categoryView(new Utils::TreeView(this))
    , m_model(new Utils::TreeModel(this))
    , m_sortModel(new Utils::CategorySortFilterModel(this))
{
    // Makes the pointer type known by name, which queued signal connections need to carry it as an
    // argument.
    qRegisterMetaType<ExtensionSystem::PluginSpec *>("ExtensionSystem::PluginSpec*");

    m_model->setHeader({tr("Name"), tr("Load"), tr("Version"), tr("Vendor")});

    m_sortModel->setSourceModel(m_model);
    m_sortModel->setSortRole(SortRole);
    m_sortModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A key column of -1 makes the filter match against every column, not just the name.
    m_sortModel->setFilterKeyColumn(-1);

    m_categoryView->setAlternatingRowColors(true);
    m_categoryView->setIndentation(20);
    m_categoryView->setSortingEnabled(true);
    m_categoryView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categoryView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_categoryView->setProperty("ActivationMode", false); // activate on double click
    m_categoryView->setModel(m_sortModel);
    m_categoryView->sortByColumn(NameColumn, Qt::AscendingOrder);

    QHeaderView *header = m_categoryView->header();
    header->setDefaultSectionSize(120);
    header->setMinimumSectionSize(35);
    m_categoryView->setColumnWidth(LoadedColumn, 40);
    header->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(VersionColumn, QHeaderView::ResizeToContents);

    auto gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    gridLayout->addWidget(m_categoryView, 1, 1, 1, 1);

    connect(PluginManager::instance(), &PluginManager::pluginsChanged,
            this, &PluginView::updatePlugins);
    connect(m_categoryView, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        emit pluginActivated(pluginForIndex(index));
    });
    // This has to come after setModel(), which gives the view a new selection model; a connection
    // made earlier would not see the changes. The signal carries null when the current row is a
    // collection.
    connect(m_categoryView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, [this](const QModelIndex &current) {
                emit currentPluginChanged(pluginForIndex(current));
            });

    updatePlugins();
}

PluginView::~PluginView() = default;

PluginSpec *PluginView::currentPlugin() const
{
    return pluginForIndex(m_categoryView->currentIndex());
}

void PluginView::setFilter(const QString &filter)
{
    m_sortModel->setFilterFixedString(filter);
    // Rows that reappear when the filter changes would otherwise come back collapsed.
    m_categoryView->expandAll();
}

// Takes an index of the sort model, as the view hands them out, and maps it to the source model
// first. Returns null for an invalid index and for a collection row. The cast relies on level 2
// holding nothing but PluginItems.
PluginSpec *PluginView::pluginForIndex(const QModelIndex &index) const
{
    const QModelIndex sourceIndex = m_sortModel->mapToSource(index);
    Utils::TreeItem *item = m_model->itemForIndex(sourceIndex);
    if (!sourceIndex.isValid() || item->level() != 2)
        return nullptr;
    return static_cast<PluginItem *>(item)->spec();
}

void PluginView::updatePlugins()
{
    m_model->clear();

    // Plugins without a category are shown under "Utilities". Collections
    // only exist for categories that have plugins, the uncategorised one
    // excepted; an empty named collection is never shown.
    const PluginCollection *defaultCollection = nullptr;
    QVector<CollectionItem *> collections;
    const QHash<QString, PluginCollection *> pluginCollections = PluginManager::pluginCollections();
    for (const PluginCollection *collection : pluginCollections) {
        if (collection->name().isEmpty()) {
            defaultCollection = collection;
            continue;
        }
        if (collection->plugins().isEmpty())
            continue;
        collections.append(new CollectionItem(collection->name(), collection->plugins(), this));
    }
    if (defaultCollection && !defaultCollection->plugins().isEmpty()) {
        collections.append(new CollectionItem(tr("Utilities"), defaultCollection->plugins(), this));
    }

    // QHash iterates in no defined order, so sorting gives the source model the same order on each
    // rebuild. "Utilities" takes its place by its translated name like the others.
    std::sort(collections.begin(), collections.end(),
              [](const CollectionItem *first, const CollectionItem *second) {
                  return first->name() < second->name();
              });
    for (CollectionItem *collection : qAsConst(collections))
        m_model->rootItem()->appendChild(collection);

    m_categoryView->expandAll();
}

// A QSet has no defined order either; sorting keeps the list in the message stable and easy to
// scan.
static QString sortedNames(const QSet<PluginSpec *> &plugins)
{
    QStringList names;
    for (const PluginSpec *spec : plugins)
        names.append(spec->name());
    names.sort();
    return names.join(QLatin1Char('\n'));
}

// Enables or disables the given plugins together with those that have to follow. Nothing is
// changed before the user has agreed, so a false result means that all settings are as they were.
// If only required plugins are to be disabled, nothing is left to do and the result is true.
bool PluginView::setPluginsEnabled(const QSet<PluginSpec *> &plugins, bool enable)
{
    // Required plugins stay enabled whatever is unchecked, or the next start
    // would fail without them.
    const auto leftAlone = [enable](const PluginSpec *spec) {
        return !enable && spec->isRequired();
    };
    QSet<PluginSpec *> given;
    for (PluginSpec *spec : plugins) {
        if (!leftAlone(spec))
            given.insert(spec);
    }

    QSet<PluginSpec *> additional;
    for (PluginSpec *spec : qAsConst(given)) {
        const QSet<PluginSpec *> related = enable ? PluginManager::pluginsRequiredBy(spec)
                                                  : PluginManager::pluginsRequiring(spec);
        for (PluginSpec *other : related) {
            // Only plugins whose setting would really change are collected. If enabling one plugin
            // involves two others and one of these is already enabled, the message names just the
            // other.
            if (other->isEnabledBySettings() != enable && !leftAlone(other))
                additional.insert(other);
        }
    }
    // When a whole collection is toggled, its plugins often depend on each other. Those the user
    // chose directly must not be listed again as a side effect.
    additional.subtract(given);

    if (!additional.isEmpty()) {
        const QString title = enable ? tr("Enabling Plugins") : tr("Disabling Plugins");
        const QString text = enable
            ? tr("Enabling\n%1\nwill also enable the following plugins:\n\n%2")
            : tr("Disabling\n%1\nwill also disable the following plugins:\n\n%2");
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, title, text.arg(sortedNames(given), sortedNames(additional)),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        if (answer != QMessageBox::Ok)
            return false;
    }

    // Given plugins that already have the wanted setting are included too, so
    // pluginSettingsChanged() is also emitted for them.
    const QSet<PluginSpec *> affected = given + additional;
    for (PluginSpec *spec : affected) {
        // Searches the source model, so a plugin whose row is hidden by the filter is found as
        // well.
        PluginItem *item = m_model->findItemAtLevel<PluginItem *>(2, [spec](PluginItem *item) {
            return item->spec() == spec;
        });
        ORB_ASSERT(item, continue);
        spec->setEnabledBySettings(enable);
        item->updateColumn(LoadedColumn);
        item->parent()->update(); // its check state and its icon
        emit pluginSettingsChanged(spec);
    }
    return true;
}

} // namespace ExtensionSystem
