/*
 * Finds the uses of a C++ symbol or a macro, lists them in the search results pane and replaces
 * them on request. Each search opens a SearchResult and starts a task in the global thread pool,
 * which picks candidate files, maps them to usages and reports these through a QFuture. A
 * QFutureWatcher, paired with its SearchResult in m_runningSearches, hands them on as they arrive.
 * A symbol search can be repeated, because its result stores a chain of id strings instead of a
 * symbol pointer, and the symbol is found again by that chain in a fresh parse.
 */
#include "cppfindreferences.h"

#include "cppmodelmanager.h"
#include "cpptoolsreuse.h"
#include "workingcopy.h"

#include <core/editormanager/editormanager.h>
#include <core/find/searchresult.h>
#include <core/find/searchresultwindow.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <texteditor/basefilefind.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>
#include <utils/textfileformat.h>

#include <QDebug>
#include <QDir>
#include <QFutureInterface>
#include <QHash>
#include <QSet>
#include <QTextCodec>
#include <QThreadPool>
#include <QtConcurrentMap>

#include <functional>

using namespace CPlusPlus;

namespace CppTools::Internal {

namespace {

// Null for a null symbol, for one without a name and for names that have no identifier, such as
// operator names. The rest of the code treats all of these as unnamed.
const Identifier *identifierOf(const Symbol *symbol)
{
    return symbol && symbol->name() ? symbol->name()->identifier() : nullptr;
}

// A lookup in the document's identifier table, much cheaper than a check. It tells only that the
// spelling occurs, not that it means the searched symbol. The id must not be null.
bool knowsIdentifier(const Document::Ptr &document, const Identifier *id)
{
    return document->control()->findIdentifier(id->chars(), id->size()) != nullptr;
}

// The map step of a symbol search: the uses in one file.
class ProcessFile
{
public:
    using result_type = QList<Usage>;

    ProcessFile(const WorkingCopy &workingCopy, const Snapshot &snapshot,
                const Document::Ptr &symbolDocument, Symbol *symbol,
                QFutureInterface<Usage> *future, const QTextCodec *codec)
        : m_workingCopy(workingCopy), m_snapshot(snapshot), m_symbolDocument(symbolDocument),
          m_symbol(symbol), m_future(future), m_codec(codec)
    {}

    // Runs in several pool threads at once, so it works on const members and locals and hands its
    // usages to UpdateUI instead of reporting them itself.
    QList<Usage> operator()(const Utils::FileName &fileName) const
    {
        Utils::Internal::passThroughPool();
        QList<Usage> usages;
        m_future->waitForResume();
        // The blocking map-reduce isn't told of a cancel and still calls this for each remaining
        // file. Returning an empty list here lets it run out quickly.
        if (m_future->isCanceled())
            return usages;
        const Identifier *symbolId = identifierOf(m_symbol);
        // A file whose snapshot document lacks the identifier is dropped before it is read or
        // preprocessed. A file without a document in the snapshot goes on to the full path.
        if (const Document::Ptr previous = m_snapshot.document(fileName)) {
            if (!knowsIdentifier(previous, symbolId))
                return usages;
        }
        const QByteArray source = getSource(fileName, m_workingCopy, m_codec);
        Document::Ptr document;
        // The document the symbol came from is used as it stands, with its symbols already in
        // place. Any other file gets a new document made from its current source.
        const bool isSymbolDocument = m_symbolDocument
                && Utils::FileName::fromString(m_symbolDocument->fileName()) == fileName;
        if (isSymbolDocument) {
            document = m_symbolDocument;
        } else {
            document = m_snapshot.preprocessedDocument(source, fileName);
            // Tokenizing is enough to fill the identifier table, so the test below can spare a
            // file the far more costly check when preprocessing left no trace of the name.
            document->tokenize();
        }
        if (knowsIdentifier(document, symbolId)) {
            if (!isSymbolDocument)
                document->check(Document::CheckWithBodies);
            FindUsages find(source, document, m_snapshot);
            find(m_symbol);
            usages = find.usages();
        }
        // A pause takes effect between steps, not inside them: a worker that was busy with a file
        // when the user paused finishes it and then holds its usages back here.
        m_future->waitForResume();
        return usages;
    }

private:
    const WorkingCopy m_workingCopy;
    const Snapshot m_snapshot;
    const Document::Ptr m_symbolDocument;
    // Not owned. The document it belongs to has to stay alive for the whole search.
    Symbol *const m_symbol;
    // Belongs to the running task. The pointer stays valid because mapReduce() blocks that task
    // until the last file is done.
    QFutureInterface<Usage> *const m_future;
    const QTextCodec *const m_codec;
};

// The reduce step: every usage goes straight to the future, in file order.
class UpdateUI
{
public:
    explicit UpdateUI(QFutureInterface<Usage> *future) : m_future(future) {}

