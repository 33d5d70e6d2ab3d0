/*
 * Runs queued build steps one after another and reports their progress, output and issues.
 * buildLists initialises and queues the steps, then startBuildQueue sets up the progress task and
 * calls nextStep, which starts one step; its end leads to nextBuildQueue, which books the result
 * and goes on to nextStep, or to clearBuildQueue after a failure or cancel. The static methods
 * share the single private object d, in which the queue, the step names and the enabled flags are
 * parallel lists that must change together. Counts per project, target and configuration answer
 * isBuilding while steps wait or run.
 */
#include "buildmanager.h"

#include "buildsteplist.h"
#include "compileoutputwindow.h"
#include "buildprogress.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "sessionmanager.h"
#include "target.h"
#include "task.h"
#include "taskhub.h"
#include "taskwindow.h"

#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTime>

namespace ProjectExplorer {

namespace {

const char categoryCompile[] = "Task.Category.Compile";
const char categoryBuildsystem[] = "Task.Category.Buildsystem";
const char categoryDeploy[] = "Task.Category.Deploy";
// The categories that tasksAvailable and getErrorTaskCount sum over. One added here also has to be
// registered in extensionsInitialized and cleared in buildQueueAppend, which name them one by one.
const char *const buildCategories[] = {categoryCompile, categoryBuildsystem, categoryDeploy};

QString msgProgress(int progress, int total)
{
    return BuildManager::tr("Finished %1 of %n steps", nullptr, total).arg(progress);
}

template <typename Key>
void incrementCount(QHash<Key, int> &hash, Key key)
{
    // A missing key is inserted with 0 first, so its first increment leaves 1.
    ++hash[key];
}

// True when the count went from 1 to 0; a missing entry is left alone.
template <typename Key>
bool decrementCount(QHash<Key, int> &hash, Key key)
{
    auto it = hash.find(key);
    if (it == hash.end())
        return false;
    // The entry stays in the hash with 0, which lookups with a default of 0 read the same as a
    // missing one.
    if (*it == 1) {
        *it = 0;
        return true;
    }
    --*it;
    return false;
}

} // namespace

class BuildManagerPrivate
{
public:
    Internal::CompileOutputWindow *m_outputWindow = nullptr;
    Internal::TaskWindow *m_taskWindow = nullptr;

    // Steps still waiting; the one being run has been taken out and is in m_currentBuildStep. The
    // next two lists hold the enabled flag and the name for the same index.
    QList<BuildStep *> m_buildQueue;
    QList<bool> m_enabledState;
    QStringList m_stepNames;
    bool m_running = false;
    // Watches the future of the current step, whether it runs in the GUI thread or in the pool;
    // nextBuildQueue reads the step's result from it.
    QFutureWatcher<bool> m_watcher;
    QFutureInterface<bool> m_asyncFutureInterface;
    BuildStep *m_currentBuildStep = nullptr;
    QMetaObject::Connection m_stepFinishedConnection;
    // Queued or running steps per project; buildStateChanged goes out when a count moves between 0
    // and 1.
    QHash<const Project *, int> m_activeBuildSteps;
    QHash<const Target *, int> m_activeBuildStepsPerTarget;
    QHash<const ProjectConfiguration *, int> m_activeBuildStepsPerProjectConfiguration;
    Project *m_previousBuildStepProject = nullptr;
    bool m_skipDisabled = false;
    // Set by cancel and cleared in nextBuildQueue, which is where the queue is torn down.
    bool m_canceling = false;
    // An elapsed time is owed for the build that ran last.
    bool m_finishPending = false;

    // Enabled steps done so far. Each is worth 100 units of the progress range: with 1 of 3 done
    // and the next half way, the value is 1 * 100 + 50 = 150 of 300.
    int m_progress = 0;
    int m_maxProgress = 0;
    // Null between builds, which the progress slots test for.
    QFutureInterface<void> *m_progressFutureInterface = nullptr;
    QFutureWatcher<void> m_progressWatcher;
    QPointer<Core::FutureProgress> m_futureProgress;

    QElapsedTimer m_elapsed;
};

static BuildManagerPrivate *d = nullptr;
static BuildManager *m_instance = nullptr;

// Works without the two windows, which stay null here; the methods that use them check for that. d
// must exist before the connections, which use its watchers.
BuildManager::BuildManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
    d = new BuildManagerPrivate;

