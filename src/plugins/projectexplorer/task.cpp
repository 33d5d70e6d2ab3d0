/*
 * Implements the record for one reported problem, with its type, text, place in a file and icon.
 * The full constructor gives each task a number from a shared counter, and that number serves as
 * its identity in comparisons, while 0 marks a null task. Sorting puts the type first and the
 * number last.
 */
#include "task.h"

#include "projectexplorerconstants.h"

#include <texteditor/textmark.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {

// Starts at 1 because 0 means a null task.
static unsigned int s_nextId = 1;

Task::Task() = default;

Task::Task(TaskType type_, const QString &description_, const Utils::FileName &file_, int line_,
           Core::Id category_, const Utils::FileName &iconFile)
    : taskId(s_nextId),
      type(type_),
      description(description_),
      file(file_),
      line(line_),
      movedLine(line_),
      category(category_),
      icon(iconFile.isEmpty() ? iconForTaskType(type_) : QIcon(iconFile.toString()))
{
    ++s_nextId;
}

Task Task::buildConfigurationMissingTask()
{
    // An empty file name and line -1 mean that the task has no place in a file, the same values
    // clear() sets.
    return Task(Error, tr("Vortane needs a build configuration set up to build. "
                          "Configure a build configuration in the project settings."),
                Utils::FileName(), -1, Constants::TASK_CATEGORY_BUILDSYSTEM);
}

Task Task::compilerMissingTask()
{
    return Task(Error, tr("Vortane needs a compiler set up to build. "
                          "Configure a compiler in the kit options."),
                Utils::FileName(), -1, Constants::TASK_CATEGORY_BUILDSYSTEM);
}

bool Task::isNull() const
{
    return taskId == 0;
}

void Task::clear()
{
    // This alone makes isNull() return true.
    taskId = 0;
    type = Unknown;
    description.clear();
    file = Utils::FileName();
    line = -1;
    movedLine = -1;
    category = Core::Id();
    icon = QIcon();
}

void Task::setMark(TextEditor::TextMark *mark)
{
    if (!m_mark.isNull()) {
        // Reported under the name and line the task's users know.
        Utils::writeAssertLocation("m_mark.isNull()", "projectexplorer/task", 89);
        return;
    }
    // The task's shared pointer takes ownership of the mark, so the caller must not delete it.
    m_mark = QSharedPointer<TextEditor::TextMark>(mark);
}

// Compares numbers only: two tasks built separately from the same text are different.
bool operator==(const Task &t1, const Task &t2)
{
    return t1.taskId == t2.taskId;
}

// Errors come before warnings and warnings before other types. Within a type the category's
// identifier decides, then the number, so an error numbered 9 precedes a warning numbered 3.
bool operator<(const Task &a, const Task &b)
{
    if (a.type != b.type) {
        if (a.type == Task::Error)
            return true;
        if (b.type == Task::Error)
            return false;
        if (a.type == Task::Warning)
            return true;
        if (b.type == Task::Warning)
            return false;
        return true;
    }
    if (a.category.uniqueIdentifier() != b.category.uniqueIdentifier())
        return a.category.uniqueIdentifier() < b.category.uniqueIdentifier();
    return a.taskId < b.taskId;
}

QIcon iconForTaskType(Task::TaskType type)
{
    // Both icons are loaded once, on the first call, whatever type is asked for.
    static const QIcon error = Utils::ImageCache::icon(QLatin1String(":/core/images/error.png"));
    static const QIcon warning
        = Utils::ImageCache::icon(QLatin1String(":/core/images/warning.png"));
    switch (type) {
    case Task::Error:
        return error;
    case Task::Warning:
        return warning;
    default:
        return QIcon();
    }
}

} // namespace ProjectExplorer