    // The accumulator stays empty, since usages leave through the future. Reading the progress
    // value and writing it back plus one is two steps, which is sound only because
    // SequentialReduce lets one thread reduce at a time.
    void operator()(QList<Usage> &, const QList<Usage> &usages) const
    {
        for (const Usage &usage : usages)
            m_future->reportResult(usage);
        m_future->setProgressValue(m_future->progressValue() + 1);
    }

private:
    QFutureInterface<Usage> *const m_future;
};

// Gives up the task's own pool slot while the map-reduce waits, so that the
// map-reduce finishes even on a pool of one thread.
template <typename Map>
void mapReduce(QFutureInterface<Usage> &future, const Utils::FileNameList &files,
               const Map &map)
{
    // One step per file: with three files the value goes 0, 1, 2, 3, however many usages each file
    // yields.
    future.setProgressRange(0, files.size());
    // Counted by file, not by result.
    future.setProgressValue(0);
    QThreadPool::globalInstance()->releaseThread();
    Utils::Internal::passThroughPool();
    // Blocks until all files are reduced. With UnorderedReduce a file is reduced when its map step
    // is done, so results follow the order of completion and not that of the list.
    QtConcurrent::blockingMappedReduced<QList<Usage>>(
        files, map, UpdateUI(&future),
        QtConcurrent::UnorderedReduce | QtConcurrent::SequentialReduce);
    // Pairs with releaseThread() above. Without it the pool would go on counting one thread too
    // few as active and would run more tasks than its limit.
    QThreadPool::globalInstance()->reserveThread();
    future.setProgressValue(files.size());
}

// Runs in the pool task. It chooses the files that may hold uses and leaves the real matching to
// ProcessFile.
void findUsagesInFiles(QFutureInterface<Usage> &future, const WorkingCopy &workingCopy,
                       const LookupContext &context, Symbol *symbol,
                       const QTextCodec *codec)
{
    const Identifier *symbolId = identifierOf(symbol);
    // knowsIdentifier() dereferences the identifier unchecked, both here and in the map step, so a
    // symbol without one must not get further.
    ORB_ASSERT(symbolId != 0, return);

    const Snapshot snapshot = context.snapshot();
    const Utils::FileName sourceFile = Utils::FileName::fromUtf8(symbol->fileName());
    Utils::FileNameList files{sourceFile};
    Scope *scope = symbol->enclosingScope();
    // Classes and non-static members of a namespace can be declared again in files that never
    // include this one, for example by "class Foo;" or an extern declaration. Following includes
    // would miss those, so each document of the snapshot that knows the name is taken.
    if (symbol->isClass() || symbol->isForwardClassDeclaration()
            || (scope && !symbol->isStatic() && scope->isNamespace())) {
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
            if (it.key() != sourceFile && knowsIdentifier(it.value(), symbolId))
                files.append(it.key());
        }
    } else {
        // Anything else, such as a class member, a local or a static function, is visible only
        // where its file is included, so that file and its dependents are enough.
        files += snapshot.filesDependingOn(sourceFile);
    }
    // A file listed twice would be searched twice and show each of its usages twice.
    files.removeDuplicates();
    mapReduce(future, files,
              ProcessFile(workingCopy, snapshot, context.thisDocument(), symbol, &future, codec));
}

// The map step of a macro search: the uses in one file of the macro from
// the searched macro's file.
class FindMacroUsesInFile
{
public:
    using result_type = QList<Usage>;

    FindMacroUsesInFile(const WorkingCopy &workingCopy, const Snapshot &snapshot,
                        const Macro &macro, QFutureInterface<Usage> *future,
                        const QTextCodec *codec)
        : m_workingCopy(workingCopy), m_snapshot(snapshot), m_macro(macro), m_future(future),
          m_codec(codec)
    {}