    // Queued, so that nextBuildQueue runs from the event loop and not inside the watcher's own
    // signal.
    connect(&d->m_watcher, &QFutureWatcherBase::finished,
            this, &BuildManager::nextBuildQueue, Qt::QueuedConnection);
    connect(&d->m_watcher, &QFutureWatcherBase::progressValueChanged,
            this, &BuildManager::progressChanged);
    connect(&d->m_watcher, &QFutureWatcherBase::progressRangeChanged,
            this, &BuildManager::progressChanged);
    connect(&d->m_watcher, &QFutureWatcherBase::progressTextChanged,
            this, &BuildManager::progressTextChanged);

    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::aboutToRemoveProject,
                this, &BuildManager::aboutToRemoveProject);
    }

    // Steps can emit output from pool threads, and Qt can queue such a signal across threads only
    // if its argument types are registered.
    qRegisterMetaType<ProjectExplorer::BuildStep::OutputFormat>();
    qRegisterMetaType<ProjectExplorer::BuildStep::OutputNewlineSetting>();

    // Stale signals of the futures of an earlier build must not reach this one.
    connect(&d->m_progressWatcher, &QFutureWatcherBase::canceled, this, [] {
        if (d->m_progressWatcher.future().isCanceled())
            cancel();
    });
    connect(&d->m_progressWatcher, &QFutureWatcherBase::finished,
            this, &BuildManager::finish);
}

BuildManager::BuildManager(QObject *parent, QAction *cancelBuildAction)
    : BuildManager(parent)
{
    d->m_outputWindow = new Internal::CompileOutputWindow(cancelBuildAction);
    ExtensionSystem::PluginManager::addObject(d->m_outputWindow);
    d->m_taskWindow = new Internal::TaskWindow;
    ExtensionSystem::PluginManager::addObject(d->m_taskWindow);

    connect(d->m_taskWindow, &Internal::TaskWindow::tasksChanged,
            this, &BuildManager::updateTaskCount);
    connect(d->m_taskWindow, &Internal::TaskWindow::tasksCleared,
            this, &BuildManager::tasksCleared);
}

BuildManager::~BuildManager()
{
    // Comes first because the teardown of a canceled build still emits through m_instance and uses
    // d.
    cancel();
    m_instance = nullptr;
    if (d->m_taskWindow) {
        ExtensionSystem::PluginManager::removeObject(d->m_taskWindow);
        delete d->m_taskWindow;
    }
    if (d->m_outputWindow) {
        ExtensionSystem::PluginManager::removeObject(d->m_outputWindow);
        delete d->m_outputWindow;
    }
    delete d->m_progressFutureInterface;
    delete d;
    // From here on the static methods that test d return without doing anything.
    d = nullptr;
}

BuildManager *BuildManager::instance()
{
    return m_instance;
}

void BuildManager::extensionsInitialized()
{
    TaskHub::addCategory(categoryCompile,
                         tr("Compile", "Category for compiler issues listed under 'Issues'"));
    TaskHub::addCategory(categoryBuildsystem,
                         tr("Build System", "Category for build system issues listed under 'Issues'"));
    TaskHub::addCategory(categoryDeploy,
                         tr("Deployment", "Category for deployment issues listed under 'Issues'"));
}

bool BuildManager::buildList(BuildStepList *bsl, const QString &stepListName)
{
    return buildLists({bsl}, {stepListName});
}

bool BuildManager::buildLists(const QList<BuildStepList *> &bsls,
                              const QStringList &stepListNames,
                              const QStringList &preambelMessage)
{
    // Names are looked up by the index of their step list, so both lists need the same length.
    ORB_ASSERT(d && bsls.size() == stepListNames.size(), return false);
    QList<BuildStep *> steps;
    QStringList names;
    for (int i = 0; i < bsls.size(); ++i) {
        const QList<BuildStep *> listSteps = bsls.at(i)->steps();
        steps.append(listSteps);
        // Repeats the list's name for each of its steps: list A with 2 steps and B with 3 give A,
        // A, B, B, B.
        for (int j = 0; j < listSteps.size(); ++j)
            names.append(stepListNames.at(i));
    }

    if (!buildQueueAppend(steps, names, preambelMessage)) {
        if (d->m_outputWindow)
            d->m_outputWindow->popup(Core::IOutputPane::NoModeSwitch);
        return false;
    }

    if (d->m_outputWindow && ProjectExplorerPlugin::projectExplorerSettings().showCompilerOutput)
        d->m_outputWindow->popup(Core::IOutputPane::NoModeSwitch);
    startBuildQueue();
    return true;
}

