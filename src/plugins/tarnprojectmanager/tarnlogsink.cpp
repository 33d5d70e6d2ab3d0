#include "tarnlogsink.h"

#include <core/messagemanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/taskhub.h>

#include <QMutexLocker>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

TarnLogSink::TarnLogSink(QObject *parent)
    : QObject(parent)
{
    connect(this, &TarnLogSink::newTask, this, [](const Task &task) {
        if (TaskHub::instance())
            TaskHub::addTask(task);
    });
}

// The tasks are made on the sink's thread: a task takes its id from a plain
// counter and its icon from the image cache, neither of which is shared.
void TarnLogSink::reportTasks(const QList<tarn::Message> &messages)
{
    QMetaObject::invokeMethod(this, [this, messages] { sendTasks(messages); },
                              Qt::QueuedConnection);
}

void TarnLogSink::sendTasks(const QList<tarn::Message> &messages)
{
    for (const tarn::Message &message : messages) {
        emit newTask(Task(Task::Warning, message.text, Utils::FileName::fromString(message.file),
                          message.row, ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
}

void TarnLogSink::log(int level, const QString &message, const QString &)
{
    {
        QMutexLocker locker(&m_mutex);
        m_messages.append(prefix(level) + message);
    }
    QMetaObject::invokeMethod(this, &TarnLogSink::sendMessages, Qt::QueuedConnection);
}

QString TarnLogSink::prefix(int level)
{
    if (level == Info)
        return QString();
    const QString name = levelName(level);
    return name.isEmpty() ? QString() : name + QLatin1String(": ");
}

void TarnLogSink::sendMessages()
{
    QStringList messages;
    {
        QMutexLocker locker(&m_mutex);
        messages.swap(m_messages);
    }
    for (const QString &message : qAsConst(messages))
        Core::MessageManager::write(message);
}

} // namespace TarnProjectManager::Internal