    // Needs no parse: the preprocessor has recorded in each document which macros were used and
    // where. A file the snapshot doesn't know yields nothing.
    QList<Usage> operator()(const Utils::FileName &fileName) const
    {
        Utils::Internal::passThroughPool();
        QList<Usage> usages;
        Document::Ptr document = m_snapshot.document(fileName);
        if (!document)
            return usages;
        QByteArray source;
        bool sourceRead = false;
        // A fresh preprocessing that still sees an older definition is taken
        // as it is: one rescan per file and search.
        for (bool rescanned = false;; rescanned = true) {
            // Checked on each pass, so that a pause or cancel also takes effect ahead of the
            // second scan.
            m_future->waitForResume();
            if (m_future->isCanceled())
                return QList<Usage>();
            // The first pass may have collected usages before it met a stale one. They come from
            // the outdated document and would be duplicated by the second pass.
            usages.clear();
            bool stale = false;
            const QList<Document::MacroUse> uses = document->macroUses();
            for (const Document::MacroUse &use : uses) {
                const Macro &useMacro = use.macro();
                if (useMacro.fileName() != m_macro.fileName())
                    continue;
                // Read at most once, and only when the file uses some macro from the searched
                // macro's file. Both the line texts and a possible rescan work on this same text.
                if (!sourceRead) {
                    source = getSource(fileName, m_workingCopy, m_codec);
                    sourceRead = true;
                }
                // The document was made against an older revision of the defining file. With the
                // searched macro at revision 5 and a recorded one at 3, the first pass stops here
                // and the file is preprocessed again; the second pass takes whatever revision it
                // finds. The test comes before the name comparison, because any macro of that file
                // shows the document's age.
                if (!rescanned && m_macro.fileRevision() > useMacro.fileRevision()) {
                    stale = true;
                    break;
                }
                // The defining file has matched already, so a macro of the same name defined in
                // another file isn't counted.
                if (useMacro.name() == m_macro.name()) {
                    int column;
                    const QString lineText
                            = lineAtOffset(int(use.bytesBegin()), source, &column);
                    usages.append(Usage(fileName.toString(), lineText, int(use.beginLine()),
                                        column, useMacro.decodedName().size()));
                }
            }
            if (!stale)
                break;
            document = m_snapshot.preprocessedDocument(source, fileName);
        }
        m_future->waitForResume();
        return usages;
    }

private:
    const WorkingCopy m_workingCopy;
    const Snapshot m_snapshot;
    // A reference, not a copy: it refers to the macro captured by the task's lambda in
    // findMacroUsages(), which lives until the blocking map-reduce has returned.
    const Macro &m_macro;
    QFutureInterface<Usage> *const m_future;
    const QTextCodec *const m_codec;
};

void findMacroUsagesInFiles(QFutureInterface<Usage> &future, const WorkingCopy &workingCopy,
                            const Snapshot &snapshot, const Macro &macro,
                            const QTextCodec *codec)
{
    const Utils::FileName macroFile = Utils::FileName::fromString(macro.fileName());
    // The defining file comes first in the list and is searched too, since a macro is often used
    // where it is defined.
    Utils::FileNameList files{macroFile};
    files += snapshot.filesDependingOn(macroFile);
    files.removeDuplicates();
    mapReduce(future, files, FindMacroUsesInFile(workingCopy, snapshot, macro, &future, codec));
}

// The id parts of a scope's unnamed members, made for all of them in one
// pass: made one at a time, each counts the members before it again, and a
// function of many blocks takes seconds.
class UnnamedMemberParts
{
public:
    // Must give the same text as symbolIdPart() for the same symbol, as the two are compared by
    // UidSymbolFinder. The symbol needs an enclosing scope, which is dereferenced unchecked.
    QByteArray part(Symbol *symbol)
    {
        Scope *scope = symbol->enclosingScope();
        auto parts = m_parts.find(scope);
        if (parts == m_parts.end()) {
            QHash<const Symbol *, QByteArray> made;
            QHash<QByteArray, int> counts;
            for (int i = 0; i < scope->memberCount(); ++i) {
                Symbol *member = scope->memberAt(i);
                if (identifierOf(member))
                    continue;
                const QByteArray kind = symbolTypeId(member);
                // The counter of a kind starts at 0 and goes up after use: three unnamed blocks in
                // one scope become b0, b1 and b2, while an unnamed enum among them is e0.
                made.insert(member, kind + QByteArray::number(counts[kind]++));
            }
            parts = m_parts.insert(scope, made);
        }
        const auto made = parts->constFind(symbol);
        // A symbol can name a scope as its enclosing one without being in that scope's member
        // list. It then gets its part the slow way.
        return made != parts->cend() ? *made : symbolIdPart(symbol);
    }

private:
    QHash<const Scope *, QHash<const Symbol *, QByteArray>> m_parts;
};

// Finds a symbol again by its id chain in a fresh parse of its file.
class UidSymbolFinder : public SymbolVisitor
{
public:
    explicit UidSymbolFinder(const QList<QByteArray> &idChain) : m_idChain(idChain) {}