// All or nothing: the enabled steps are all initialised before the first step is queued, so a
// failing init leaves the queue and the counts as they were. The caller has to start the queue
// afterwards.
bool BuildManager::buildQueueAppend(const QList<BuildStep *> &steps, const QStringList &names,
                                    const QStringList &preambleMessage)
{
    // Only a fresh build clears old output and issues; steps added to a running build share its
    // log, and their preamble is not printed.
    if (!d->m_running) {
        if (d->m_outputWindow)
            d->m_outputWindow->clearContents();
        TaskHub::clearTasks(categoryCompile);
        TaskHub::clearTasks(categoryBuildsystem);
        TaskHub::clearTasks(categoryDeploy);
        for (const QString &line : preambleMessage)
            addToOutputWindow(line, BuildStep::MessageOutput, BuildStep::DontAppendNewline);
    }

    int i = 0;
    for (; i < steps.size(); ++i) {
        BuildStep *bs = steps.at(i);
        // Connected before init, so that messages from init already reach the windows. A disabled
        // step is connected too, but not initialised.
        connect(bs, &BuildStep::addTask, m_instance, &BuildManager::addToTaskWindow);
        connect(bs, &BuildStep::addOutput, m_instance, &BuildManager::addToOutputWindow);
        if (bs->enabled() && !bs->init())
            break;
    }

    if (i < steps.size()) {
        printStepError(steps.at(i));
        for (int j = 0; j <= i; ++j)
            disconnectFromStep(steps.at(j));
        return false;
    }

    for (i = 0; i < steps.size(); ++i) {
        BuildStep *bs = steps.at(i);
        d->m_buildQueue.append(bs);
        d->m_stepNames.append(names.at(i));
        // Recorded now, so that switching a step on or off later changes neither whether it runs
        // nor the total.
        d->m_enabledState.append(bs->enabled());
        if (bs->enabled())
            ++d->m_maxProgress;
        incrementStep(bs);
    }
    return true;
}

void BuildManager::printStepError(BuildStep *bs)
{
    addToOutputWindow(tr("Error while building/deploying project %1 (kit: %2)")
                          .arg(bs->project()->displayName(), bs->target()->displayName()),
                      BuildStep::ErrorOutput);
    addToOutputWindow(tr("When executing step \"%1\"").arg(bs->displayName()),
                      BuildStep::ErrorOutput);
}

void BuildManager::startBuildQueue()
{
    if (d->m_buildQueue.isEmpty()) {
        emit m_instance->buildQueueFinished(true);
        return;
    }
    if (d->m_running) {
        // Steps were appended to a running build.
        d->m_progressFutureInterface->setProgressRange(0, d->m_maxProgress * 100);
        d->m_progressFutureInterface->setProgressValueAndText(
            d->m_progress * 100, msgProgress(d->m_progress, d->m_maxProgress));
        return;
    }

    d->m_elapsed.start();
    d->m_finishPending = true;
    d->m_progressFutureInterface = new QFutureInterface<void>;
    d->m_progressWatcher.setFuture(d->m_progressFutureInterface->future());
    Core::ProgressManager::setApplicationLabel(QString());
    if (Core::ProgressManager::instance()) {
        d->m_futureProgress = Core::ProgressManager::addTask(
            d->m_progressFutureInterface->future(), QString(), "ProjectExplorer.Task.Build",
            Core::ProgressManager::KeepWhenFinished | Core::ProgressManager::ShowOnTaskBar);
    }
    if (d->m_futureProgress) {
        connect(d->m_futureProgress.data(), &Core::FutureProgress::clicked,
                m_instance, &BuildManager::showBuildResults);
        d->m_futureProgress->setWidget(new Internal::BuildProgress(d->m_taskWindow));
        d->m_futureProgress->setStatusBarWidget(
            new Internal::BuildProgress(d->m_taskWindow, Qt::Horizontal));
    }
    // m_maxProgress was counted while queuing and is reset at the end of a build, so only
    // m_progress starts over here.
    d->m_progress = 0;
    d->m_progressFutureInterface->setProgressRange(0, d->m_maxProgress * 100);
    // Set before nextStep, which can work through the whole queue before it returns, for instance
    // when all steps are disabled.
    d->m_running = true;
    d->m_progressFutureInterface->reportStarted();
    nextStep();
}

