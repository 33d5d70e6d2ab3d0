#include "progressmanager.h"
#include "progressmanager_p.h"

#include "futureprogress.h"
#include "progressbar.h"
#include "progressview.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/statusbarwidget.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QSettings>
#include <QTimer>

using ExtensionSystem::PluginManager;

namespace Core {
namespace Internal {

static const char kSettingsGroup[] = "Progress";
static const char kDetailsPinned[] = "DetailsPinned";
static const bool kDetailsPinnedDefault = false;
static const int maxTaskCount = 10;
static const int visibilityDelay = 150;

static ProgressManagerPrivate *m_instance = nullptr;

ProgressManagerPrivate::ProgressManagerPrivate()
    : m_progressView(new ProgressView)
{
    m_instance = this;
    connect(m_progressView.data(), &ProgressView::hoveredChanged,
            this, &ProgressManagerPrivate::updateVisibilityWithDelay);
    if (ICore *core = ICore::instance()) {
        connect(core, &ICore::coreAboutToClose,
                this, &ProgressManagerPrivate::cancelAllRunningTasks);
    }
}

ProgressManagerPrivate::~ProgressManagerPrivate()
{
    qDeleteAll(m_taskList);
    m_taskList.clear();
    for (auto it = m_runningTasks.cbegin(); it != m_runningTasks.cend(); ++it)
        delete it.key();
    m_runningTasks.clear();
    m_applicationTask = nullptr;
    if (m_statusBarWidgetContainer) {
        PluginManager::removeObject(m_statusBarWidgetContainer);
        delete m_statusBarWidgetContainer;
    }
    // Only the main window adopts the view; one that was never adopted is ours.
    if (m_progressView && !m_progressView->parent())
        delete m_progressView.data();
    cleanup();
    m_instance = nullptr;
}

void ProgressManagerPrivate::readSettings()
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    m_progressViewPinned = settings->value(QLatin1String(kDetailsPinned),
                                           kDetailsPinnedDefault).toBool();
    settings->endGroup();
}

void ProgressManagerPrivate::init()
{
    readSettings();

    m_statusBarWidgetContainer = new StatusBarWidget;
    m_statusBarWidget = new QWidget;
    auto layout = new QHBoxLayout(m_statusBarWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_statusBarWidget->setLayout(layout);
    m_summaryProgressWidget = new QWidget(m_statusBarWidget);
    m_summaryProgressWidget->setVisible(!m_progressViewPinned);
    auto summaryLayout = new QHBoxLayout(m_summaryProgressWidget);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(0);
    m_summaryProgressWidget->setLayout(summaryLayout);
    m_summaryProgressBar = new ProgressBar(m_summaryProgressWidget);
    m_summaryProgressBar->setMinimumWidth(70);
    m_summaryProgressBar->setTitleVisible(false);
    m_summaryProgressBar->setSeparatorVisible(false);
    m_summaryProgressBar->setCancelEnabled(false);
    summaryLayout->addWidget(m_summaryProgressBar);
    layout->addWidget(m_summaryProgressWidget);
    auto toggleButton = new ToggleButton(m_statusBarWidget);
    layout->addWidget(toggleButton);
    m_statusBarWidgetContainer->setWidget(m_statusBarWidget);
    m_statusBarWidgetContainer->setPosition(3);
    PluginManager::addObject(m_statusBarWidgetContainer);
    m_statusBarWidget->installEventFilter(this);

    auto toggleProgressView = new QAction(tr("Toggle Progress Details"), this);
    toggleProgressView->setCheckable(true);
    toggleProgressView->setChecked(m_progressViewPinned);
    // A transparent icon keeps the tool button from showing the text.
    QPixmap pixmap(1, 1);
    pixmap.fill(Qt::transparent);
    toggleProgressView->setIcon(QIcon(pixmap));
    Command *cmd = ActionManager::registerAction(toggleProgressView,
                                                 "Vortane.ToggleProgressDetails",
                                                 Context("Global Context"));
    cmd->setDefaultKeySequence(QKeySequence(tr("Alt+Shift+0")));
    connect(toggleProgressView, &QAction::toggled,
            this, &ProgressManagerPrivate::progressDetailsToggled);
    toggleButton->setDefaultAction(cmd->action());

    m_progressView->setVisible(m_progressViewPinned);

    initInternal();
}

void ProgressManagerPrivate::doCancelTasks(Id type)
{
    bool found = false;
    for (auto task = m_runningTasks.begin(); task != m_runningTasks.end(); ) {
        if (task.value() != type) {
            ++task;
            continue;
        }
        found = true;
        cancelWatcher(task.key());
        task = m_runningTasks.erase(task);
    }
    if (found) {
        updateSummaryProgressBar();
        emit allTasksFinished(type);
    }
}

// The task widget learns of the cancellation through its own watcher.
void ProgressManagerPrivate::cancelWatcher(QFutureWatcher<void> *watcher)
{
    disconnect(watcher, &QFutureWatcherBase::finished,
               this, &ProgressManagerPrivate::taskFinished);
    if (m_applicationTask == watcher)
        disconnectApplicationTask();
    watcher->cancel();
    delete watcher;
}

bool ProgressManagerPrivate::eventFilter(QObject *obj, QEvent *event)
{
    if (obj != m_statusBarWidget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        updateVisibility();
        break;
    case QEvent::Leave:
        m_hovered = false;
        // Gives the mouse time to travel from the status bar into the view.
        QTimer::singleShot(visibilityDelay, this, &ProgressManagerPrivate::updateVisibility);
        break;
    case QEvent::MouseButtonPress: {
        if (m_taskList.isEmpty())
            break;
        auto me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || me->modifiers() != Qt::NoModifier)
            break;
        QPointer<FutureProgress> progress = m_currentStatusDetailsProgress;
        if (!progress)
            progress = m_taskList.last();
        // The click's receiver may delete widgets; let this event finish first.
        QTimer::singleShot(0, this, [progress] {
            if (progress)
                emit progress->clicked();
        });
        event->accept();
        return true;
    }
    default:
        break;
    }
    return false;
}

void ProgressManagerPrivate::cancelAllRunningTasks()
{
    for (auto task = m_runningTasks.cbegin(); task != m_runningTasks.cend(); ++task)
        cancelWatcher(task.key());
    m_runningTasks.clear();
    updateSummaryProgressBar();
}

FutureProgress *ProgressManagerPrivate::doAddTask(const QFuture<void> &future,
                                                  const QString &title, Id type,
                                                  ProgressFlags flags)
{
    auto watcher = new QFutureWatcher<void>();
    m_runningTasks.insert(watcher, type);
    connect(watcher, &QFutureWatcherBase::progressRangeChanged,
            this, &ProgressManagerPrivate::updateSummaryProgressBar);
    connect(watcher, &QFutureWatcherBase::progressValueChanged,
            this, &ProgressManagerPrivate::updateSummaryProgressBar);
    connect(watcher, &QFutureWatcherBase::finished,
            this, &ProgressManagerPrivate::taskFinished);
    watcher->setFuture(future);

    if (flags & ShowOnTaskBar) {
        if (m_applicationTask)
            disconnectApplicationTask();
        m_applicationTask = watcher;
        setApplicationProgressRange(future.progressMinimum(), future.progressMaximum());
        setApplicationProgressValue(future.progressValue());
        connect(m_applicationTask, &QFutureWatcherBase::progressRangeChanged,
                this, &ProgressManagerPrivate::setApplicationProgressRange);
        connect(m_applicationTask, &QFutureWatcherBase::progressValueChanged,
                this, &ProgressManagerPrivate::setApplicationProgressValue);
        setApplicationProgressVisible(true);
    }

    removeFinishedOfType(type);
    if (m_taskList.size() == maxTaskCount)
        evictOneTask();

    auto progress = new FutureProgress;
    progress->setTitle(title);
    progress->setFuture(future);

    m_progressView->addTaskWidget(progress);
    m_taskList.append(progress);
    progress->setType(type);
    if (flags.testFlag(KeepWhenFinished))
        progress->setFinishPolicy(FutureProgress::KeepUntilUserInput);
    else
        progress->setFinishPolicy(FutureProgress::FadeWhenFinished);
    connect(progress, &FutureProgress::hasErrorChanged,
            this, &ProgressManagerPrivate::updateSummaryProgressBar);
    connect(progress, &FutureProgress::removeMe, this, &ProgressManagerPrivate::slotRemoveTask);
    connect(progress, &FutureProgress::fadeStarted,
            this, &ProgressManagerPrivate::updateSummaryProgressBar);
    connect(progress, &FutureProgress::statusBarWidgetChanged,
            this, &ProgressManagerPrivate::updateStatusDetailsWidget);
    updateStatusDetailsWidget();

    emit taskStarted(type);
    return progress;
}

ProgressView *ProgressManagerPrivate::progressView()
{
    return m_progressView;
}

void ProgressManagerPrivate::taskFinished()
{
    QObject *taskObject = sender();
    ORB_ASSERT(taskObject, return);
    // Only the watchers made in doAddTask are connected here.
    auto task = static_cast<QFutureWatcher<void> *>(taskObject);
    if (m_applicationTask == task)
        disconnectApplicationTask();
    const Id type = m_runningTasks.value(task);
    m_runningTasks.remove(task);
    delete task;
    updateSummaryProgressBar();

    if (!m_runningTasks.key(type, nullptr))
        emit allTasksFinished(type);
}

void ProgressManagerPrivate::disconnectApplicationTask()
{
    if (!m_applicationTask)
        return;

    disconnect(m_applicationTask, &QFutureWatcherBase::progressRangeChanged,
               this, &ProgressManagerPrivate::setApplicationProgressRange);
    disconnect(m_applicationTask, &QFutureWatcherBase::progressValueChanged,
               this, &ProgressManagerPrivate::setApplicationProgressValue);
    setApplicationProgressVisible(false);
    m_applicationTask = nullptr;
}

void ProgressManagerPrivate::updateSummaryProgressBar()
{
    // Closing can cancel tasks before init() built the summary.
    if (!m_summaryProgressBar)
        return;
    m_summaryProgressBar->setError(hasError());
    updateVisibility();
    if (m_runningTasks.isEmpty()) {
        m_summaryProgressBar->setFinished(true);
        if (m_taskList.isEmpty() || allTasksFading())
            fadeAwaySummaryProgress();
        return;
    }

    // Pinned details replace the summary.
    m_summaryProgressWidget->setVisible(!m_progressViewPinned);
    m_summaryProgressBar->setFinished(false);
    // In 64 bits: a task may count up to the int limit, or span more than an int.
    qint64 value = 0;
    for (auto it = m_runningTasks.cbegin(); it != m_runningTasks.cend(); ++it) {
        const QFutureWatcher<void> *watcher = it.key();
        const qint64 min = watcher->progressMinimum();
        const qint64 range = watcher->progressMaximum() - min;
        if (range > 0)
            value += 100 * (watcher->progressValue() - min) / range;
    }
    m_summaryProgressBar->setRange(0, 100 * m_runningTasks.size());
    m_summaryProgressBar->setValue(int(value));
}

void ProgressManagerPrivate::fadeAwaySummaryProgress()
{
    m_summaryProgressWidget->show();
    summaryProgressFinishedFading();
}

void ProgressManagerPrivate::summaryProgressFinishedFading()
{
    m_summaryProgressWidget->hide();
}

void ProgressManagerPrivate::progressDetailsToggled(bool checked)
{
    m_progressViewPinned = checked;
    updateVisibility();

    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    settings->setValue(QLatin1String(kDetailsPinned), m_progressViewPinned);
    settings->endGroup();
}

void ProgressManagerPrivate::removeFinishedOfType(Id type, bool keepNewest)
{
    // Walking from the newest, the first task of the type is spared when asked to.
    bool newerMet = !keepNewest;
    for (int i = m_taskList.size() - 1; i >= 0; --i) {
        FutureProgress *task = m_taskList.at(i);
        if (task->type() != type)
            continue;
        const QFuture<void> future = task->future();
        if (newerMet && (future.isFinished() || future.isCanceled())) {
            discardTask(task);
            m_taskList.removeAt(i);
        }
        newerMet = true;
    }
    updateSummaryProgressBar();
    updateStatusDetailsWidget();
}

void ProgressManagerPrivate::evictOneTask()
{
    if (m_taskList.isEmpty())
        return;
    for (int i = 0; i < m_taskList.size(); ++i) {
        FutureProgress *task = m_taskList.at(i);
        if (task->future().isFinished()) {
            discardTask(task);
            m_taskList.removeAt(i);
            return;
        }
    }
    for (int i = 0; i < m_taskList.size(); ++i) {
        const Id type = m_taskList.at(i)->type();
        int taskCount = 0;
        for (const FutureProgress *p : qAsConst(m_taskList)) {
            if (p->type() == type)
                ++taskCount;
        }
        if (taskCount > 1) {
            discardTask(m_taskList.at(i));
            m_taskList.removeAt(i);
            return;
        }
    }
    discardTask(m_taskList.takeFirst());
    updateSummaryProgressBar();
    updateStatusDetailsWidget();
}

void ProgressManagerPrivate::removeTask(FutureProgress *task)
{
    m_taskList.removeAll(task);
    discardTask(task);
    updateSummaryProgressBar();
    updateStatusDetailsWidget();
}

void ProgressManagerPrivate::discardTask(FutureProgress *task)
{
    m_progressView->removeTaskWidget(task);
    // The widget may be inside one of its own signals here.
    task->hide();
    task->deleteLater();
}

bool ProgressManagerPrivate::hasError() const
{
    for (const FutureProgress *progress : m_taskList) {
        if (progress->hasError())
            return true;
    }
    return false;
}

bool ProgressManagerPrivate::allTasksFading() const
{
    if (m_taskList.isEmpty())
        return false;
    for (const FutureProgress *progress : m_taskList) {
        if (!progress->isFading())
            return false;
    }
    return true;
}

void ProgressManagerPrivate::slotRemoveTask()
{
    auto progress = qobject_cast<FutureProgress *>(sender());
    ORB_ASSERT(progress, return);
    const Id type = progress->type();
    removeTask(progress);
    removeFinishedOfType(type, true);
}

void ProgressManagerPrivate::updateVisibility()
{
    m_progressView->setVisible(m_progressViewPinned || m_hovered || m_progressView->isHovered());
    m_summaryProgressWidget->setVisible((!m_runningTasks.isEmpty() || !m_taskList.isEmpty())
                                        && !m_progressViewPinned);
}

void ProgressManagerPrivate::updateVisibilityWithDelay()
{
    QTimer::singleShot(visibilityDelay, this, &ProgressManagerPrivate::updateVisibility);
}

void ProgressManagerPrivate::updateStatusDetailsWidget()
{
    QWidget *candidateWidget = nullptr;
    m_currentStatusDetailsProgress = nullptr;
    for (int i = m_taskList.size() - 1; i >= 0; --i) {
        FutureProgress *progress = m_taskList.at(i);
        candidateWidget = progress->statusBarWidget();
        if (candidateWidget) {
            m_currentStatusDetailsProgress = progress;
            break;
        }
    }

    if (candidateWidget == m_currentStatusDetailsWidget)
        return;

    if (m_currentStatusDetailsWidget) {
        m_currentStatusDetailsWidget->hide();
        m_summaryProgressWidget->layout()->removeWidget(m_currentStatusDetailsWidget);
    }

    if (candidateWidget) {
        static_cast<QBoxLayout *>(m_summaryProgressWidget->layout())->insertWidget(0, candidateWidget);
        candidateWidget->show();
    }

    m_currentStatusDetailsWidget = candidateWidget;
}

} // namespace Internal

// ProgressManager

ProgressManager::ProgressManager() = default;

ProgressManager::~ProgressManager() = default;

ProgressManager *ProgressManager::instance()
{
    return Internal::m_instance;
}

FutureProgress *ProgressManager::addTask(const QFuture<void> &future, const QString &title,
                                         Id type, ProgressFlags flags)
{
    ORB_ASSERT(Internal::m_instance, return nullptr);
    return Internal::m_instance->doAddTask(future, title, type, flags);
}

void ProgressManager::setApplicationLabel(const QString &text)
{
    if (Internal::m_instance)
        Internal::m_instance->doSetApplicationLabel(text);
}

void ProgressManager::cancelTasks(Id type)
{
    if (Internal::m_instance)
        Internal::m_instance->doCancelTasks(type);
}

} // namespace Core