    Symbol *result() const { return m_found; }

    // Compares the symbol with the chain entry for its depth and descends only on a match, so
    // subtrees off the path are never entered. For the chain n, n|N, d,int|x the global namespace
    // is compared with entry 0, N with entry 1 and x with entry 2.
    bool preVisit(Symbol *symbol) override
    {
        if (m_found)
            return false;
        // The index is taken before the depth rises, so that a scope is compared at its own level
        // and its members at the next. The rise has to come before the returns below, as
        // postVisit() lowers the depth for scopes that were turned down as well.
        const int index = m_depth;
        if (symbol->asScope())
            ++m_depth;
        // Also covers an empty chain, which matches nothing.
        if (index >= m_idChain.size())
            return false;
        const QByteArray part = identifierOf(symbol) || !symbol->enclosingScope()
                ? symbolIdPart(symbol) : m_unnamedParts.part(symbol);
        if (part != m_idChain.at(index))
            return false;
        // The last entry matched, so this is the symbol. From here on the test at the top turns
        // down all further symbols and the depth no longer matters.
        if (index == m_idChain.size() - 1) {
            m_found = symbol;
            return false;
        }
        return true;
    }

    void postVisit(Symbol *symbol) override
    {
        if (symbol->asScope())
            --m_depth;
    }

private:
    const QList<QByteArray> m_idChain;
    UnnamedMemberParts m_unnamedParts;
    int m_depth = 0;
    Symbol *m_found = nullptr;
};

Core::SearchResult *newSearch(const QString &label, const QString &searchTerm,
                              const QString &replacement, bool replace)
{
    Core::SearchResult *search = Core::SearchResultWindow::instance()->startNewSearch(
        label, QString(), searchTerm,
        replace ? Core::SearchResultWindow::FindAndReplace : Core::SearchResultWindow::FindOnly,
        Core::SearchResultWindow::PreserveCaseHidden, QLatin1String("CppEditor"));
    search->setTextToReplace(replacement);
    return search;
}

// The search is the receiver of the connection, which therefore ends by itself if the result is
// deleted while the progress display is still there.
void showProgress(const QFuture<Usage> &future, Core::SearchResult *search)
{
    Core::FutureProgress *progress = Core::ProgressManager::addTask(
        QFuture<void>(future), CppFindReferences::tr("Searching for Usages"),
        "CppTools.Task.Search");
    if (progress) {
        QObject::connect(progress, &Core::FutureProgress::clicked,
                         search, &Core::SearchResult::popup);
    }
}

int registerParameters()
{
    return qRegisterMetaType<CppFindReferencesParameters>(
        "CppTools::Internal::CppFindReferencesParameters");
}

// The printer spells an unnamed class or enum as "Anonymous:" and the index
// of its token, which any edit above it changes: the index is dropped, so
// that a declaration of such a type is found again after it moved.
QByteArray withoutTokenIndexes(const QByteArray &type)
{
    static const QByteArray anonymous("Anonymous:");
    int at = type.indexOf(anonymous);
    if (at < 0)
        return type;
    QByteArray stable;
    int copied = 0;
    for (; at >= 0; at = type.indexOf(anonymous, at)) {
        at += anonymous.size();
        stable += type.mid(copied, at - copied);
        while (at < type.size() && type.at(at) >= '0' && type.at(at) <= '9')
            ++at;
        copied = at;
    }
    stable += type.mid(copied);
    return stable;
}

} // namespace

CppFindReferences::CppFindReferences(CppModelManager *modelManager)
    : QObject(modelManager)
    , m_manager(modelManager)
{
    // A function-local static, so the type is registered once per process, however many objects
    // are made. The registration lets the parameters be used by name in the meta-type system.
    static const int parametersType = registerParameters();
    Q_UNUSED(parametersType)
}

CppFindReferences::~CppFindReferences() = default;

// Works at once in the caller's thread, without a task, a results pane or a look at the working
// copy.
QList<int> CppFindReferences::tokenReferences(Symbol *symbol, const LookupContext &context) const
{
    FindUsages findUsages(context);
    findUsages(symbol);
    return findUsages.references();
}

void CppFindReferences::findUsages(Symbol *symbol, const LookupContext &context)
{
    findUsages(symbol, context, QString(), false);
}

