#pragma once

#include "task.h"

#include <core/id.h>

#include <QObject>

namespace ProjectExplorer {

// The one entry through which producers register issue categories and add,
// remove and clear issues; the Issues pane listens to all of it.
class TaskHub : public QObject
{
    Q_OBJECT

public:
    TaskHub();
    ~TaskHub() override;

    static TaskHub *instance();

    static void addCategory(Core::Id categoryId, const QString &displayName, bool visible = true);
    static void addTask(Task::TaskType type, const QString &description, Core::Id category,
                        const Utils::FileName &file = Utils::FileName(), int line = -1);
    static void openTaskInEditor(unsigned int id);

    // Called by the marks when the editor moves, renames or drops them.
    static void taskMarkFileNameUpdated(unsigned int id, const QString &fileName);
    static void taskMarkLineNumberUpdated(unsigned int id, int line);
    static void taskMarkClicked(unsigned int id);

public slots:
    static void addTask(ProjectExplorer::Task task);
    static void clearTasks(Core::Id categoryId = Core::Id());
    static void removeTask(const ProjectExplorer::Task &task);

signals:
    void categoryAdded(Core::Id categoryId, const QString &displayName, bool visible);
    void taskAdded(const ProjectExplorer::Task &task);
    void taskRemoved(const ProjectExplorer::Task &task);
    void tasksCleared(Core::Id categoryId);
    void taskFileNameUpdated(unsigned int id, const QString &fileName);
    void taskLineNumberUpdated(unsigned int id, int line);
    void categoryVisibilityChanged(Core::Id categoryId, bool visible);
    void popupRequested(int);
    void showTask(unsigned int id);
    void openTask(unsigned int id);
};

} // namespace ProjectExplorer
