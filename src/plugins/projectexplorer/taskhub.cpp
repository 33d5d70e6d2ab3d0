/*
 * Checks what producers hand in and turns it into signals of the single hub object; the tasks
 * themselves are not kept here, just the ids of registered categories. A category has to be
 * registered before tasks that name it are accepted. A task with a usable file line gets a text
 * mark, which sends editor changes and clicks back through the hub's static functions. Those
 * functions emit on the instance pointer, so a hub object has to exist while they are called.
 */
#include "taskhub.h"

#include <texteditor/textmark.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

namespace ProjectExplorer {

static TaskHub *m_instance = nullptr;
static QList<Core::Id> m_registeredCategories;

// Misuse is reported under the name and lines the hub's users know.
static void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "projectexplorer/taskhub", line);
}

// The names must match those given colours in the TaskHub constructor. A type other than error or
// warning gets the invalid id, for which no colour is set here.
static Core::Id categoryForType(Task::TaskType type)
{
    switch (type) {
    case Task::Error:
        return "Task.Mark.Error";
    case Task::Warning:
        return "Task.Mark.Warning";
    default:
        return Core::Id();
    }
}

// The mark of a task on its file line; reports through the hub where the
// editor moves it.
class TaskMark : public TextEditor::TextMark
{
public:
    TaskMark(unsigned int id, const QString &fileName, int lineNumber, Task::TaskType type)
        : TextMark(fileName, lineNumber, categoryForType(type)),
          m_id(id)
    {}

    void updateFileName(const QString &fileName) override
    {
        TaskHub::taskMarkFileNameUpdated(m_id, fileName);
        TextMark::updateFileName(fileName);
    }

    void updateLineNumber(int lineNumber) override
    {
        TaskHub::taskMarkLineNumberUpdated(m_id, lineNumber);
        TextMark::updateLineNumber(lineNumber);
    }

    // The block went, the mark stays with its task.
    void removedFromEditor() override { TaskHub::taskMarkLineNumberUpdated(m_id, -1); }

    bool isClickable() const override { return true; }
    void clicked() override { TaskHub::taskMarkClicked(m_id); }

private:
    // The mark knows its task by number. The task owns the mark, so a Task held here would keep
    // the mark alive through itself.
    const unsigned int m_id;
};

TaskHub::TaskHub()
{
    m_instance = this;
    // Registration lets tasks travel through queued connections, where Qt looks argument types up
    // by name.
    qRegisterMetaType<ProjectExplorer::Task>("ProjectExplorer::Task");
    qRegisterMetaType<QList<ProjectExplorer::Task>>("QList<ProjectExplorer::Task>");
    TextEditor::TextMark::setCategoryColor("Task.Mark.Error",
                                           Utils::Theme::ProjectExplorer_TaskError_TextMarkColor);
    TextEditor::TextMark::setCategoryColor("Task.Mark.Warning",
                                           Utils::Theme::ProjectExplorer_TaskWarn_TextMarkColor);
}

TaskHub::~TaskHub()
{
    // The categories belong to this hub: a later one (a second start in the
    // same process) registers them afresh.
    m_registeredCategories.clear();
    m_instance = nullptr;
}

TaskHub *TaskHub::instance()
{
    return m_instance;
}

void TaskHub::addCategory(Core::Id categoryId, const QString &displayName, bool visible)
{
    // An empty name is reported but the category is still registered; a duplicate id is turned
    // away, so listeners hear of a category once.
    if (displayName.isEmpty())
        reportMisuse("!displayName.isEmpty()", 116);
    if (m_registeredCategories.contains(categoryId)) {
        reportMisuse("!m_registeredCategories.contains(categoryId)", 117);
        return;
    }
    m_registeredCategories.append(categoryId);
    emit m_instance->categoryAdded(categoryId, displayName, visible);
}

void TaskHub::addTask(Task::TaskType type, const QString &description, Core::Id category,
                      const Utils::FileName &file, int line)
{
    addTask(Task(type, description, file, line, category));
}

void TaskHub::addTask(Task task)
{
    if (!m_registeredCategories.contains(task.category)) {
        reportMisuse("m_registeredCategories.contains(task.category)", 134);
        return;
    }
    if (task.description.isEmpty()) {
        reportMisuse("!task.description.isEmpty()", 135);
        return;
    }

    if (task.file.isEmpty() || task.line < 1)
        task.line = -1;
    // Later editor moves change movedLine while line keeps the reported number, so the two start
    // equal.
    task.movedLine = task.line;

    if (task.line != -1) {
        auto mark = new TaskMark(task.taskId, task.file.toString(), task.line, task.type);
        mark->setIcon(task.icon);
        mark->setPriority(0);
        // Also relayouts an open document for the icon and priority.
        mark->setVisible(!task.icon.isNull());
        task.setMark(mark);
    }
    // Emitted last, so that the copies listeners store already share the mark.
    emit m_instance->taskAdded(task);
}

void TaskHub::clearTasks(Core::Id categoryId)
{
    // An invalid id passes the check and stands for all categories.
    if (categoryId.isValid() && !m_registeredCategories.contains(categoryId)) {
        reportMisuse("!categoryId.isValid() || m_registeredCategories.contains(categoryId)", 156);
        return;
    }
    emit m_instance->tasksCleared(categoryId);
}

void TaskHub::removeTask(const Task &task)
{
    emit m_instance->taskRemoved(task);
}

void TaskHub::openTaskInEditor(unsigned int id)
{
    emit m_instance->openTask(id);
}

void TaskHub::taskMarkFileNameUpdated(unsigned int id, const QString &fileName)
{
    emit m_instance->taskFileNameUpdated(id, fileName);
}

void TaskHub::taskMarkLineNumberUpdated(unsigned int id, int line)
{
    emit m_instance->taskLineNumberUpdated(id, line);
}

void TaskHub::taskMarkClicked(unsigned int id)
{
    emit m_instance->showTask(id);
}

} // namespace ProjectExplorer