void CppFindReferences::findUsages(Symbol *symbol, const LookupContext &context,
                                   const QString &replacement, bool replace)
{
    // The name, the id chain and the file name below are all read through this pointer.
    ORB_ASSERT(symbol, return);
    Overview overview;
    Core::SearchResult *search = newSearch(
        tr("C++ Usages:"), overview.prettyNameList(LookupContext::fullyQualifiedName(symbol)),
        replacement, replace);
    connect(search, &Core::SearchResult::replaceButtonClicked,
            this, &CppFindReferences::onReplaceButtonClicked);
    // Connected here and not in startSearch(), which runs again on the same result for each
    // repeated search.
    connect(search, &Core::SearchResult::paused, this, &CppFindReferences::setPaused);
    search->setSearchAgainSupported(true);
    connect(search, &Core::SearchResult::searchAgainRequested,
            this, &CppFindReferences::searchAgain);
    // Plain strings outlive the symbol: by the time the user searches again, its document may have
    // been replaced. They are stored before the search starts.
    CppFindReferencesParameters parameters;
    parameters.idChain = symbolIdChain(symbol);
    parameters.fileName = QByteArray(symbol->fileName());
    search->setUserData(QVariant::fromValue(parameters));
    startSearch(search, symbol, context);
}

void CppFindReferences::renameUsages(Symbol *symbol, const LookupContext &context,
                                     const QString &replacement)
{
    const Identifier *id = identifierOf(symbol);
    // Nothing can be replaced without an identifier, so no results pane is opened, whereas
    // findUsages() would show an empty, finished search.
    if (!id)
        return;
    // With no replacement given, the current name is offered as the text to edit.
    const QString textToReplace = replacement.isEmpty()
            ? QString::fromUtf8(id->chars(), int(id->size())) : replacement;
    findUsages(symbol, context, textToReplace, true);
}

// Shared by the first search and by repeated ones, so it has to cope with a result that has been
// through here before.
void CppFindReferences::startSearch(Core::SearchResult *search, Symbol *symbol,
                                    const LookupContext &context)
{
    // The result is already on show, so it must be finished even though nothing runs; otherwise it
    // would look busy for good.
    if (!identifierOf(symbol)) {
        search->finishSearch(false);
        return;
    }
    // On a repeated search these connections exist already. Without UniqueConnection a second one
    // would be added, and a single click would open the editor twice.
    connect(search, &Core::SearchResult::cancelled, this, &CppFindReferences::cancel,
            Qt::UniqueConnection);
    connect(search, &Core::SearchResult::activated, this, &CppFindReferences::openEditor,
            Qt::UniqueConnection);
    Core::SearchResultWindow::instance()->popup(Core::IOutputPane::ModeSwitch
                                                | Core::IOutputPane::WithFocus);
    // Taken before the task starts, so that the whole search reads one state of the edited texts
    // and one codec, whatever the user changes meanwhile.
    const WorkingCopy workingCopy = m_manager ? m_manager->workingCopy() : WorkingCopy();
    const QTextCodec *codec = Core::EditorManager::defaultTextCodec();
    // The context is captured by copy. On a repeated search it carries the document that
    // refindSymbol() parsed, in which the bare symbol pointer points.
    const QFuture<Usage> future = Utils::Internal::runInGlobalPool<Usage>(
        [workingCopy, context, symbol, codec](QFutureInterface<Usage> &futureInterface) {
            findUsagesInFiles(futureInterface, workingCopy, context, symbol, codec);
        });
    watchFuture(future, search);
    showProgress(future, search);
}

void CppFindReferences::findMacroUsages(const Macro &macro)
{
    findMacroUsages(macro, QString(), false);
}

