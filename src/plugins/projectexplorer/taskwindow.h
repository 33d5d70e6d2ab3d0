/*
 * Declares an output pane that takes in task and category changes through private slots and gives
 * results back through const count queries and two signals. The pane's state sits behind a single
 * private pointer, so this header needs only forward declarations of the task and private types.
 */
#pragma once

#include <core/id.h>
#include <core/ioutputpane.h>

#include <QModelIndex>

#include <memory>

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer {

// A forward declaration is enough here because tasks are only passed by reference.
class Task;

namespace Internal {

class TaskWindowPrivate;

// The "Issues" output pane: every task the hub announced, filtered by type
// and category, with the task handlers' actions on the selected one.
class TaskWindow : public Core::IOutputPane
{
    Q_OBJECT

public:
    TaskWindow();
    // Must be defined where TaskWindowPrivate is complete, since destroying the unique_ptr deletes
    // that object.
    ~TaskWindow() override;

    // Leaving out the argument passes a default constructed Id rather than a particular category.
    int taskCount(Core::Id category = Core::Id()) const;
    int warningTaskCount(Core::Id category = Core::Id()) const;
    int errorTaskCount(Core::Id category = Core::Id()) const;

    QWidget *outputWidget(QWidget *parent) override;
    QList<QWidget *> toolBarWidgets() const override;
    QString displayName() const override;
    int priorityInStatusBar() const override;
    void clearContents() override;
    void visibilityChanged(bool visible) override;

    void setFocus() override;
    bool hasFocus() const override;
    bool canFocus() const override;
    bool canNavigate() const override;
    bool canNext() const override;
    bool canPrevious() const override;
    void goToNext() override;
    void goToPrev() override;

signals:
    void tasksChanged();
    void tasksCleared();

private slots:
    void addCategory(Core::Id categoryId, const QString &displayName, bool visible);
    // The parameter type is fully qualified because string-based Qt connections compare signatures
    // as text, without resolving namespaces.
    void addTask(const ProjectExplorer::Task &task);
    void removeTask(const ProjectExplorer::Task &task);
    // From here to openTask, a task is named by its numeric id instead of being passed as an
    // object.
    void updatedTaskFileName(unsigned int id, const QString &fileName);
    void updatedTaskLineNumber(unsigned int id, int line);
    void showTask(unsigned int id);
    void openTask(unsigned int id);
    void clearTasks(Core::Id categoryId);
    void setCategoryVisibility(Core::Id categoryId, bool visible);
    void currentChanged(const QModelIndex &index);
    void saveSettings();
    void loadSettings();
    void triggerDefaultHandler(const QModelIndex &index);
    void actionTriggered();
    void setShowWarnings(bool show);
    void updateCategoriesMenu();

private:
    void goToTask(int step);

    // Being const, the pointer keeps the same private object for the pane's whole lifetime.
    const std::unique_ptr<TaskWindowPrivate> d;
};

} // namespace Internal
} // namespace ProjectExplorer
