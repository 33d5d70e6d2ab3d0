/*
 * Turns an engine's walk over the selected targets into work: building, or deleting what was
 * built. The walk runs in the job constructors, through static callbacks that reach their state by
 * the data pointer; start() then works from the stored list and does not visit the engine again. A
 * build hands its grouped operations to a Builder, whose signals are relayed as the job's own.
 * Cleaning runs synchronously inside start() and tests a file against the build directory before
 * removing it.
 */
#include "tarnjobs.h"

#include "engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace tarn {

Q_LOGGING_CATEGORY(jobsLog, "vortane.tarn.jobs", QtWarningMsg)

// OpCollector

QByteArray OpCollector::intern(const char *text)
{
    // A null text becomes an empty array. Equal texts come back as implicitly shared copies of one
    // stored array, so a text repeated over many operations is kept once.
    const QByteArray key(text ? text : "");
    auto it = strings.constFind(key);
    if (it == strings.constEnd())
        it = strings.insert(key, key);
    return it.value();
}

int OpCollector::beginOp(int op, const char *command, int toolchain, int os, void *data)
{
    auto c = static_cast<OpCollector *>(data);
    // Starts from a blank operation, so no parameter of the previous one carries over.
    c->current = Builder::Operation();
    c->current.op = quint8(op);
    c->current.toolchain = quint8(toolchain);
    c->current.os = quint8(os);
    c->current.command = c->intern(command);
    // Outside a parallel section an operation gets a group of its own; inside, it keeps the number
    // fork() set. From 4: an operation gets 5, fork(3) makes 6 for those within, fork(-1) closes
    // the section, and the next operation gets 7.
    if (!c->inParallel)
        ++c->opCounter;
    c->current.group = c->opCounter;
    if (op == 9) // entering a product: no end follows
        c->ops.append(c->current);
    return 0;
}

void OpCollector::param(int kind, const char *value, void *data)
{
    auto c = static_cast<OpCollector *>(data);
    Builder::Parameter parameter;
    parameter.kind = quint8(kind);
    parameter.value = c->intern(value);
    c->current.params.append(parameter);
}

void OpCollector::endOp(void *data)
{
    auto c = static_cast<OpCollector *>(data);
    c->ops.append(c->current);
}

void OpCollector::fork(int n, void *data)
{
    auto c = static_cast<OpCollector *>(data);
    // A count of 0 opens a section without a new group number; a negative count closes it.
    if (n > 0)
        ++c->opCounter;
    c->inParallel = n >= 0;
}

// BuildJob

class BuildJob::Imp : public Builder
{
public:
    using Builder::Builder;

    QProcessEnvironment env;
    QString rootBuildDir;
    QString rootSourceDir;
    QList<Builder::Operation> ops;
    bool complete = true;
};

BuildJob::BuildJob(QObject *parent, Engine *engine, const QProcessEnvironment &env,
                   const QByteArrayList &targets, int threadCount, bool stopOnError,
                   bool trackHeaders)
    : AbstractJob(parent)
{
    // Failures of both are reported through the engine's logger. A product
    // the engine cannot turn into operations (a source of a type it does not
    // build, say) fails the build: what was collected before it is not all
    // that was asked for.
    engine->createBuildDirs();
    OpCollector collector;
    const bool complete = engine->visit(OpCollector::beginOp, OpCollector::param,
                                        OpCollector::endOp, OpCollector::fork, &collector, targets);

    imp = new Imp(threadCount, stopOnError, trackHeaders, nullptr);
    imp->env = env;
    const int globals = engine->getGlobals();
    imp->rootBuildDir = engine->getPath(globals, "root_build_dir");
    imp->rootSourceDir = engine->getPath(globals, "root_source_dir");
    imp->ops = std::move(collector.ops);
    imp->complete = complete;

    connect(imp, &Builder::taskStarted, this, &AbstractJob::taskStarted);
    connect(imp, &Builder::taskProgress, this, &AbstractJob::taskProgress);
    connect(imp, &Builder::taskFinished, this, &AbstractJob::taskFinished);
    connect(imp, &Builder::reportCommandDescription, this, &BuildJob::reportCommandDescription);
    connect(imp, &Builder::reportResult, this, &BuildJob::reportResult);
}

BuildJob::~BuildJob()
{
    // Deletion waits for the event loop, so a job destroyed in answer to one of imp's signals does
    // not delete the sender while it is still emitting.
    imp->deleteLater();
}

QList<Builder::Operation> BuildJob::operations() const
{
    return imp->ops;
}

void BuildJob::start()
{
    imp->start(imp->ops, imp->rootSourceDir, imp->rootBuildDir, imp->env, imp->complete);
}

void BuildJob::cancel()
{
    // Called by name: direct in imp's thread, queued from another one.
    QMetaObject::invokeMethod(imp, "onCancel", Qt::AutoConnection);
}

void BuildJob::reportResult(bool success, const QStringList &stdErr)
{
    // Queued connections need the registered type to carry the argument; repeating the call is
    // harmless.
    qRegisterMetaType<tarn::ProcessResult>("tarn::ProcessResult");
    emit reportProcessResult({success, imp->rootBuildDir, stdErr});
}

// CleanJob

namespace {

void collectOutput(int kind, const char *value, void *data)
{
    if (kind == 1) // an output file
        static_cast<QStringList *>(data)->append(QString::fromUtf8(value));
}

// Whether path lies below dir, with no symbolic link on the way down.
bool isInside(const QString &dir, const QString &path)
{
    const QString root = QDir::cleanPath(QDir(dir).absolutePath());
    const QString clean = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    // The added slash keeps /b/out2 from counting as below /b/out.
    if (root.isEmpty() || !clean.startsWith(root + '/'))
        return false;
    // For /b/out/a/x.o under /b/out this tests /b/out/a and stops. Neither the root nor the file
    // itself is tested for being a link.
    for (QString parent = QFileInfo(clean).path(); parent.size() > root.size();
         parent = QFileInfo(parent).path()) {
        if (QFileInfo(parent).isSymLink())
            return false;
    }
    return true;
}

} // namespace

CleanJob::CleanJob(QObject *parent, Engine *engine, const QByteArrayList &targets)
    : AbstractJob(parent)
{
    // The pointer must be to a QStringList, as collectOutput() casts it back to that.
    engine->visit(nullptr, collectOutput, nullptr, nullptr, &files, targets);
    m_buildDir = engine->getPath(engine->getGlobals(), "root_build_dir");
}

void CleanJob::start()
{
    emit taskStarted(tr("Cleaning TARN project"), files.size());
    bool success = true;
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const QFileInfo info(file);
        // exists() follows links, so a dangling link needs the second test to reach the refusal
        // below.
        if (!info.exists() && !info.isSymLink()) {
            // already gone
        } else if (!isInside(m_buildDir, file) || info.isSymLink() || !info.isFile()) {
            // A refused file is logged and leaves success alone; a failed removal clears it, and
            // the loop goes on either way.
            qCWarning(jobsLog, "not deleted, not a file below the build directory: %s",
                      qPrintable(file));
        } else if (!QFile::remove(file)) {
            errors.append({tr("cannot delete %1").arg(QDir::toNativeSeparators(file)), file, 0, 0});
            success = false;
        }
        emit taskProgress(i);
    }
    emit taskFinished(success);
}

} // namespace tarn
