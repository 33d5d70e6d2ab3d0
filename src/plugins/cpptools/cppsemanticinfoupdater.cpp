/*
 * Produces the checked document for an editor's current source, either directly in update() or on
 * the global thread pool in updateDetached(). Both entry points first cancel the latest background
 * run, then try to reuse the stored result, and only then preprocess and check the source again.
 * The result is stored under a mutex, since pool threads write it while others may read it;
 * updateDetached() also announces it through the updated signal. Pool tasks hold a plain pointer
 * to the private object, so its destructor cancels and waits for them before any of its state goes
 * away.
 */
#include "cppsemanticinfoupdater.h"

#include <cplusplus/control.h>
#include <cplusplus/translationunit.h>
#include <utils/orderedmapreduce.h>

#include <QFuture>
#include <QFutureInterface>
#include <QFutureSynchronizer>
#include <QLoggingCategory>
#include <QThreadPool>

#include <mutex>

namespace CppTools {

namespace {
// The threshold is warning, so the debug messages below appear only when this category is enabled.
Q_LOGGING_CATEGORY(log, "orb.cpptools.semanticinfoupdater", QtWarningMsg)
} // namespace

class SemanticInfoUpdaterPrivate
{
public:
    // Lets a cancelled background check stop between top-level declarations.
    class FuturizedTopLevelDeclarationProcessor : public CPlusPlus::TopLevelDeclarationProcessor
    {
    public:
        explicit FuturizedTopLevelDeclarationProcessor(const QFutureInterface<void> &future)
            : m_future(future)
        {}

        bool processDeclaration(CPlusPlus::DeclarationAST *) override { return !isCanceled(); }
        bool isCanceled() const { return m_future.isCanceled(); }

    private:
        // A copy of the interface shares its state with the original, so cancelling the future
        // returned to the updater is seen here.
        QFutureInterface<void> m_future;
    };

    explicit SemanticInfoUpdaterPrivate(SemanticInfoUpdater *q) : q(q) {}
    ~SemanticInfoUpdaterPrivate();

    void cancelFuture();
    bool reuseCurrentSemanticInfo(const SemanticInfo::Source &source, bool emitSignalWhenFinished);
    SemanticInfo update(const SemanticInfo::Source &source,
                        const CPlusPlus::Snapshot::IncludeResolver &resolver,
                        bool emitSignalWhenFinished,
                        FuturizedTopLevelDeclarationProcessor *processor);
    void setSemanticInfo(const SemanticInfo &semanticInfo, bool emitSignal);
    void updateInBackground(QFutureInterface<void> &future, const SemanticInfo::Source &source,
                            const CPlusPlus::Snapshot::IncludeResolver &resolver);

    SemanticInfo currentSemanticInfo() const;

