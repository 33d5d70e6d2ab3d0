/*
 * Parses a Tarn file on a separate thread and reads out of the new engine what the project needs,
 * so that the receiver need not ask the engine again. The constructor starts run, which fills a
 * TarnParseResult without a lock and then publishes it under m_mutex together with m_finished. The
 * owner learns of the end through waitForFinished, isFinished or the finished callback, and then
 * takes the result. The feed, its hash and the file list are derived from the engine and the node
 * tree in that order.
 */
#include "tarnparseworker.h"

#include <QCryptographicHash>
#include <QHash>

#include <chrono>

namespace TarnProjectManager::Internal {

namespace {

// The module files, product files and sources with their headers.
void collectFiles(const TarnNodes::ModuleData &module, QSet<QString> &files)
{
    files.insert(module.fsPath);
    for (const TarnNodes::ProductData &product : module.products) {
        // A compiled product has its list in the node data already; for the others the engine is
        // asked.
        const QStringList sources = product.compiled ? product.files
                                                     : product.product.getSources(true, false);
        for (const QString &source : sources)
            files.insert(source);
        files.insert(product.loc.file);
    }
    for (const TarnNodes::ModuleData &sub : module.subs)
        collectFiles(sub, files);
}

// By designator; one that stands twice is read again.
void collectCompiled(const TarnNodes::ModuleData &module,
                     QHash<QString, const TarnNodes::ProductData *> &products)
{
    for (const TarnNodes::ProductData &product : module.products) {
        if (!product.compiled)
            continue;
        const auto it = products.constFind(product.designator);
        // The second product of a designator turns the entry into null, and a third finds that
        // null entry and keeps it. The lookup in feedPartsOf then gives null, just as for an
        // unknown designator.
        products.insert(product.designator, it == products.cend() ? &product : nullptr);
    }
    for (const TarnNodes::ModuleData &sub : module.subs)
        collectCompiled(sub, products);
}

QByteArray hashOf(const QList<TarnParseResult::FeedPart> &parts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The end marks keep different lists apart: "ab" alone gives ab, 0, 1, while "a" and "b" give
    // a, 0, b, 0, 1. The length is passed with the zero byte because a plain C string would end
    // before it.
    const auto add = [&hash](const QStringList &texts) {
        for (const QString &text : texts) {
            hash.addData(text.toUtf8());
            hash.addData("\0", 1);
        }
        hash.addData("\1", 1);
    };
    for (const TarnParseResult::FeedPart &part : parts) {
        add({part.designator, part.loc.file, QString::number(part.loc.row),
             QString::number(part.loc.col)});
        for (const QStringList &setting : part.settings)
            add(setting);
        add(part.sources);
    }
    return hash.result();
}

} // namespace

QList<TarnParseResult::FeedPart> TarnParseResult::feedPartsOf(const tarn::Project &project,
                                                              const TarnNodes::ModuleData *tree)
{
    // The pointers lead into the tree's data, so the tree must stay unchanged while the parts are
    // built.
    QHash<QString, const TarnNodes::ProductData *> compiled;
    if (tree)
        collectCompiled(*tree, compiled);
    QList<FeedPart> parts;
    for (const tarn::Product &product : project.getProducts(2, true)) {
        const QString designator = product.getDesig();
        const TarnNodes::ProductData *data = compiled.value(designator);
        const bool reuse = data && !product.hasGeneratedSources();
        parts.append({designator, product.getLoc(), product.getIncludePaths(),
                      reuse ? data->files : product.getSources(true, true)});
    }
    return parts;
}

QList<TarnParseResult::Application> TarnParseResult::applicationsOf(const tarn::Project &project)
{
    QList<Application> result;
    for (const tarn::Product &product : project.getProducts(1, true))
        result.append({product.getExecutableName(true), product.getLoc().file, product.getArtifacts()});
    return result;
}

// The thread gets its own copies of the arguments, but the sink is a bare pointer and must outlive
// the worker. m_thread is the last member, so the mutex, the condition and the flags exist before
// run can touch them.
TarnParseWorker::TarnParseWorker(const QString &fileName, const tarn::Project::ParseParams &params,
                                 tarn::ILogSink *sink, const QSet<QString> &knownNodes,
                                 const std::function<void()> &finished,
                                 const Completion &complete)
    : m_thread(&TarnParseWorker::run, this, fileName, params, sink, knownNodes, finished,
               complete)
{
}

TarnParseWorker::~TarnParseWorker()
{
    // Set before the join, so that run can skip the steps after the engine's parse; the parse call
    // itself is not given the flag.
    m_canceled = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool TarnParseWorker::waitForFinished(int milliseconds)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // The predicate covers a parse that ended before the wait began, and false means that the time
    // ran out.
    return m_done.wait_for(locker, std::chrono::milliseconds(milliseconds),
                           [this] { return m_finished; });
}

bool TarnParseWorker::isFinished()
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    return m_finished;
}

std::unique_ptr<TarnParseResult> TarnParseWorker::takeResult()
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    return std::move(m_result);
}

void TarnParseWorker::run(const QString &fileName, const tarn::Project::ParseParams &params,
                          tarn::ILogSink *sink, const QSet<QString> &knownNodes,
                          const std::function<void()> &finished,
                          const Completion &complete)
{
    auto result = std::make_unique<TarnParseResult>(fileName);
    result->success = result->project.parse(params, sink);
    // Errors are copied for a failed parse too, since that result is also published and reported.
    result->errors = result->project.getErrors();
    if (result->success && !m_canceled) {
        const tarn::Project &project = result->project;
        result->root = project.getRoot();
        result->moduleFiles = project.getAllModuleFiles();
        result->tree = TarnNodes::moduleData(project, result->root, &knownNodes, &m_canceled);
        QSet<QString> files = result->moduleFiles;
        collectFiles(result->tree, files);
        result->files = files.values();
        // A set has no fixed order, so sorting gives the same files the same list.
        result->files.sort();
        result->feed = TarnParseResult::feedPartsOf(project, &result->tree);
        result->feedHash = hashOf(result->feed);
        result->applications = TarnParseResult::applicationsOf(project);
        if (complete && !m_canceled)
            complete(*result);
    }
    {
        // Result and flag change under one lock, so whoever sees m_finished also finds the result.
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_result = std::move(result);
        m_finished = true;
    }
    m_done.notify_all();
    // Called after the lock is released, so the callback may use isFinished or takeResult. It must
    // not destroy the worker, whose destructor would join the thread it runs on.
    if (finished)
        finished();
}

} // namespace TarnProjectManager::Internal
