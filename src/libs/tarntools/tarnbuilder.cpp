#include "tarnbuilder.h"

#include "tarnbuilderrunner.h"

#include <cplusplus/snapshot.h>
#include <cpptools/cppmodelmanager.h>

#include <QFileInfo>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tarn {

namespace {

// Whole seconds since 1970; only metadata is read, as a no-op build stats
// every file of the project.
bool fileTime(const QByteArray &path, quint32 *time)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    *time = quint32(st.st_mtime);
    return true;
#else
    const QFileInfo info(QString::fromUtf8(path));
    if (!info.exists())
        return false;
    const QDateTime modified = info.lastModified();
    *time = modified.isValid() ? quint32(modified.toSecsSinceEpoch())
                               : std::numeric_limits<quint32>::max();
    return true;
#endif
}

// Copies of an environment share its data, in which Qt converts names and
// values on first use without a lock: runners starting tools at once free
// strings another runner still reads. Each runner gets data of its own.
QProcessEnvironment unsharedCopy(const QProcessEnvironment &env)
{
    QProcessEnvironment copy;
    const QStringList names = env.keys();
    for (const QString &name : names)
        copy.insert(name, env.value(name));
    return copy;
}

} // namespace

Builder::Builder(int threadCount, bool stopOnError, bool trackHeaders, QObject *parent)
    : QThread(parent)
    , stopOnError(stopOnError)
    , trackHeaders(trackHeaders)
{
    connect(this, &QThread::started, this, &Builder::onStarted, Qt::QueuedConnection);
    if (threadCount < 1)
        threadCount = qMax(1, QThread::idealThreadCount());
    runners.reserve(threadCount);
    for (int i = 0; i < threadCount; ++i) {
        auto runner = new Runner(this);
        connect(runner, &QThread::finished, this, &Builder::onFinished);
        runners.append(runner);
    }
}

// Deleting a builder mid-run must not destroy running threads.
Builder::~Builder()
{
    cancelled = true;
    done = true;
    waitForRunners();
    quit();
    wait();
    m_runs.load(std::memory_order_acquire);
}

void Builder::start(const QList<Operation> &ops, const QString &sourceDir,
                    const QString &buildDir, const QProcessEnvironment &env, bool complete)
{
    if (isRunning()) {
        // Until the end is announced the run, or its end, is still under
        // way; waiting here would block the end it waits for.
        if (!quitting)
            return;
        wait(); // the last run's thread is leaving its event loop
        m_runs.load(std::memory_order_acquire);
    }
    quitting = false;
    this->ops = ops;
    this->buildDir = buildDir;
    this->sourceDir = sourceDir;
    success = complete;
    cancelled = false;
    done = false;
    currentGroup = 0;
    progress = 0;
    currentProduct.clear();
    idle.clear();
    for (Runner *runner : qAsConst(runners)) {
        runner->env = unsharedCopy(env);
        idle.append(runner);
    }
    if (trackHeaders)
        deps = CppTools::CppModelManager::instance()->snapshot().dependencyTable();
    ++pendingStarts;
    QThread::start(QThread::InheritPriority);
    if (!isRunning()) // no thread could be made: no started() will come for this start
        --pendingStarts;
}

// Only QThread's event loop. Qt's own locking is not instrumented, so the
// thread sanitizer sees the thread's end through this release alone.
void Builder::run()
{
    QThread::run();
    m_runs.fetch_add(1, std::memory_order_release);
}

bool Builder::isOutdated(const Operation &op) const
{
    if (op.op == LuaScript)
        return true;
    const QByteArray out = op.getOutFile();
    quint32 outTime = 0;
    if (out.isEmpty() || !fileTime(out, &outTime))
        return true;
    for (const Parameter &p : op.params) {
        if (p.kind != InFile)
            continue;
        quint32 inTime = 0;
        if (p.value.isEmpty() || !fileTime(p.value, &inTime) || inTime > outTime)
            return true;
        if (trackHeaders && op.op == Compile
            && deps.findNewerInclude(QFileInfo(QString::fromUtf8(p.value)).absoluteFilePath(),
                                     outTime)) {
            return true;
        }
    }
    return false;
}

void Builder::onStarted()
{
    // A run cancelled before its started() arrived may have been followed by
    // the next one already: only the last start's notification counts.
    if (--pendingStarts > 0 || cancelled)
        return;
    emit taskStarted(QStringLiteral("TARN build run"), ops.size());
    scheduleNext();
}

void Builder::scheduleNext()
{
    if (done)
        return;
    if (ops.isEmpty() || (stopOnError && !success)) {
        endRun();
        return;
    }
    while (!ops.isEmpty() && !idle.isEmpty()) {
        const int group = ops.first().group;
        if (group != currentGroup) {
            if (idle.size() != runners.size())
                break;
            currentGroup = group;
        }
        startOne();
    }
    if (ops.isEmpty() && idle.size() == runners.size())
        endRun();
}

bool Builder::startOne()
{
    const Operation op = ops.takeFirst();
    emit taskProgress(++progress);
    if (op.op == TN_EnteringProduct) {
        currentProduct = QString::fromUtf8(op.command);
        return false;
    }
    if (!isOutdated(op))
        return false;
    if (!currentProduct.isEmpty()) {
        emit reportCommandDescription(QString(), QLatin1String("    # running ") + currentProduct);
        currentProduct.clear();
    }
    Runner *runner = idle.takeFirst();
    runner->workingDir = buildDir;
    runner->prepare(op);
    emit reportCommandDescription(QString(), QLatin1String("    ") + runner->cmd + QLatin1Char(' ')
                                                 + runner->args.join(QLatin1Char(' ')));
    runner->start(QThread::InheritPriority);
    return true;
}

void Builder::waitForRunners()
{
    for (Runner *runner : qAsConst(runners))
        runner->wait();
}

void Builder::endRun()
{
    done = true;
    waitForRunners();
    // Queued behind the runners' finished notifications, so that every
    // result is reported before the run's end.
    QMetaObject::invokeMethod(this, "onQuit", Qt::QueuedConnection);
}

// The thread is told to leave first, so that a handler of taskFinished can
// start the next run (or delete the builder).
void Builder::onQuit()
{
    quitting = true;
    quit();
    emit taskFinished(success);
}

void Builder::onFinished()
{
    auto runner = static_cast<Runner *>(sender());
    runner->acquireResults();
    emit reportResult(runner->success, runner->output);
    if (!runner->success)
        success = false;
    if (cancelled)
        return;
    idle.append(runner);
    scheduleNext();
}

void Builder::onCancel()
{
    cancelled = true;
    waitForRunners();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isRunning() || done)
                return;
            done = true;
            quitting = true;
            quit();
            emit taskFinished(false);
        },
        Qt::QueuedConnection);
}

} // namespace tarn
