/*
 * Shows configurations as list items that carry their pointer in Qt::UserRole; the list itself is
 * the only record of what is shown. Row changes of any cause arrive in rowChanged(), so the
 * methods that fill, move or select entries raise m_ignoreIndexChange first, and what gets past it
 * goes out as changeActiveProjectConfiguration(). Each listed configuration is also connected to
 * displayNameChanged(), which moves a renamed entry to its new place.
 */
#include "genericlistwidget.h"

#include "projectconfiguration.h"

#include <QScopedValueRollback>

namespace ProjectExplorer {
namespace Internal {

GenericListWidget::GenericListWidget(QWidget *parent)
    : ListWidget(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, &GenericListWidget::rowChanged);
}

ProjectConfiguration *GenericListWidget::configurationAt(int row) const
{
    QListWidgetItem *it = item(row);
    return it ? it->data(Qt::UserRole).value<ProjectConfiguration *>() : nullptr;
}

QListWidgetItem *GenericListWidget::itemOf(ProjectConfiguration *pc) const
{
    for (int i = 0; i < count(); ++i) {
        if (configurationAt(i) == pc)
            return item(i);
    }
    return nullptr;
}

// After the entries of equal name, so that a new one goes last among them.
int GenericListWidget::insertionRow(const QString &name) const
{
    // With Debug, Debug and Release listed, a new Debug compares equal twice and goes before
    // Release, at row 2.
    for (int i = 0; i < count(); ++i) {
        if (compareDisplayNames(name, configurationAt(i)->displayName()) < 0)
            return i;
    }
    return count();
}

void GenericListWidget::updatePreferredWidth()
{
    // Measured from zero, so that the column can also shrink after a removal or a rename.
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = qMax(width, entryWidth(configurationAt(i)->displayName()));
    setPreferredWidth(width);
}

// The flag is restored rather than cleared on every exit, so that a refill
// stays silent until it has selected the active entry.
void GenericListWidget::setConfigurations(const QList<ProjectConfiguration *> &list,
                                          ProjectConfiguration *active)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    // The pointers are held by the items alone, so the connections have to be cut before clear().
    for (int i = 0; i < count(); ++i)
        disconnect(configurationAt(i), &ProjectConfiguration::displayNameChanged,
                   this, &GenericListWidget::displayNameChanged);
    clear();

    int width = 0;
    for (ProjectConfiguration *pc : list) {
        addConfiguration(pc);
        width = qMax(width, entryWidth(pc->displayName()));
    }
    // addConfiguration() only ever widens; this sets the exact width, dropping that of longer
    // names from the former list.
    setPreferredWidth(width);
    setActiveConfiguration(active);
}

void GenericListWidget::addConfiguration(ProjectConfiguration *pc)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    auto newItem = new QListWidgetItem;
    newItem->setText(pc->displayName());
    newItem->setData(Qt::UserRole, QVariant::fromValue(pc));
    insertItem(insertionRow(pc->displayName()), newItem);
    connect(pc, &ProjectConfiguration::displayNameChanged,
            this, &GenericListWidget::displayNameChanged);

    const int width = entryWidth(pc->displayName());
    if (width > preferredWidth())
        setPreferredWidth(width);
}

void GenericListWidget::removeConfiguration(ProjectConfiguration *pc)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    disconnect(pc, &ProjectConfiguration::displayNameChanged,
               this, &GenericListWidget::displayNameChanged);
    // Deleting an item takes it out of its QListWidget; for an unlisted configuration this deletes
    // null, which does nothing.
    delete itemOf(pc);
    updatePreferredWidth();
}

// Mirrors the model: the active entry changed elsewhere is no choice of the user.
void GenericListWidget::setActiveConfiguration(ProjectConfiguration *pc)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    setCurrentItem(pc ? itemOf(pc) : nullptr);
}

void GenericListWidget::rowChanged(int index)
{
    if (m_ignoreIndexChange || index < 0)
        return;
    emit changeActiveProjectConfiguration(configurationAt(index));
}

void GenericListWidget::displayNameChanged()
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    auto pc = qobject_cast<ProjectConfiguration *>(sender());
    QListWidgetItem *renamed = pc ? itemOf(pc) : nullptr;
    if (!renamed)
        return;
    // Kept as a configuration, since rows shift while the renamed entry moves.
    ProjectConfiguration *current = currentItem() ? configurationAt(currentRow()) : nullptr;

    // Out before the search: with A, B, C and A renamed to BB, the entry left in would count
    // itself and give row 2, where the rest of the list needs 1.
    takeItem(row(renamed));
    renamed->setText(pc->displayName());
    insertItem(insertionRow(pc->displayName()), renamed);
    if (current)
        setCurrentItem(itemOf(current));
    updatePreferredWidth();
}

} // namespace Internal
} // namespace ProjectExplorer