void BuildManager::nextStep()
{
    if (d->m_buildQueue.isEmpty()) {
        // Cleared before the watcher gets the empty future: that future counts as canceled, and
        // the cancel it triggers must return at once.
        d->m_running = false;
        d->m_previousBuildStepProject = nullptr;
        d->m_progressFutureInterface->reportFinished();
        d->m_progressWatcher.setFuture(QFuture<void>());
        d->m_currentBuildStep = nullptr;
        delete d->m_progressFutureInterface;
        d->m_progressFutureInterface = nullptr;
        d->m_maxProgress = 0;
        // Emitted last, with the build state reset, so that a slot can start a new build right
        // away.
        emit m_instance->buildQueueFinished(true);
        return;
    }

    d->m_currentBuildStep = d->m_buildQueue.takeFirst();
    const QString name = d->m_stepNames.takeFirst();
    d->m_skipDisabled = !d->m_enabledState.takeFirst();
    if (d->m_futureProgress)
        d->m_futureProgress->setTitle(name);

    BuildStep *step = d->m_currentBuildStep;
    // The heading appears only when the project changes: steps of projects A, A, B give two
    // headings.
    if (step->project() != d->m_previousBuildStepProject) {
        const QString projectName = step->project()->displayName();
        addToOutputWindow(tr("Running steps for project %1...").arg(projectName),
                          BuildStep::MessageOutput);
        d->m_previousBuildStepProject = step->project();
    }

    // A skipped step still passes through nextBuildQueue to release its connections and counts.
    // Its progress and result are left out there, as the watcher does not hold a future of this
    // step.
    if (d->m_skipDisabled) {
        addToOutputWindow(tr("Skipping disabled step %1.").arg(step->displayName()),
                          BuildStep::MessageOutput);
        nextBuildQueue();
        return;
    }

    if (step->runInGuiThread()) {
        // Connected before run, because a step may finish inside that call. The handle is kept so
        // that buildStepFinishedAsync can drop the connection.
        d->m_stepFinishedConnection = connect(step, &BuildStep::finished,
                                              m_instance, &BuildManager::buildStepFinishedAsync);
        d->m_watcher.setFuture(d->m_asyncFutureInterface.future());
        step->run(d->m_asyncFutureInterface);
        return;
    }

    QFutureInterface<bool> fi;
    // Started before the pool takes it, so that a cancel can wait for it.
    fi.reportStarted();
    d->m_watcher.setFuture(fi.future());
    // The captured copy of fi shares its state with the watched future, so what is reported in the
    // pool thread reaches m_watcher, which queues nextBuildQueue in the manager's thread. The step
    // delivers its result through fi; the finish is reported here, after run has returned.
    QThreadPool::globalInstance()->start(QRunnable::create([fi, step]() mutable {
        step->run(fi);
        fi.reportFinished();
    }));
}

void BuildManager::buildStepFinishedAsync()
{
    disconnect(d->m_stepFinishedConnection);
    // A finished future can't be used again, so the next GUI step gets a new one. m_watcher still
    // holds the old one, from which nextBuildQueue reads the result.
    d->m_asyncFutureInterface = QFutureInterface<bool>();
    nextBuildQueue();
}

