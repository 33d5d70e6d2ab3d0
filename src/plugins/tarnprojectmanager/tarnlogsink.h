#pragma once

#include <projectexplorer/task.h>
#include <tarntools/tarnapi.h>

#include <QObject>
#include <QStringList>

#include <mutex>

namespace TarnProjectManager::Internal {

// Where the Tarn engine's messages reach the user: located warnings become
// build-system issues, everything else lines of the general messages. Posts
// may come from any thread; the panes are written on the sink's thread.
class TarnLogSink : public QObject, public tarn::ILogSink
{
    Q_OBJECT

public:
    explicit TarnLogSink(QObject *parent = nullptr);

    void reportTasks(const QList<tarn::Message> &messages) override;
    void log(int level, const QString &message, const QString &prefix) override;

    // "error: " and the like; nothing for info and unknown levels.
    static QString prefix(int level);

signals:
    void newTask(ProjectExplorer::Task task);

private slots:
    void sendMessages();
    void sendTasks();

private:
    QStringList m_messages;
    QList<tarn::Message> m_locatedMessages;
    // Guards both lists; a pthread mutex, which the thread sanitizer sees.
    std::mutex m_mutex;
};

} // namespace TarnProjectManager::Internal
