/*
 * An options page that edits locator filters through a tree model behind a sort-and-filter proxy,
 * collecting the changes in lists of its own until they are applied or dropped.
 */
#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QHash>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QModelIndex;
QT_END_NAMESPACE

namespace Utils {
class CategorySortFilterModel;
class TreeItem;
class TreeModel;
} // namespace Utils

namespace Core {

class ILocatorFilter;

namespace Internal {

class Locator;

// Edits the locator's filters on copies of its lists; finish() without an
// apply puts every changed filter back as it was.
class LocatorSettingsPage : public IOptionsPage
{
    Q_OBJECT

public:
    explicit LocatorSettingsPage(Locator *plugin);
    ~LocatorSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private slots:
    void updateButtonStates();
    void configureFilter(const QModelIndex &proxyIndex);
    void addCustomFilter();
    void removeCustomFilter();

private:
    struct Form;

    void initializeModel();
    void saveFilterStates();
    void restoreFilterStates();
    void setFilter(const QString &text);

    // Form is only declared here, and unique_ptr needs the complete type to delete it. The
    // destructor must therefore be defined where Form is complete, not defaulted in this header.
    std::unique_ptr<Form> m_ui;
    Locator *m_plugin = nullptr;
    // Turns null by itself when the widget is deleted by someone else, so it can be tested before
    // use.
    QPointer<QWidget> m_widget;
    Utils::TreeModel *m_model = nullptr;
    Utils::CategorySortFilterModel *m_proxyModel = nullptr;
    Utils::TreeItem *m_customFilterRoot = nullptr;
    QList<ILocatorFilter *> m_filters;
    QList<ILocatorFilter *> m_addedFilters;
    QList<ILocatorFilter *> m_removedFilters;
    QList<ILocatorFilter *> m_customFilters;
    QList<ILocatorFilter *> m_refreshFilters;
    QHash<ILocatorFilter *, QByteArray> m_filterStates;
};

} // namespace Internal
} // namespace Core