    SemanticInfoUpdater *q;
    // Guards semanticInfo alone. The pool task does not touch future and runs, which have no lock,
    // so calls that start or cancel updates must not run concurrently with each other.
    mutable std::mutex lock;
    SemanticInfo semanticInfo;
    QFuture<void> future;
    // A cancelled run may still be finishing when the next one starts; all
    // of them use this object.
    QFutureSynchronizer<void> runs;
};

SemanticInfoUpdaterPrivate::~SemanticInfoUpdaterPrivate()
{
    future.cancel();
    runs.setCancelOnWait(true);
    // The tasks use this object through a plain pointer, so destruction may not go on until the
    // last one is done. Cancelling first keeps the wait short: a check stops at its next top-level
    // declaration.
    runs.waitForFinished();
    // Orders the runs' last writes before the destruction: the wait above
    // goes through Qt's locks, which the thread sanitizer does not see.
    const std::lock_guard<std::mutex> locker(lock);
    semanticInfo = SemanticInfo();
}

void SemanticInfoUpdaterPrivate::cancelFuture()
{
    // This only sets a flag and returns at once; the run may go on for a while and still stores
    // its result, marked incomplete.
    future.cancel();
}

SemanticInfo SemanticInfoUpdaterPrivate::currentSemanticInfo() const
{
    const std::lock_guard<std::mutex> locker(lock);
    return semanticInfo;
}

bool SemanticInfoUpdaterPrivate::reuseCurrentSemanticInfo(const SemanticInfo::Source &source,
                                                          bool emitSignalWhenFinished)
{
    // Working on one copy keeps the comparisons below consistent even if a background run stores a
    // new result meanwhile.
    const SemanticInfo current = currentSemanticInfo();
    // With a stored revision of 12, a request for 12 with the same file and snapshot is reused,
    // while one for 13 is checked anew. Two empty snapshots do not count as a match, and an
    // incomplete result is not reused.
    if (source.force || !current.complete || current.revision != source.revision
            || !current.doc || !current.doc->translationUnit()
            || !current.doc->translationUnit()->ast()
            || current.doc->fileName() != source.fileName
            || current.snapshot.isEmpty() || current.snapshot != source.snapshot) {
        return false;
    }

    // Starting from a fresh object rather than from the copy leaves the local uses empty and
    // marked as not updated.
    SemanticInfo newSemanticInfo;
    newSemanticInfo.revision = source.revision;
    newSemanticInfo.snapshot = source.snapshot;
    newSemanticInfo.doc = current.doc;
    setSemanticInfo(newSemanticInfo, emitSignalWhenFinished);
    qCDebug(log) << "re-using current semantic info, source revision:" << source.revision;
    return true;
}

SemanticInfo SemanticInfoUpdaterPrivate::update(
        const SemanticInfo::Source &source, const CPlusPlus::Snapshot::IncludeResolver &resolver,
        bool emitSignalWhenFinished, FuturizedTopLevelDeclarationProcessor *processor)
{
    SemanticInfo newSemanticInfo;
    newSemanticInfo.revision = source.revision;
    newSemanticInfo.snapshot = source.snapshot;

    const CPlusPlus::Document::Ptr doc
            = newSemanticInfo.snapshot.preprocessedDocument(source.code, source.fileName,
                                                            resolver);
    // The processor has to be in place before check(), which does the parsing that consults it.
    if (processor)
        doc->control()->setTopLevelDeclarationProcessor(processor);
    doc->check(CPlusPlus::Document::CheckWithBodies);
    if (processor) {
        // The processor lives only as long as this run.
        doc->control()->setTopLevelDeclarationProcessor(nullptr);
        // A cancellation that arrives after the last declaration also marks the result incomplete.
        // That is harmless to later requests: they check again instead of reusing it.
        if (processor->isCanceled())
            newSemanticInfo.complete = false;
    }
    newSemanticInfo.doc = doc;

    qCDebug(log) << "update() for source revision:" << source.revision
                 << "canceled:" << !newSemanticInfo.complete;

    setSemanticInfo(newSemanticInfo, emitSignalWhenFinished);
    return newSemanticInfo;
}

void SemanticInfoUpdaterPrivate::setSemanticInfo(const SemanticInfo &semanticInfo, bool emitSignal)
{
    {
        // The lock ends with this block, before the signal is emitted. A directly connected slot
        // that calls semanticInfo() would otherwise lock the same non-recursive mutex again and
        // hang.
        const std::lock_guard<std::mutex> locker(lock);
        this->semanticInfo = semanticInfo;
    }
    if (emitSignal) {
        qCDebug(log) << "emiting new info";
        emit q->updated(semanticInfo);
    }
}

void SemanticInfoUpdaterPrivate::updateInBackground(
        QFutureInterface<void> &future, const SemanticInfo::Source &source,
        const CPlusPlus::Snapshot::IncludeResolver &resolver)
{
    FuturizedTopLevelDeclarationProcessor processor(future);
    update(source, resolver, true, &processor);
}

SemanticInfoUpdater::SemanticInfoUpdater()
    : d(new SemanticInfoUpdaterPrivate(this))
{
    // Background results reach their receivers queued.
    qRegisterMetaType<SemanticInfo>("CppTools::SemanticInfo");
}

SemanticInfoUpdater::~SemanticInfoUpdater()
{
    // Blocks until the background runs have finished. A finishing run still emits through this
    // object, so the wait has to happen here, before the base class is destroyed.
    delete d;
}

SemanticInfo SemanticInfoUpdater::semanticInfo() const
{
    return d->currentSemanticInfo();
}

SemanticInfo SemanticInfoUpdater::update(const SemanticInfo::Source &source,
                                         const CPlusPlus::Snapshot::IncludeResolver &resolver)
{
    qCDebug(log) << "update() - synchronous";
    d->cancelFuture();

    if (d->reuseCurrentSemanticInfo(source, false)) {
        // Drops only the handle of the cancelled run. The run itself stays in runs, so the
        // destructor still waits for it.
        d->future = QFuture<void>();
        return d->currentSemanticInfo();
    }
    // Without a processor the check cannot be cancelled, so the returned info is complete.
    return d->update(source, resolver, false, nullptr);
}

void SemanticInfoUpdater::updateDetached(SemanticInfo::Source source,
                                         CPlusPlus::Snapshot::IncludeResolver resolver)
{
    qCDebug(log) << "updateDetached() - asynchronous";
    d->cancelFuture();

    if (d->reuseCurrentSemanticInfo(source, true)) {
        d->future = QFuture<void>();
        return;
    }

    QFutureInterface<void> futureInterface;
    // Reported as started before the task is queued, so the future counts as running while it
    // waits for a pool thread.
    futureInterface.reportStarted();
    d->future = futureInterface.future();
    // The synchronizer cannot remove single futures, so the list is emptied and the unfinished
    // ones are put back. With one finished and one running entry, it ends up holding the running
    // one and the new run; without this it would grow with each call.
    const QList<QFuture<void>> runs = d->runs.futures();
    d->runs.clearFutures();
    for (const QFuture<void> &run : runs) {
        if (!run.isFinished())
            d->runs.addFuture(run);
    }
    d->runs.addFuture(d->future);
    SemanticInfoUpdaterPrivate *priv = d;
    // The source and resolver are captured by value because the task outlives this call. The
    // lambda is mutable since updateInBackground() and reportFinished() need a non-const
    // interface.
    std::function<void()> task = [priv, futureInterface, source, resolver]() mutable {
        Utils::Internal::passThroughPool();
        // Also when cancelled before it started: the owner hears of it.
        priv->updateInBackground(futureInterface, source, resolver);
        // This must come last: once it is reported, the destructor may stop waiting and the
        // private object may be gone.
        futureInterface.reportFinished();
    };
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(std::move(task), 0);
}

} // namespace CppTools