// Unlike a symbol search, this doesn't offer to search again, so each signal is connected just
// once and no parameters are stored with the result.
void CppFindReferences::findMacroUsages(const Macro &macro, const QString &replacement,
                                        bool replace)
{
    Core::SearchResult *search
            = newSearch(tr("C++ Macro Usages:"), macro.decodedName(), replacement, replace);
    connect(search, &Core::SearchResult::replaceButtonClicked,
            this, &CppFindReferences::onReplaceButtonClicked);
    Core::SearchResultWindow::instance()->popup(Core::IOutputPane::ModeSwitch
                                                | Core::IOutputPane::WithFocus);
    connect(search, &Core::SearchResult::activated, this, &CppFindReferences::openEditor);
    connect(search, &Core::SearchResult::cancelled, this, &CppFindReferences::cancel);
    connect(search, &Core::SearchResult::paused, this, &CppFindReferences::setPaused);

    const Snapshot snapshot = m_manager ? m_manager->snapshot() : Snapshot();
    const WorkingCopy workingCopy = m_manager ? m_manager->workingCopy() : WorkingCopy();
    const QTextCodec *codec = Core::EditorManager::defaultTextCodec();

    // The definition comes first.
    const QByteArray source = getSource(Utils::FileName::fromString(macro.fileName()),
                                        workingCopy, codec);
    int column;
    const QString lineText = lineAtOffset(int(macro.byteOffset()), source, &column);
    // Added directly, before the future is watched, so that it precedes whatever the workers find.
    // They go through recorded macro uses, and the definition isn't one of those.
    search->addResult(macro.fileName(), int(macro.line()), lineText, column,
                      macro.decodedName().size());

    // The macro is captured by copy, because the caller's reference may be gone before the task
    // ends.
    const QFuture<Usage> future = Utils::Internal::runInGlobalPool<Usage>(
        [workingCopy, snapshot, macro, codec](QFutureInterface<Usage> &futureInterface) {
            findMacroUsagesInFiles(futureInterface, workingCopy, snapshot, macro, codec);
        });
    watchFuture(future, search);
    showProgress(future, search);
}

void CppFindReferences::renameMacroUsages(const Macro &macro, const QString &replacement)
{
    const QString textToReplace = replacement.isEmpty() ? macro.decodedName() : replacement;
    findMacroUsages(macro, textToReplace, true);
}

// The order matters: signals are connected and the pair is stored before setFuture(), which may
// deliver results of a future that is already running. A slot that found no entry would cancel the
// search. The watcher has no parent and is deleted in searchFinished().
void CppFindReferences::watchFuture(const QFuture<Usage> &future, Core::SearchResult *search)
{
    auto watcher = new QFutureWatcher<Usage>;
    // A batch waiting for the GUI thread holds the producers back.
    watcher->setPendingResultsLimit(1);
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this, &CppFindReferences::displayResults);
    connect(watcher, &QFutureWatcherBase::finished, this, &CppFindReferences::searchFinished);
    m_runningSearches.insert(watcher, search);
    watcher->setFuture(future);
}

void CppFindReferences::displayResults(int first, int last)
{
    // QFutureWatcher is a template without a meta-object of its own, so qobject_cast can't be
    // used. The cast relies on this slot being connected to watchers from watchFuture() alone.
    auto watcher = static_cast<QFutureWatcher<Usage> *>(sender());
    const QPointer<Core::SearchResult> search = m_runningSearches.value(watcher);
    if (!search) {
        // The results pane dropped the search.
        watcher->cancel();
        return;
    }
    // The range is half open: a signal with 3 and 5 adds the results 3 and 4.
    for (int index = first; index < last; ++index) {
        const Usage result = watcher->future().resultAt(index);
        search->addResult(result.fileName, result.line, result.lineText, result.column,
                          result.length);
    }
}

// Reached after a cancel as well as after a normal end, and the result is told which of the two it
// was. The entry is removed in either case, even if the result is gone.
void CppFindReferences::searchFinished()
{
    auto watcher = static_cast<QFutureWatcher<Usage> *>(sender());
    const QPointer<Core::SearchResult> search = m_runningSearches.value(watcher);
    if (search)
        search->finishSearch(watcher->isCanceled());
    m_runningSearches.remove(watcher);
    // The watcher is the sender of the signal being handled, so it can't be deleted on the spot.
    watcher->deleteLater();
}

// The map is keyed by watcher, so this looks through its values. Null means that no search is
// running for the result.
QFutureWatcher<Usage> *CppFindReferences::watcherOf(Core::SearchResult *search) const
{
    for (auto it = m_runningSearches.cbegin(); it != m_runningSearches.cend(); ++it) {
        if (it.value() == search)
            return it.key();
    }
    return nullptr;
}

void CppFindReferences::cancel()
{
    auto search = qobject_cast<Core::SearchResult *>(sender());
    ORB_ASSERT(search, return);
    QFutureWatcher<Usage> *watcher = watcherOf(search);
    ORB_ASSERT(watcher, return);
    // Only asks for the end. Workers notice it at their next check, and the entry stays until
    // searchFinished().
    watcher->cancel();
}

void CppFindReferences::setPaused(bool paused)
{
    auto search = qobject_cast<Core::SearchResult *>(sender());
    ORB_ASSERT(search, return);
    QFutureWatcher<Usage> *watcher = watcherOf(search);
    ORB_ASSERT(watcher, return);
    // Pausing is passed on only while the future runs, but resuming always is, so that workers
    // blocked in waitForResume() can't be left waiting.
    if (!paused || watcher->isRunning())
        watcher->setPaused(paused);
}

