/*
 * Parses sets of C/C++ files on a pool thread and feeds the results into the shared code model.
 * refreshSourceFiles() copies header paths, working copy and file set into a ParseParams, queues a
 * task and returns its future; the task calls parse(), which picks one of two loops. index() runs
 * a single source processor over all files, while indexFindErrors() parses each one like an open
 * editor and hands its diagnostics to a WriteTaskFileForDiagnostics. Both loops go through
 * waitWhilePaused() before each file, so pause and cancel take effect between files, not within
 * one.
 */
#include "builtinindexingsupport.h"

#include "builtineditordocumentparser.h"
#include "builtinsymbolsearcher.h"
#include "checksymbols.h"
#include "cppmodelmanager.h"
#include "cppsourceprocessor.h"
#include "projectpart.h"

#include <core/progressmanager/progressmanager.h>
#include <cplusplus/lookupcontext.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureInterface>
#include <QTextStream>
#include <QThreadPool>
#include <QTime>

#include <algorithm>
#include <exception>

using namespace CPlusPlus;

namespace CppTools::Internal {

namespace {

// Input of one run, captured by value in the queued task. The run therefore works on the state at
// the time of the request, however long it waits in the pool.
struct ParseParams
{
    ProjectPart::HeaderPaths headerPaths;
    WorkingCopy workingCopy;
    QSet<QString> sourceFiles;
};

bool isSourceFile(const QString &fileName)
{
    return ProjectFile::isSource(ProjectFile::classify(fileName));
}

// Sources first, then headers; each group in the set's order unless sorted.
QStringList sourcesThenHeaders(const QSet<QString> &files, bool sorted)
{
    QStringList sources;
    QStringList headers;
    for (const QString &file : files)
        (isSourceFile(file) ? sources : headers).append(file);
    if (sorted) {
        std::sort(sources.begin(), sources.end());
        std::sort(headers.begin(), headers.end());
    }
    return sources + headers;
}

// Returns false when the run was canceled.
bool waitWhilePaused(QFutureInterface<void> &future)
{
    // The cancel test comes after the wait, so a run that is canceled while paused stops before
    // the next file.
    if (future.isPaused())
        future.waitForResume();
    return !future.isCanceled();
}

// The order of files matters here: processingHeaders is set at the first header and never cleared,
// which works because no source follows a header. For a.cpp, b.cpp, x.h and y.h the steps are
// configuration, a.cpp, reset, configuration, b.cpp, reset, configuration, x.h, y.h.
void index(QFutureInterface<void> &future, const ParseParams &params)
{
    const std::unique_ptr<CppSourceProcessor> sourceProcessor(
            CppModelManager::createSourceProcessor());
    sourceProcessor->setHeaderPaths(params.headerPaths);
    sourceProcessor->setWorkingCopy(params.workingCopy);

    const QStringList files = sourcesThenHeaders(params.sourceFiles, false);
    // All files of the set leave the processor's snapshot before the first one is processed, so
    // none of them meets an old document of another.
    for (const QString &file : files)
        sourceProcessor->removeFromSnapshot(file);
    sourceProcessor->setPendingFiles(QSet<QString>(files.begin(), files.end()));

    CppModelManager *cmm = CppModelManager::instance();
    const QString conf = CppModelManager::configurationFileName();
    const ProjectPart::HeaderPaths fallbackHeaderPaths = cmm->headerPaths();
    LanguageFeatures defaultFeatures;
    // All bits set: a file that belongs to no project part is parsed with each language feature
    // switched on.
    defaultFeatures.flags = ~quint32(0);
    bool processingHeaders = false;

    for (const QString &file : files) {
        if (!waitWhilePaused(future))
            break;

        const QList<ProjectPart::Ptr> parts = cmm->projectPartsForFile(file);
        // A file may belong to several project parts; the first one alone decides language
        // features and header paths.
        const ProjectPart::Ptr part = parts.isEmpty() ? ProjectPart::Ptr() : parts.first();
        sourceProcessor->setLanguageFeatures(part ? part->languageFeatures : defaultFeatures);

        const bool isSource = isSourceFile(file);
        if (isSource) {
            sourceProcessor->run(conf);
        } else if (!processingHeaders) {
            // The last source has reset the environment, so the configuration has to be run once
            // more before the first header. Later headers find it still in place.
            sourceProcessor->run(conf);
            processingHeaders = true;
        }

        sourceProcessor->setHeaderPaths(part ? part->headerPaths : fallbackHeaderPaths);
        sourceProcessor->run(file);

        // Progress comes from what is still pending, not from the loop's position: with 10 files
        // and 7 pending it is 3.
        future.setProgressValue(files.size() - sourceProcessor->pendingFiles().size());

        // Each source starts from the configuration alone; headers build on
        // what came before them.
        if (isSource)
            sourceProcessor->resetEnvironment();
    }
}

// Handles the files in sorted order, which keeps the task files of two runs comparable. Each file
// gets its own parser, so nothing carries over from one file to the next.
void indexFindErrors(QFutureInterface<void> &future, const ParseParams &params)
{
    const QStringList files = sourcesThenHeaders(params.sourceFiles, true);
    WriteTaskFileForDiagnostics taskFileWriter;
    QElapsedTimer timer;
    timer.start();

    for (int i = 0, end = files.size(); i < end; ++i) {
        if (!waitWhilePaused(future))
            break;

        const QString file = files.at(i);
        qDebug("FindErrorsIndexing: \"%s\"", qPrintable(file));

        // Parsed as an open editor would, against the model's working copy
        // of now, not the run's.
        BuiltinEditorDocumentParser parser(file);
        // The check pass below needs the source text and the AST, so the parser must keep them.
        // They are dropped by hand once the pass has finished, which keeps memory from growing
        // with the number of files.
        parser.setReleaseSourceAndAst(false);
        parser.update(BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
        const Document::Ptr document = parser.document();
        ORB_ASSERT(document, return);

        taskFileWriter.process(document);

        const LookupContext context(document, parser.snapshot());
        // The wait is needed before dropSourceAndAst(): the pass walks this document's AST on its
        // own and would otherwise lose it while running.
        CheckSymbols::createAndStart(document, context, {}).waitForFinished();

        document->dropSourceAndAst();
        future.setProgressValue(i + 1);
    }

    // The format cuts off milliseconds, so adding 500 rounds to the nearest second: 1600 ms
    // becomes 2100 ms and prints as 00:00:02.
    const QTime format = QTime(0, 0, 0, 0).addMSecs(int(timer.elapsed()) + 500);
    const QString time = format.toString(QLatin1String("hh:mm:ss"));
    qDebug("FindErrorsIndexing: Finished after %s.", qPrintable(time));
}

// Ends the same way whether the loop completed, was canceled or threw: progress goes to its
// maximum and the refresh is announced for the whole requested set. An empty set returns early and
// announces nothing.
void parse(QFutureInterface<void> &future, const ParseParams &params)
{
    const QSet<QString> &files = params.sourceFiles;
    if (files.isEmpty())
        return;

    future.setProgressRange(0, files.size());
    // On a pool thread an exception would end the program: out of memory on
    // one file ends the run instead, as a cancel does.
    try {
        if (BuiltinIndexingSupport::isFindErrorsIndexingActive())
            indexFindErrors(future, params);
        else
            index(future, params);
    } catch (const std::exception &e) {
        qWarning("Parsing C/C++ files stopped: %s", e.what());
    }

    future.setProgressValue(files.size());
    CppModelManager::instance()->emitSourceFilesRefreshed(files);
}

// Tabs and line breaks would split a task line.
QString taskField(QString text)
{
    // Each character is replaced by exactly one space, so the length stays the same: "a", tab, "b"
    // becomes "a b". The text is a by-value copy, and the caller's string is left as it was.
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

BuiltinIndexingSupport::BuiltinIndexingSupport()
{
    // The synchronizer waits for its futures when it is destroyed. With this setting it cancels
    // them first, so destruction waits for the current file at most and not for a full run.
    m_synchronizer.setCancelOnWait(true);
}

BuiltinIndexingSupport::~BuiltinIndexingSupport() = default;

bool BuiltinIndexingSupport::isFindErrorsIndexingActive()
{
    // The environment is read once, at the first call. A later change of the variable has no
    // effect in this process.
    static const bool active = qgetenv("ORB_FIND_ERRORS_INDEXING") == "1";
    return active;
}

QFuture<void> BuiltinIndexingSupport::refreshSourceFiles(const QSet<QString> &sourceFiles,
                                                         IndexingProgressMode mode)
{
    CppModelManager *mgr = CppModelManager::instance();

    ParseParams params;
    params.headerPaths = mgr->headerPaths();
    params.workingCopy = mgr->workingCopy();
    params.sourceFiles = sourceFiles;

    QFutureInterface<void> futureInterface;
    futureInterface.reportStarted();
    const QFuture<void> result = futureInterface.future();
    // The task holds its own copies of the future interface and the parameters. A run canceled
    // while still queued skips parse(), but reportFinished() is called regardless, since anyone
    // waiting on the future would otherwise hang.
    std::function<void()> task = [futureInterface, params]() mutable {
        Utils::Internal::passThroughPool();
        if (!futureInterface.isCanceled())
            parse(futureInterface, params);
        futureInterface.reportFinished();
        Utils::Internal::passThroughPool();
    };
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(std::move(task));

    // Pruning starts only once more than 10 futures are held. With 11 of which 9 are finished or
    // canceled, 2 are put back and the new one makes 3. clearFutures() merely forgets the futures
    // and does not wait for them.
    if (m_synchronizer.futures().size() > 10) {
        const QList<QFuture<void>> futures = m_synchronizer.futures();
        m_synchronizer.clearFutures();
        for (const QFuture<void> &future : futures) {
            if (!(future.isFinished() || future.isCanceled()))
                m_synchronizer.addFuture(future);
        }
    }
    m_synchronizer.addFuture(result);

    // A run over a single file shows no progress unless the caller asked for ProgressAlways.
    if (mode == ProgressAlways || sourceFiles.size() > 1) {
        Core::ProgressManager::addTask(
                result, QCoreApplication::translate("CppTools::Internal::BuiltinIndexingSupport",
                                                    "Parsing C/C++ Files"),
                Core::Id("CppTools.Task.Index"));
    }

    return result;
}

// The searcher gets the model's snapshot as it is now. It is created without a QObject parent, so
// the caller has to see to its deletion.
SymbolSearcher *BuiltinIndexingSupport::createSymbolSearcher(const SymbolSearcher::Parameters &parameters,
                                                             const QSet<QString> &fileNames)
{
    return new BuiltinSymbolSearcher(CppModelManager::instance()->snapshot(), parameters, fileNames);
}

class WriteTaskFileForDiagnostics::Private
{
public:
    // Declared before the stream that writes to it: members are destroyed in reverse order, so the
    // stream goes first while its device still exists.
    QFile file;
    QTextStream out;
};

WriteTaskFileForDiagnostics::WriteTaskFileForDiagnostics(const QString &folder)
    : d(new Private)
{
    const QString base = (folder.isEmpty() ? QDir::tempPath() : folder)
            + QLatin1String("/orb_findErrorsIndexing.diagnostics.")
            + QDateTime::currentDateTime().toString(QLatin1String("yyMMdd_HHmm"));
    const QString suffix = QLatin1String(".tasks");
    // Never write into a file someone else put there.
    for (int n = 0; n < 1000; ++n) {
        d->file.setFileName(n ? base + QLatin1Char('-') + QString::number(n) + suffix
                              : base + suffix);
        // NewOnly makes the open fail on an existing name, with no gap between test and creation.
        // The loop then tries the next name: n = 2 gives the base, "-2" and ".tasks".
        if (d->file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly)) {
            d->file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        }
        // The open failed although no such file exists, as with a missing folder. Another number
        // would not help, so the loop ends and the error is reported below.
        if (!d->file.exists())
            break;
    }
    if (!d->file.isOpen()) {
        fprintf(stderr, "FindErrorsIndexing: Cannot open task file \"%s\": %s\n",
                qPrintable(d->file.fileName()), qPrintable(d->file.errorString()));
        return;
    }
    d->out.setDevice(&d->file);
    qDebug("FindErrorsIndexing: Task file for diagnostics is \"%s\".",
           qPrintable(d->file.fileName()));
}

WriteTaskFileForDiagnostics::~WriteTaskFileForDiagnostics()
{
    qDebug("FindErrorsIndexing: %d diagnostic messages written to \"%s\".",
           m_processedDiagnostics, qPrintable(d->file.fileName()));
    d->out.flush();
    d->file.close();
}

QString WriteTaskFileForDiagnostics::fileName() const
{
    return d->file.fileName();
}

bool WriteTaskFileForDiagnostics::isOpen() const
{
    return d->file.isOpen();
}

// A null document is ignored. Diagnostics are counted even when the task file could not be opened,
// so the count tells what was found. Levels other than warning, error and fatal leave the type
// column empty.
void WriteTaskFileForDiagnostics::process(const Document::Ptr &document)
{
    if (!document)
        return;
    const QString fileName = taskField(document->fileName());
    for (const Document::DiagnosticMessage &message : document->diagnosticMessages()) {
        ++m_processedDiagnostics;
        QString type;
        switch (message.level()) {
        case Document::DiagnosticMessage::Warning:
            type = QLatin1String("warn");
            break;
        case Document::DiagnosticMessage::Error:
        case Document::DiagnosticMessage::Fatal:
            type = QLatin1String("err");
            break;
        default:
            break;
        }
        if (d->file.isOpen()) {
            d->out << fileName << '\t' << message.line() << '\t' << type << '\t'
                   << taskField(message.text()) << '\n';
        }
    }
}

} // namespace CppTools::Internal