void BuildManager::nextBuildQueue()
{
    // A queued finished signal can arrive after the queue has ended; there is then nothing to
    // book.
    if (!d->m_currentBuildStep)
        return;
    if (d->m_outputWindow)
        d->m_outputWindow->flush();

    if (d->m_canceling) {
        // Ends the wait loop in cancel when the step runs in the GUI thread.
        d->m_canceling = false;
        // Queued, so that the line is written after the teardown below is over.
        QMetaObject::invokeMethod(m_instance, &BuildManager::emitCancelMessage,
                                  Qt::QueuedConnection);
        // The current step is no longer in m_buildQueue, so clearBuildQueue would miss it.
        disconnectFromStep(d->m_currentBuildStep);
        decrementStep(d->m_currentBuildStep);
        d->m_progressFutureInterface->setProgressValueAndText(d->m_progress * 100,
                                                              tr("Build/Deployment canceled"));
        clearBuildQueue();
        return;
    }

    BuildStep *step = d->m_currentBuildStep;
    disconnectFromStep(step);
    // Counted whether the step succeeded or not, so a first step of 4 that fails leaves the value
    // at 100 of 400.
    if (!d->m_skipDisabled)
        ++d->m_progress;
    d->m_progressFutureInterface->setProgressValueAndText(
        d->m_progress * 100, msgProgress(d->m_progress, d->m_maxProgress));
    decrementStep(step);

    if (!d->m_skipDisabled) {
        // A step that ended without a result failed.
        const QFuture<bool> future = d->m_watcher.future();
        const bool result = future.resultCount() > 0 && future.resultAt(0);
        if (!result) {
            printStepError(step);
            d->m_progressFutureInterface->setProgressValueAndText(
                d->m_progress * 100, tr("Error while building/deploying project %1 (kit: %2)")
                                         .arg(step->project()->displayName(),
                                              step->target()->displayName()));
            clearBuildQueue();
            return;
        }
    }
    nextStep();
}

// Drops the waiting steps and ends the build as failed or canceled. The caller must already have
// released the current step.
void BuildManager::clearBuildQueue()
{
    // The queue and m_running are still set during this loop, so a slot on buildStateChanged sees
    // isBuilding() true even when the project's own count has reached 0.
    for (BuildStep *bs : qAsConst(d->m_buildQueue)) {
        decrementStep(bs);
        disconnectFromStep(bs);
    }
    d->m_stepNames.clear();
    d->m_buildQueue.clear();
    d->m_enabledState.clear();
    // Must be false before the future is canceled below, as the progress watcher answers that with
    // a call to cancel.
    d->m_running = false;
    d->m_previousBuildStepProject = nullptr;
    d->m_currentBuildStep = nullptr;

    if (d->m_progressFutureInterface) {
        d->m_progressFutureInterface->reportCanceled();
        d->m_progressFutureInterface->reportFinished();
    }
    d->m_progressWatcher.setFuture(QFuture<void>());
    delete d->m_progressFutureInterface;
    d->m_progressFutureInterface = nullptr;
    // Only forgets the pointer; the progress entry itself isn't deleted here.
    d->m_futureProgress = nullptr;
    d->m_maxProgress = 0;

    emit m_instance->buildQueueFinished(false);
}

// Asks the current step to stop and waits until it has. For a GUI step the queue has been torn
// down on return; for a pool step that happens in nextBuildQueue once the queued finished signal
// is delivered, so isBuilding() is still true right after the call.
void BuildManager::cancel()
{
    // m_canceling also turns away a second call made while the loop below processes events.
    if (!d || !d->m_running || d->m_canceling)
        return;
    d->m_canceling = true;
    d->m_watcher.cancel();
    if (d->m_currentBuildStep->runInGuiThread()) {
        d->m_currentBuildStep->cancel();
        while (d->m_canceling) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                            | QEventLoop::WaitForMoreEvents);
        }
    } else {
        // A pool step is told of the cancel only through its future, so this blocks until the step
        // notices that or ends by itself.
        d->m_watcher.waitForFinished();
    }
}

void BuildManager::emitCancelMessage()
{
    addToOutputWindow(tr("Canceled build/deployment."), BuildStep::ErrorMessageOutput);
}

void BuildManager::finish()
{
    // Every build ends with the watcher on an empty future; report once.
    if (!d->m_finishPending || d->m_running)
        return;
    d->m_finishPending = false;
    addToOutputWindow(tr("Elapsed time: %1.")
                          .arg(Internal::elapsedTimeText(d->m_elapsed.elapsed())),
                      BuildStep::MessageOutput);
    if (QWidget *mainWindow = Core::ICore::mainWindow())
        QApplication::alert(mainWindow, 3000);
}

void BuildManager::progressChanged()
{
    if (!d->m_progressFutureInterface)
        return;
    // Equal limits give no range to show. progressTextChanged has no such test and passes the text
    // on with 0 percent.
    if (d->m_watcher.progressMaximum() == d->m_watcher.progressMinimum())
        return;
    const int percent = Internal::stepPercent(d->m_watcher.progressValue(),
                                              d->m_watcher.progressMinimum(),
                                              d->m_watcher.progressMaximum());
    d->m_progressFutureInterface->setProgressValueAndText(
        d->m_progress * 100 + percent,
        msgProgress(d->m_progress, d->m_maxProgress) + QLatin1Char('\n')
            + d->m_watcher.progressText());
}

