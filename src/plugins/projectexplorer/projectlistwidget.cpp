/*
 * Keeps a list of the open projects in step with the session manager and turns a chosen row into
 * the startup project. Session signals add, remove, move or select rows; the list's own
 * currentRowChanged goes the other way, through setProject. As changing the rows can also move the
 * current row, the slots that do so set m_ignoreIndexChange, which keeps setProject from taking
 * that for a choice by the user. The project pointer stored in the item ties a row to its project,
 * and order and duplicates are judged by display name, not by the text shown.
 */
#include "projectlistwidget.h"

#include "project.h"
#include "sessionmanager.h"

#include <utils/fileutils.h>

#include <QScopedValueRollback>

namespace ProjectExplorer {
namespace Internal {

ProjectListWidget::ProjectListWidget(QWidget *parent)
    : ListWidget(parent)
{
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::projectAdded, this, &ProjectListWidget::addProject);
    connect(session, &SessionManager::aboutToRemoveProject,
            this, &ProjectListWidget::removeProject);
    connect(session, &SessionManager::startupProjectChanged,
            this, &ProjectListWidget::changeStartupProject);
    connect(session, &SessionManager::projectDisplayNameChanged,
            this, &ProjectListWidget::projectDisplayNameChanged);
    connect(this, &QListWidget::currentRowChanged, this, &ProjectListWidget::setProject);
    // Made when first wanted, when projects may be open already.
    for (Project *project : SessionManager::projects())
        addProject(project);
}

// A row outside the list has no item and gives null.
Project *ProjectListWidget::projectAt(int row) const
{
    QListWidgetItem *it = item(row);
    return it ? it->data(Qt::UserRole).value<Project *>() : nullptr;
}

QListWidgetItem *ProjectListWidget::itemOf(Project *project) const
{
    for (int i = 0; i < count(); ++i) {
        if (projectAt(i) == project)
            return item(i);
    }
    return nullptr;
}

QString ProjectListWidget::qualifiedName(Project *project) const
{
    return tr("%1 (%2)").arg(project->displayName(), project->projectFilePath().toUserOutput());
}

// Same-named projects by address, so that their order stays put for the run.
bool ProjectListWidget::sortsBefore(Project *a, Project *b)
{
    const int result = compareDisplayNames(a->displayName(), b->displayName());
    if (result != 0)
        return result < 0;
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    return std::less<Project *>()(a, b);
}

// Finds the first row whose project sorts after the new one. With rows alpha and gamma, beta gets
// row 1, and zeta passes both and gets 2, the end of the list. This relies on the rows being
// sorted already.
int ProjectListWidget::insertionRow(Project *project) const
{
    for (int i = 0; i < count(); ++i) {
        if (sortsBefore(project, projectAt(i)))
            return i;
    }
    return count();
}

// Measures all the rows again, since the widest may have gone or become shorter. An empty list
// gives 0.
void ProjectListWidget::updatePreferredWidth()
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = qMax(width, entryWidth(item(i)->text()));
    setPreferredWidth(width);
}

void ProjectListWidget::addProject(Project *project)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    const int row = insertionRow(project);
    const QString name = project->displayName();
    bool duplicate = false;
    // Existing rows with the new project's name get their path added, and the new row follows suit
    // below: a second "app" leaves both shown with their paths.
    for (int i = 0; i < count(); ++i) {
        Project *p = projectAt(i);
        if (p->displayName() == name) {
            duplicate = true;
            item(i)->setText(qualifiedName(p));
        }
    }

    auto newItem = new QListWidgetItem;
    newItem->setData(Qt::UserRole, QVariant::fromValue(project));
    newItem->setText(duplicate ? qualifiedName(project) : name);
    insertItem(row, newItem);
    // Selecting the row emits currentRowChanged; the flag set above keeps that from setting the
    // startup project again.
    if (project == SessionManager::startupProject())
        setCurrentItem(newItem);

    const int width = entryWidth(newItem->text());
    if (width > preferredWidth())
        setPreferredWidth(width);
}

void ProjectListWidget::removeProject(Project *project)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    // Deleting an item takes it out of the list, and deleting null does nothing, so an unknown
    // project is harmless here. If the current row goes, the selection moves to a neighbour, which
    // the flag keeps from becoming the startup project.
    delete itemOf(project);

    const QString name = project->displayName();
    QListWidgetItem *sameName = nullptr;
    int sameNameCount = 0;
    for (int i = 0; i < count(); ++i) {
        if (projectAt(i)->displayName() == name) {
            sameName = item(i);
            ++sameNameCount;
        }
    }
    // Once a name is unique again its path is dropped. Of three projects named "app", removing one
    // leaves two with paths; removing another leaves one, shown as "app".
    if (sameNameCount == 1)
        sameName->setText(name);
    updatePreferredWidth();
}

void ProjectListWidget::projectDisplayNameChanged(Project *project)
{
    QScopedValueRollback<bool> ignore(m_ignoreIndexChange, true);
    const QString name = project->displayName();
    int oldRow = -1;
    bool duplicate = false;
    for (int i = 0; i < count(); ++i) {
        Project *p = projectAt(i);
        if (p == project) {
            oldRow = i;
        } else if (p->displayName() == name) {
            duplicate = true;
            item(i)->setText(qualifiedName(p));
        }
    }
    if (oldRow < 0)
        return;

    // Has to be read before takeItem, which moves the current row elsewhere.
    const bool isCurrent = currentRow() == oldRow;
    QListWidgetItem *moved = takeItem(oldRow);
    moved->setText(duplicate ? qualifiedName(project) : name);
    // The row is looked up after the item is out, so the project is not compared with itself and
    // the result fits the shortened list.
    insertItem(insertionRow(project), moved);
    if (isCurrent)
        setCurrentItem(moved);
    updatePreferredWidth();
}

void ProjectListWidget::changeStartupProject(Project *project)
{
    // The row change this causes comes back to setProject with the same project; without a project
    // the row becomes -1, which setProject ignores.
    setCurrentItem(project ? itemOf(project) : nullptr);
}

void ProjectListWidget::setProject(int index)
{
    if (m_ignoreIndexChange || index < 0)
        return;
    SessionManager::setStartupProject(projectAt(index));
}

} // namespace Internal
} // namespace ProjectExplorer
