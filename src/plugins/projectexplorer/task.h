#pragma once

#include <core/id.h>
#include <utils/fileutils.h>

#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QTextLayout>
#include <QVector>

namespace TextEditor { class TextMark; }

namespace ProjectExplorer {

// One issue reported by a tool, a step or a kit check. Copies are the same
// task: they keep its id and share its one text mark.
class Task
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Task)

public:
    enum TaskType { Unknown = 0, Error = 1, Warning = 2 };

    Task();
    Task(TaskType type, const QString &description, const Utils::FileName &file, int line,
         Core::Id category, const Utils::FileName &iconFile = Utils::FileName());

    static Task buildConfigurationMissingTask();
    static Task compilerMissingTask();

    bool isNull() const;
    // Keeps the formats and the mark: parsers reuse the task they assemble.
    void clear();
    // Takes ownership; a task holds one mark only.
    void setMark(TextEditor::TextMark *mark);

    unsigned int taskId = 0;
    TaskType type = Unknown;
    QString description;
    Utils::FileName file;
    int line = -1;
    int movedLine = -1;
    Core::Id category;
    QIcon icon;
    QVector<QTextLayout::FormatRange> formats;

private:
    QSharedPointer<TextEditor::TextMark> m_mark;
};

bool operator==(const Task &t1, const Task &t2);
bool operator<(const Task &a, const Task &b);

QIcon iconForTaskType(Task::TaskType type);

} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::Task)
Q_DECLARE_METATYPE(QList<ProjectExplorer::Task>)