void BuildManager::progressTextChanged()
{
    if (!d->m_progressFutureInterface)
        return;
    const int percent = Internal::stepPercent(d->m_watcher.progressValue(),
                                              d->m_watcher.progressMinimum(),
                                              d->m_watcher.progressMaximum());
    d->m_progressFutureInterface->setProgressValueAndText(
        d->m_progress * 100 + percent,
        msgProgress(d->m_progress, d->m_maxProgress) + QLatin1Char('\n')
            + d->m_watcher.progressText());
}

void BuildManager::addToTaskWindow(const Task &task, int linkedOutputLines, int skipLines)
{
    // The output position is known before any view hears of the task.
    if (d && d->m_outputWindow)
        d->m_outputWindow->registerPositionOf(task, linkedOutputLines, skipLines);
    TaskHub::addTask(task);
}

// Puts the time before the two message formats, as in "14:03:07: Canceled build/deployment.";
// other formats, such as the ErrorOutput of printStepError, are written as they come.
void BuildManager::addToOutputWindow(const QString &string, BuildStep::OutputFormat format,
                                     BuildStep::OutputNewlineSetting newlineSetting)
{
    if (!d || !d->m_outputWindow)
        return;
    QString stringToWrite;
    if (format == BuildStep::MessageOutput || format == BuildStep::ErrorMessageOutput) {
        // Latin digits whatever the locale: readers of the log match them.
        stringToWrite = QLocale::c().toString(QTime::currentTime(), QLatin1String("HH:mm:ss"));
        stringToWrite += QLatin1String(": ");
    }
    stringToWrite += string;
    if (newlineSetting == BuildStep::DoAppendNewline)
        stringToWrite += QLatin1Char('\n');
    d->m_outputWindow->appendText(stringToWrite, format);
}

void BuildManager::updateTaskCount()
{
    const int errors = getErrorTaskCount();
    Core::ProgressManager::setApplicationLabel(errors > 0 ? QString::number(errors) : QString());
    emit m_instance->tasksChanged();
}

// Counts the build categories only, so issues of other categories don't lead showBuildResults to
// the task window.
bool BuildManager::tasksAvailable()
{
    if (!d || !d->m_taskWindow)
        return false;
    int count = 0;
    for (const char *category : buildCategories)
        count += d->m_taskWindow->taskCount(category);
    return count > 0;
}

int BuildManager::getErrorTaskCount()
{
    if (!d || !d->m_taskWindow)
        return 0;
    int errors = 0;
    for (const char *category : buildCategories)
        errors += d->m_taskWindow->errorTaskCount(category);
    return errors;
}

void BuildManager::showBuildResults()
{
    if (tasksAvailable())
        toggleTaskWindow();
    else
        toggleOutputWindow();
}

void BuildManager::showTaskWindow()
{
    if (d && d->m_taskWindow)
        d->m_taskWindow->popup(Core::IOutputPane::NoModeSwitch);
}

void BuildManager::toggleTaskWindow()
{
    if (d && d->m_taskWindow)
        d->m_taskWindow->toggle(Core::IOutputPane::ModeSwitch | Core::IOutputPane::WithFocus);
}

void BuildManager::toggleOutputWindow()
{
    if (d && d->m_outputWindow)
        d->m_outputWindow->toggle(Core::IOutputPane::ModeSwitch | Core::IOutputPane::WithFocus);
}

// Cancels the whole build, including steps of other projects, if the project has a step queued or
// running.
void BuildManager::aboutToRemoveProject(Project *p)
{
    if (d && d->m_activeBuildSteps.value(p, 0) > 0)
        cancel();
}

bool BuildManager::isBuilding()
{
    // The queue is tested as well because steps are queued before m_running is set.
    return d && (!d->m_buildQueue.isEmpty() || d->m_running);
}

bool BuildManager::isBuilding(const Project *p)
{
    return d && d->m_activeBuildSteps.value(p, 0) > 0;
}

bool BuildManager::isBuilding(const Target *t)
{
    return d && d->m_activeBuildStepsPerTarget.value(t, 0) > 0;
}

