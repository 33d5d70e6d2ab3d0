/*
 * Declares the working half of the progress manager, which keeps the task widgets, the watchers of
 * running futures and the status bar widgets in one object. Tasks enter through doAddTask() and
 * leave through slots such as taskFinished() and slotRemoveTask(). The application label, the
 * application progress setters, initInternal() and cleanup() have one body per platform; outside
 * Windows those bodies are empty.
 */
#pragma once

#include "progressmanager.h"

#include <QList>
#include <QMap>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
class QFutureWatcherBase;
template <typename T> class QFutureWatcher;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class StatusBarWidget;

namespace Internal {

class ProgressBar;
class ProgressView;

// ProgressManager has a private constructor and destructor, so this class can derive from it only
// because it is named there as a friend.
class ProgressManagerPrivate : public ProgressManager
{
    Q_OBJECT

public:
    ProgressManagerPrivate();
    ~ProgressManagerPrivate() override;

    void init();
    void readSettings();

    FutureProgress *doAddTask(const QFuture<void> &future, const QString &title, Id type,
                              ProgressFlags flags);
    void doSetApplicationLabel(const QString &text);
    ProgressView *progressView();

    // For inspection by tests.
    QList<FutureProgress *> taskList() const { return m_taskList; }
    int runningTaskCount() const { return m_runningTasks.size(); }
    ProgressBar *summaryProgressBar() const { return m_summaryProgressBar; }
    QWidget *summaryProgressWidget() const { return m_summaryProgressWidget; }
    QWidget *statusDetailsWidget() const { return m_currentStatusDetailsWidget; }
    StatusBarWidget *statusBarContainer() const { return m_statusBarWidgetContainer; }
    QWidget *statusBarWidget() const { return m_statusBarWidget; }
    bool isPinned() const { return m_progressViewPinned; }

public slots:
    void doCancelTasks(Core::Id type);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void taskFinished();
    void cancelAllRunningTasks();
    void setApplicationProgressRange(int min, int max);
    void setApplicationProgressValue(int value);
    void setApplicationProgressVisible(bool visible);
    void disconnectApplicationTask();
    void updateSummaryProgressBar();
    void fadeAwaySummaryProgress();
    void summaryProgressFinishedFading();
    void progressDetailsToggled(bool checked);
    void updateVisibility();
    void updateVisibilityWithDelay();
    void updateStatusDetailsWidget();
    void slotRemoveTask();

private:
    // On Windows this acquires the task bar interface that the application progress setters use,
    // and cleanup() gives it back.
    void initInternal();
    void cleanup();

    void cancelWatcher(QFutureWatcher<void> *watcher);
    void removeFinishedOfType(Id type, bool keepNewest = false);
    void evictOneTask();
    void removeTask(FutureProgress *task);
    void discardTask(FutureProgress *task);
    bool hasError() const;
    bool allTasksFading() const;

    QPointer<ProgressView> m_progressView;
    // Raw pointers: unlike the QPointer members they do not turn null when a widget is deleted, so
    // an entry must leave the list along with its widget.
    QList<FutureProgress *> m_taskList;
    // Keyed by watcher, so several tasks of one type can run side by side. QMap sorts by key, here
    // a pointer, so iteration order says nothing about which task started first.
    QMap<QFutureWatcher<void> *, Id> m_runningTasks;
    QFutureWatcher<void> *m_applicationTask = nullptr;
    StatusBarWidget *m_statusBarWidgetContainer = nullptr;
    QWidget *m_statusBarWidget = nullptr;
    QWidget *m_summaryProgressWidget = nullptr;
    // This and the next member are QPointers and read as null once their widget is destroyed
    // elsewhere.
    QPointer<QWidget> m_currentStatusDetailsWidget;
    QPointer<FutureProgress> m_currentStatusDetailsProgress;
    ProgressBar *m_summaryProgressBar = nullptr;
    bool m_progressViewPinned = false;
    bool m_hovered = false;
};

} // namespace Internal
} // namespace Core