void CppFindReferences::openEditor(const Core::SearchResultItem &item)
{
    // An item without a path carries the file path in its line text, and there is no position to
    // go to.
    if (item.pathParts.isEmpty()) {
        Core::EditorManager::openEditor(QDir::fromNativeSeparators(item.lineText));
        return;
    }
    Core::EditorManager::openEditorAt(QDir::fromNativeSeparators(item.pathParts.first()),
                                      item.lineNumber, item.searchTermStart);
}

void CppFindReferences::onReplaceButtonClicked(const QString &text,
                                               const QList<Core::SearchResultItem> &items,
                                               bool preserveCase)
{
    const QStringList fileNames = TextEditor::BaseFileFind::replaceAll(text, items, preserveCase);
    // No file was changed, so the code model has nothing to update and the results stay open.
    if (fileNames.isEmpty())
        return;
    if (m_manager)
        m_manager->updateSourceFiles(QSet<QString>(fileNames.cbegin(), fileNames.cend()),
                                     ProgressForSeveralFiles);
    Core::SearchResultWindow::instance()->hide();
}

// The symbol of the earlier search isn't kept. It is looked up by its id chain in the current text
// of its file, and the new usages go into the same, restarted result.
void CppFindReferences::searchAgain()
{
    auto search = qobject_cast<Core::SearchResult *>(sender());
    ORB_ASSERT(search, return);
    const auto parameters = search->userData().value<CppFindReferencesParameters>();
    const Snapshot snapshot = m_manager ? m_manager->snapshot() : Snapshot();
    search->restart();
    LookupContext context;
    Symbol *symbol = refindSymbol(parameters, snapshot, &context,
                                  m_manager ? m_manager->workingCopy() : WorkingCopy());
    // The symbol was renamed, removed or changed in type, or its file has left the snapshot. The
    // restarted search still has to be finished.
    if (!symbol) {
        search->finishSearch(false);
        return;
    }
    startSearch(search, symbol, context);
}

// Text in the working copy wins over the file on disk, so edits that aren't saved yet are searched
// too. A null codec stands for the editor's default.
QByteArray getSource(const Utils::FileName &fileName, const WorkingCopy &workingCopy,
                     const QTextCodec *codec)
{
    if (workingCopy.contains(fileName))
        return workingCopy.source(fileName);
    QByteArray source;
    QString error;
    const Utils::TextFileFormat::ReadResult result = readFileWithinSizeLimit(
        fileName.toString(), codec ? codec : Core::EditorManager::defaultTextCodec(), &source,
        &error);
    // A file over the size limit is passed over silently; other read failures are logged. Neither
    // stops the search.
    if (result != Utils::TextFileFormat::ReadSuccess
            && result != Utils::TextFileFormat::ReadTooLargeError) {
        qWarning("%s", qPrintable(QLatin1String("Could not read ") + fileName.toString()
                                  + QLatin1String(". Error: ") + error));
    }
    return source;
}

QByteArray symbolTypeId(Symbol *symbol)
{
    if (symbol->asEnum())
        return "e";
    if (symbol->asFunction())
        return "f";
    if (symbol->asNamespace())
        return "n";
    if (symbol->asTemplate())
        return "t";
    if (symbol->asNamespaceAlias())
        return "na";
    if (symbol->asClass())
        return "c";
    if (symbol->asBlock())
        return "b";
    if (symbol->asUsingNamespaceDirective())
        return "u";
    if (symbol->asUsingDeclaration())
        return "ud";
    // The type is part of the id, which keeps overloaded declarations of one name apart. In
    // return, a declaration whose type was edited is no longer found again.
    if (symbol->asDeclaration())
        return "d," + withoutTokenIndexes(Overview().prettyType(symbol->type()).toUtf8());
    if (symbol->asArgument())
        return "a";
    if (symbol->asTypenameArgument())
        return "ta";
    if (symbol->asBaseClass())
        return "bc";
    if (symbol->asForwardClassDeclaration())
        return "fcd";
    if (symbol->asQtPropertyDeclaration())
        return "qpd";
    if (symbol->asQtEnum())
        return "qe";
    if (symbol->asObjCBaseClass())
        return "ocbc";
    if (symbol->asObjCBaseProtocol())
        return "ocbp";
    if (symbol->asObjCClass())
        return "occ";
    if (symbol->asObjCForwardClassDeclaration())
        return "ocfd";
    if (symbol->asObjCProtocol())
        return "ocp";
    if (symbol->asObjCForwardProtocolDeclaration())
        return "ocfpd";
    if (symbol->asObjCMethod())
        return "ocm";
    if (symbol->asObjCPropertyDeclaration())
        return "ocpd";
    return "unknown";
}

