#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QListWidgetItem;
QT_END_NAMESPACE

namespace Help::Internal {

// Help > Filters: edits the user-defined help filters, each a name with the
// attributes a help file must declare to be shown under it. Edits stay on
// the page until apply(), which announces a change with filtersChanged().
class FilterSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    using FilterMap = QMap<QString, QStringList>;

    explicit FilterSettingsPage(QObject *parent = nullptr);
    ~FilterSettingsPage() override;

    // Shows the collection's filters afresh; edits of a cancelled opening are gone.
    QWidget *widget() override;
    void apply() override;
    void finish() override;

signals:
    void filtersChanged();

private slots:
    void updateAttributes(QListWidgetItem *item);
    void updateFilterMap();
    void updateFilterPage();
    void addFilter();
    void removeFilter();

private:
    struct Form;

    QString filterDescription(const QString &filterName) const;
    void showFilterDescription(const QString &filterName);
    bool filtersDiffer() const;

    std::unique_ptr<Form> m_ui;
    QPointer<QWidget> m_widget;
    FilterMap m_editedFilters;
    FilterMap m_storedFilters;
    QStringList m_deletedFilterNames;
};

} // namespace Help::Internal
