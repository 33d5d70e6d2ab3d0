#pragma once

#include <core/id.h>

#include <QFuture>
#include <QObject>

namespace Core {

class FutureProgress;

namespace Internal { class ProgressManagerPrivate; }

// The registry of long-running background tasks: one task widget per future,
// a summary bar in the status bar and cancellation by task type.
class ProgressManager : public QObject
{
    Q_OBJECT

public:
    enum ProgressFlag {
        KeepWhenFinished = 0x1,
        ShowOnTaskBar = 0x2
    };
    Q_DECLARE_FLAGS(ProgressFlags, ProgressFlag)

    static ProgressManager *instance();

    // The manager owns the returned widget and deletes it when the task goes.
    static FutureProgress *addTask(const QFuture<void> &future, const QString &title, Id type,
                                   ProgressFlags flags = {});
    static void setApplicationLabel(const QString &text);

public slots:
    static void cancelTasks(Core::Id type);

signals:
    void taskStarted(Core::Id type);
    void allTasksFinished(Core::Id type);

private:
    ProgressManager();
    ~ProgressManager() override;

    friend class Internal::ProgressManagerPrivate;
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::ProgressManager::ProgressFlags)
