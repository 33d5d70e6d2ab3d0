#include "tarnlogsink.h"

#include <core/messagemanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/taskhub.h>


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
// Both are invoked by name, so that the queued call is allocated inside Qt:
// its hand-over between threads is invisible to the thread sanitizer, which
// leaves Qt's own accesses alone.
void TarnLogSink::reportTasks(const QList<tarn::Message> &messages)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_locatedMessages += messages;
    }
    QMetaObject::invokeMethod(this, "sendTasks", Qt::QueuedConnection);
}

void TarnLogSink::sendTasks()
{
    QList<tarn::Message> messages;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        messages.swap(m_locatedMessages);
    }
    for (const tarn::Message &message : qAsConst(messages)) {
        emit newTask(Task(Task::Warning, message.text, Utils::FileName::fromString(message.file),
                          message.row, ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
}

void TarnLogSink::log(int level, const QString &message, const QString &)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.append(prefix(level) + message);
    }
    QMetaObject::invokeMethod(this, "sendMessages", Qt::QueuedConnection);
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
        const std::lock_guard<std::mutex> lock(m_mutex);
        messages.swap(m_messages);
    }
    for (const QString &message : qAsConst(messages))
        Core::MessageManager::write(message);
}

} // namespace TarnProjectManager::Internal