// Steps and targets are themselves project configurations, so the dynamic type decides: targets
// are counted in a hash of their own, and a step is also looked for in the queue.
bool BuildManager::isBuilding(const ProjectConfiguration *p)
{
    if (!d)
        return false;
    if (auto step = qobject_cast<const BuildStep *>(p))
        return isBuilding(step);
    if (auto target = qobject_cast<const Target *>(p))
        return isBuilding(target);
    return d->m_activeBuildStepsPerProjectConfiguration.value(p, 0) > 0;
}

bool BuildManager::isBuilding(const BuildStep *step)
{
    if (!d)
        return false;
    return d->m_currentBuildStep == step || d->m_buildQueue.contains(const_cast<BuildStep *>(step))
           || d->m_activeBuildStepsPerProjectConfiguration.value(step, 0) > 0;
}

// Marks p as busy without queuing a step. The project counts are not touched, so isBuilding(const
// Project *) and buildStateChanged don't notice it. Each call needs a matching
// decrementActiveBuildSteps.
void BuildManager::incrementActiveBuildSteps(const ProjectConfiguration *p)
{
    ORB_ASSERT(d, return);
    if (auto target = qobject_cast<const Target *>(p))
        incrementCount(d->m_activeBuildStepsPerTarget, target);
    else
        incrementCount(d->m_activeBuildStepsPerProjectConfiguration, p);
}

void BuildManager::decrementActiveBuildSteps(const ProjectConfiguration *p)
{
    ORB_ASSERT(d, return);
    if (auto target = qobject_cast<const Target *>(p))
        decrementCount(d->m_activeBuildStepsPerTarget, target);
    else
        decrementCount(d->m_activeBuildStepsPerProjectConfiguration, p);
}

void BuildManager::incrementStep(BuildStep *bs)
{
    incrementCount<const ProjectConfiguration *>(d->m_activeBuildStepsPerProjectConfiguration,
                                                 bs->projectConfiguration());
    incrementCount<const Target *>(d->m_activeBuildStepsPerTarget, bs->target());
    Project *pro = bs->project();
    // The key type is spelled out because the hash has const pointers and pro is not one, so
    // deduction would find two different types.
    incrementCount<const Project *>(d->m_activeBuildSteps, pro);
    // A count of 1 here means that the project was idle before.
    if (d->m_activeBuildSteps.value(pro) == 1)
        emit m_instance->buildStateChanged(pro);
}

void BuildManager::decrementStep(BuildStep *bs)
{
    decrementCount<const ProjectConfiguration *>(d->m_activeBuildStepsPerProjectConfiguration,
                                                 bs->projectConfiguration());
    decrementCount<const Target *>(d->m_activeBuildStepsPerTarget, bs->target());
    Project *pro = bs->project();
    if (decrementCount<const Project *>(d->m_activeBuildSteps, pro))
        emit m_instance->buildStateChanged(pro);
}

// Undoes the two connections made in buildQueueAppend; nullptr matches any slot of m_instance. The
// finished connection of a GUI step is dropped in buildStepFinishedAsync instead.
void BuildManager::disconnectFromStep(BuildStep *bs)
{
    disconnect(bs, &BuildStep::addTask, m_instance, nullptr);
    disconnect(bs, &BuildStep::addOutput, m_instance, nullptr);
}

namespace Internal {

// Rounds to whole seconds and hides a zero hour: 65400 ms becomes 65900, then "0:01:05", and
// "01:05" is returned, while 3725000 ms gives "1:02:05". The remainder keeps the value inside one
// day, so a build of exactly 24 hours reads "00:00".
QString elapsedTimeText(qint64 msecs)
{
    // The C locale, so that the leading "0:" is found in every locale.
    QString time = QLocale::c().toString(QTime(0, 0).addMSecs(int((msecs + 500) % 86400000)),
                                         QLatin1String("h:mm:ss"));
    if (time.startsWith(QLatin1String("0:")))
        time.remove(0, 2);
    return time;
}

// Gives the share of the range covered, rounded toward zero: value 30 in 20 to 50 is 10 * 100 / 30
// = 33. An empty range gives 0 instead of a division by zero.
int stepPercent(int value, int minimum, int maximum)
{
    // A step may count bytes: its range and value times 100 overflow an int.
    const qint64 range = qint64(maximum) - minimum;
    if (range == 0)
        return 0;
    return int((qint64(value) - minimum) * 100 / range);
}

} // namespace Internal
} // namespace ProjectExplorer