// A named symbol gives its kind and name, such as c|Foo. An unnamed one gives its kind and a
// number, such as b1 for the second unnamed block of its scope, and the global namespace, having
// no scope, just n.
QByteArray symbolIdPart(Symbol *symbol)
{
    QByteArray part = symbolTypeId(symbol);
    if (const Identifier *id = identifierOf(symbol)) {
        part += '|';
        part += QByteArray(id->chars(), int(id->size()));
        return part;
    }
    Scope *scope = symbol->enclosingScope();
    if (!scope)
        return part;
    // Unnamed members of the same kind are told apart by their order.
    int before = 0;
    for (int i = 0; i < scope->memberCount(); ++i) {
        Symbol *member = scope->memberAt(i);
        if (member == symbol)
            break;
        // The part still holds the bare kind here, so it can be compared directly. The number must
        // be appended after the loop.
        if (!identifierOf(member) && symbolTypeId(member) == part)
            ++before;
    }
    part += QByteArray::number(before);
    return part;
}

// Outermost scope first, the symbol itself last. For x in "namespace N { int x; }" the chain is n,
// n|N, d,int|x.
QList<QByteArray> symbolIdChain(Symbol *symbol)
{
    QList<QByteArray> chain;
    for (Symbol *s = symbol; s; s = s->enclosingScope())
        chain.prepend(symbolIdPart(s));
    return chain;
}

// Returns null if the file isn't in the snapshot or nothing matches the chain, and then leaves the
// context untouched.
Symbol *refindSymbol(const CppFindReferencesParameters &parameters, const Snapshot &snapshot,
                     LookupContext *context, const WorkingCopy &workingCopy)
{
    ORB_ASSERT(context, return nullptr);
    const Document::Ptr previous
            = snapshot.document(QString::fromUtf8(parameters.fileName));
    if (!previous)
        return nullptr;
    const Utils::FileName fileName = Utils::FileName::fromString(previous->fileName());
    const QByteArray source = getSource(fileName, workingCopy);
    const Document::Ptr document = snapshot.preprocessedDocument(source, fileName);
    // Function bodies must be included, or the blocks and locals that a chain may lead through
    // wouldn't exist as symbols.
    document->check(Document::CheckWithBodies);
    UidSymbolFinder finder(parameters.idChain);
    finder.accept(document->globalNamespace());
    Symbol *symbol = finder.result();
    // The returned symbol points into the new document, so the caller has to keep this context for
    // as long as it uses the symbol.
    if (symbol)
        *context = LookupContext(document, snapshot);
    return symbol;
}

QString lineAtOffset(int offset, const QByteArray &utf8Source, int *column)
{
    // A use recorded in an older text may lie past the end of a shorter one.
    offset = qBound(0, offset, utf8Source.size());
    // With no newline before the offset, lastIndexOf() gives -1 and the line begins at 0. In "int
    // a;\nint b;" offset 11 finds the newline at 6, so the line runs from 7 to the end at 13.
    const int lineBegin = utf8Source.lastIndexOf('\n', offset) + 1;
    int lineEnd = utf8Source.indexOf('\n', offset);
    if (lineEnd < 0)
        lineEnd = utf8Source.size();
    if (column) {
        *column = 0;
        const char *startOfUse = utf8Source.constData() + offset;
        ORB_ASSERT(startOfUse < utf8Source.constData() + lineEnd, return QString());
        // Four-byte sequences stand for two UTF-16 code units.
        const char *bytes = utf8Source.constData();
        // The offset counts UTF-8 bytes, but the column counts UTF-16 units as QString does. In "é
        // = X" the X is at byte 5: the steps go 0, 2, 3, 4, 5 and add one each, which gives column
        // 4.
        int position = lineBegin;
        while (position < offset) {
            const auto lead = static_cast<unsigned char>(bytes[position]);
            int length = 1;
            if ((lead & 0xf8) == 0xf0)
                length = 4;
            else if ((lead & 0xf0) == 0xe0)
                length = 3;
            else if ((lead & 0xe0) == 0xc0)
                length = 2;
            *column += length == 4 ? 2 : 1;
            position += length;
        }
    }
    // An offset on a newline has an empty line of its own.
    return QString::fromUtf8(utf8Source.constData() + lineBegin, qMax(0, lineEnd - lineBegin));
}

} // namespace CppTools::Internal
