#pragma once

#include <core/id.h>
#include <utils/fileutils.h>

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>

namespace ProjectExplorer {

// One issue reported by a tool, a step or a kit check. Copies share the id.
class Task
{
public:
    enum TaskType { Unknown = 0, Error = 1, Warning = 2 };

    Task();
    Task(TaskType type, const QString &description, const Utils::FileName &file, int line,
         Core::Id category, const Utils::FileName &iconFile = Utils::FileName());

    bool isNull() const;
    void clear();

    unsigned int taskId = 0;
    TaskType type = Unknown;
    QString description;
    Utils::FileName file;
    int line = -1;
    int movedLine = -1;
    Core::Id category;
    QIcon icon;
};

bool operator==(const Task &t1, const Task &t2);
bool operator<(const Task &a, const Task &b);

QIcon iconForTaskType(Task::TaskType type);

} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::Task)
Q_DECLARE_METATYPE(QList<ProjectExplorer::Task>)
