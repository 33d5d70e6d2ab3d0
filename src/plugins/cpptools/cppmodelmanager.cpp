/*
 * Holds the shared state of the C++ code model: the snapshot of parsed documents, the project
 * informations with the maps and caches built from them, and the registry of open editors. A
 * project update is compared with the stored information, outdated documents leave the snapshot,
 * and the files concerned go to the indexing support. Source processors made here hand their
 * documents back through documentCallback(), which numbers and publishes them. Snapshot, project
 * data and editor registry have a mutex each; where two are needed, the project's is taken before
 * the snapshot's. Signals go out after the locks taken here are released.
 */
#include "cppmodelmanager.h"

#include "abstracteditorsupport.h"
#include "baseeditordocumentprocessor.h"
#include "builtinindexingsupport.h"
#include "cppeditordocumenthandle.h"
#include "cppcodemodelsettings.h"
#include "cppfindreferences.h"
#include "cppmodelmanager_p.h"
#include "inspectionreport.h"
#include "modelmanagersupportproviderinternal.h"

#include "cppsourceprocessor.h"
#include "cpptoolsplugin.h"
#include "cpptoolsreuse.h"

#include <cplusplus/symbols.h>
#include <cplusplus/name.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/progressmanager/progressmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/refactoringchanges.h>
#include <texteditor/refactoringfile.h>
#include <texteditor/textdocument.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureInterface>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <atomic>

namespace CppTools {

using namespace CPlusPlus;

namespace {

// Read without a lock on the usual path of instance(); written only with s_instanceMutex held.
std::atomic<CppModelManager *> s_instance{nullptr};
std::mutex s_instanceMutex;

// Read once when the program starts.
const bool s_dumpProjectInfo = qgetenv("ORB_DUMP_PROJECT_INFO") == "1";

// The registry's misuse reports name this file and line the way the code
// model's users have always seen them.
void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "cpptools/cppmodelmanager", line);
}

// Changes the snapshot; the snapshot lock is held. A table that went out in a
// copy is not written in place: Qt would do so once that copy is dropped on
// another thread, judging by a count it reads without ordering the copy's
// reads before its own writes. The change goes to a copy instead, which shares
// the table, so that Qt copies it first, and which then takes its place.
template <typename Change>
void changeSnapshot(CppModelManagerPrivate *d, Change change)
{
    // Rises with every requested change, even one that removes a file that is not there. An
    // unchanged revision therefore means an unchanged snapshot, but a new revision need not mean
    // new contents.
    ++d->m_snapshotRevision;
    if (!d->m_snapshotHandedOut) {
        change(d->m_snapshot);
        return;
    }
    Snapshot changed = d->m_snapshot;
    change(changed);
    d->m_snapshot = changed;
    // Once the change has written to its copy, m_snapshot has a table of its own again, and the
    // old one lives on in the copies handed out. Ten changes after a single snapshot() call thus
    // copy the table once, at the first of them.
    d->m_snapshotHandedOut = false;
}

// A future that is already over: waiting on it returns at once, and isCanceled() tells the caller
// that no indexing ran. It stands for an invalid project information, an empty set of files, or
// indexing that is switched off.
QFuture<void> emptyFuture()
{
    QFutureInterface<void> done;
    done.reportStarted();
    done.reportCanceled();
    done.reportFinished();
    return done.future();
}

} // namespace

// Makes the manager on first use. The acquire load pairs with the release store below, so a thread
// that sees the pointer also sees everything the constructor wrote. The constructor runs with
// s_instanceMutex held, and std::mutex is not recursive, so nothing called from it may come back
// to instance().
CppModelManager *CppModelManager::instance()
{
    if (CppModelManager *manager = s_instance.load(std::memory_order_acquire))
        return manager;
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    // Another thread may have made the manager while this one waited. The mutex already orders the
    // two threads, so a relaxed load is enough here.
    CppModelManager *manager = s_instance.load(std::memory_order_relaxed);
    if (!manager) {
        manager = new CppModelManager;
        s_instance.store(manager, std::memory_order_release);
    }
    return manager;
}

CppModelManager::CppModelManager(QObject *parent)
    : CppModelManagerBase(parent)
    , d(new CppModelManagerPrivate)
{
    d->m_externalIndexingSupport = nullptr;
    d->m_gcEnabled = true;

    // Queued connections copy their arguments through the meta type system; without the
    // registration a set of file names could not be delivered to a receiver on another thread.
    qRegisterMetaType<QSet<QString>>();
    connect(this, &CppModelManager::sourceFilesRefreshed,
            this, &CppModelManager::onSourceFilesRefreshed);

    d->m_findReferences = new Internal::CppFindReferences(this);
    // Only the exact value 1 turns indexing off; unset or with any other value it stays on. When
    // off, updateSourceFiles() answers with an empty future.
    d->m_indexingEnabled = qgetenv("ORB_NO_CODE_INDEXER") != "1";
    // Starts dirty, so that the first request for project files, header paths or macros fills the
    // caches.
    d->m_projectDataDirty = true;

    d->m_delayedGcTimer.setObjectName(QLatin1String("CppModelManager::m_delayedGcTimer"));
    d->m_delayedGcTimer.setSingleShot(true);
    connect(&d->m_delayedGcTimer, &QTimer::timeout, this, &CppModelManager::GC);

    // The session manager, editor manager, document manager and core may each be absent; the
    // manager then simply goes without their signals.
    if (ProjectExplorer::SessionManager *sessionManager = ProjectExplorer::SessionManager::instance()) {
        connect(sessionManager, &ProjectExplorer::SessionManager::projectAdded,
                this, &CppModelManager::onProjectAdded);
        connect(sessionManager, &ProjectExplorer::SessionManager::aboutToRemoveProject,
                this, &CppModelManager::onAboutToRemoveProject);
        connect(sessionManager, &ProjectExplorer::SessionManager::aboutToLoadSession,
                this, &CppModelManager::onAboutToLoadSession);
    }
    if (Core::EditorManager *editorManager = Core::EditorManager::instance()) {
        connect(editorManager, &Core::EditorManager::currentEditorChanged,
                this, &CppModelManager::onCurrentEditorChanged);
    }
    if (Core::DocumentManager *documentManager = Core::DocumentManager::instance()) {
        connect(documentManager, &Core::DocumentManager::allDocumentsRenamed,
                this, &CppModelManager::renameIncludes);
    }
    if (Core::ICore *core = Core::ICore::instance())
        connect(core, &Core::ICore::coreAboutToClose, this, &CppModelManager::onCoreAboutToClose);

    qRegisterMetaType<CPlusPlus::Document::Ptr>("CPlusPlus::Document::Ptr");
    qRegisterMetaType<QList<Document::DiagnosticMessage>>(
                "QList<CPlusPlus::Document::DiagnosticMessage>");

    if (const QSharedPointer<CppCodeModelSettings> settings = Internal::CppToolsPlugin::codeModelSettings()) {
        connect(settings.data(), &CppCodeModelSettings::changed,
                this, &CppModelManager::onCodeModelSettingsChanged);
    }

    setUpModelManagerSupports();
    d->m_builtinIndexingSupport = new Internal::BuiltinIndexingSupport;
}

namespace {
// What the last manager that ended with the process held.
CppModelManagerPrivate *keptAtExit = nullptr;
} // namespace

// A program started again in the same process (as whole-program tests do)
// makes a new manager rather than reach the destroyed one.
CppModelManager::~CppModelManager()
{
    // Its threads may still reach the manager; they are waited for.
    delete d->m_builtinIndexingSupport;
    // d can outlive this object in keptAtExit, so it must not go on pointing at the deleted
    // support.
    d->m_builtinIndexingSupport = nullptr;
    if (d->m_endsWithTheProcess) {
        // Freeing thousands of documents, the project parts and the caches
        // one by one would be most of the quit; the system takes the whole
        // heap back at once. Only the last set is kept.
        delete keptAtExit;
        keptAtExit = d;
    } else {
        delete d;
    }
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    // A manager that was not made by instance() is not the registered one, and its end must leave
    // the registered pointer alone.
    if (s_instance.load(std::memory_order_relaxed) == this)
        s_instance.store(nullptr, std::memory_order_release);
}

void CppModelManager::setUpModelManagerSupports()
{
    // The provider is a local that dies when this returns, so the support it creates has to stand
    // on its own. The built-in support is also the active one, which the completion and editor
    // processor requests go to.
    d->m_clangSupportProvider = nullptr;
    Internal::ModelManagerSupportProviderInternal builtinProvider;
    d->m_builtinSupport = builtinProvider.createModelManagerSupport();
    d->m_activeSupport = d->m_builtinSupport;
}

// Snapshot and documents

CPlusPlus::Snapshot CppModelManager::snapshot() const
{
    // The returned copy shares the table with m_snapshot and stays as it is while others publish.
    // The flag is set under the same lock as the copy is made, so the next changeSnapshot() knows
    // to leave the shared table alone.
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    d->m_snapshotHandedOut = true;
    return d->m_snapshot;
}

CPlusPlus::Snapshot CppModelManager::snapshotWithRevision(quint64 *revision) const
{
    // Number and copy are taken under one lock, so the revision belongs to exactly the contents
    // returned. The revision pointer is written without a test and must not be null.
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    d->m_snapshotHandedOut = true;
    *revision = d->m_snapshotRevision;
    return d->m_snapshot;
}

Document::Ptr CppModelManager::document(const QString &fileName) const
{
    // Only the document leaves the lock, not the table, so the handed-out flag stays as it is and
    // a lookup does not make the next change copy the table. The result is null for a file the
    // snapshot lacks.
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    return d->m_snapshot.document(fileName);
}

// Publishes a document unless the snapshot holds a newer one. Revision 0 counts as unnumbered and
// replaces whatever is there: with revision 4 stored, 3 is refused, while 4, 5 and 0 go in. Test
// and insertion share one lock, so no other thread can publish a newer document between them.
bool CppModelManager::replaceDocument(Document::Ptr newDocument)
{
    if (!newDocument)
        return false;
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    const Document::Ptr previous = d->m_snapshot.document(newDocument->fileName());
    if (previous && newDocument->revision() != 0
            && newDocument->revision() < previous->revision()) {
        return false;
    }
    changeSnapshot(d, [&](Snapshot &snapshot) { snapshot.insert(newDocument); });
    return true;
}

void CppModelManager::emitDocumentUpdated(Document::Ptr document)
{
    // A null or outdated document is not announced, so receivers hear only of what went into the
    // snapshot. The lock is free again by then, and they may ask for the snapshot themselves.
    if (replaceDocument(document))
        emit documentUpdated(document);
}

void CppModelManager::removeFilesFromSnapshot(const QSet<QString> &files)
{
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    // The whole set is one change: the table is copied at most once and the revision rises by one,
    // however many files go.
    changeSnapshot(d, [&](Snapshot &snapshot) {
        for (const QString &file : files)
            snapshot.remove(file);
    });
}

// The caller owns the processor. It starts from the snapshot of this moment, and its callback
// keeps a plain pointer to the manager, which therefore has to outlive it.
Internal::CppSourceProcessor *CppModelManager::createSourceProcessor()
{
    CppModelManager *that = instance();
    return new Internal::CppSourceProcessor(that->snapshot(), [that](const Document::Ptr &doc) {
        that->documentCallback(doc);
    });
}

void CppModelManager::documentCallback(const Document::Ptr &newDocument)
{
    const Document::Ptr previous = document(newDocument->fileName());
    // One above the document it replaces, or 1 for a file new to the snapshot, so that
    // replaceDocument() does not take it for an outdated one.
    newDocument->setRevision(previous ? previous->revision() + 1 : 1);
    emitDocumentUpdated(newDocument);
    // Comes after the signal, so that directly connected receivers still find what is dropped
    // here.
    newDocument->dropSourceAndAst();
}

void CppModelManager::emitSourceFilesRefreshed(const QSet<QString> &files)
{
    emit sourceFilesRefreshed(files);
}

// Starting a running timer begins its 500 milliseconds anew, so a burst of requests ends in a
// single collection after the last of them. A QTimer has to be started on its own thread, so
// callers must be there too.
void CppModelManager::scheduleDelayedGC()
{
    if (d->m_gcEnabled)
        d->m_delayedGcTimer.start(500);
}

void CppModelManager::onAboutToLoadSession()
{
    // The collection runs right away, so one still waiting on the timer would only repeat it.
    if (d->m_delayedGcTimer.isActive())
        d->m_delayedGcTimer.stop();
    GC();
}

// Marks every file that can be reached over includes from the open editors, the editor supports
// and the project files, then removes the documents that were not marked. It takes the editor,
// snapshot and project locks one after another through the methods it calls, so a caller must hold
// none of them.
void CppModelManager::GC()
{
    if (!d->m_gcEnabled)
        return;

    QStringList todo;
    for (const CppEditorDocumentHandle *editorDocument : cppEditorDocuments())
        todo.append(editorDocument->filePath());
    for (const AbstractEditorSupport *support : abstractEditorSupports())
        todo.append(support->fileName());

    // Reachability works on a copy so that workers keep publishing meanwhile.
    const Snapshot currentSnapshot = snapshot();
    todo += projectFiles();

    QSet<Utils::FileName> reachable;
    while (!todo.isEmpty()) {
        const Utils::FileName fileName = Utils::FileName::fromString(todo.takeLast());
        if (reachable.contains(fileName))
            continue;
        // Marked before its includes are queued, which ends the loop for headers that include each
        // other: a.h queues b.h, b.h queues a.h, and the second a.h is skipped. A file without a
        // document is marked as well but leads no further.
        reachable.insert(fileName);
        if (const Document::Ptr doc = currentSnapshot.document(fileName))
            todo += doc->includedFiles();
    }

    // Not installed as the new snapshot; it only tells replaceSnapshotForGC() which files stay.
    Snapshot collected;
    QStringList notReachable;
    for (auto it = currentSnapshot.begin(), end = currentSnapshot.end(); it != end; ++it) {
        if (reachable.contains(it.key()))
            collected.insert(it.value());
        else
            notReachable.append(it.value()->fileName());
    }

    // Sent before the removal, while receivers can still look the documents up, and with no lock
    // held.
    emit aboutToRemoveFiles(notReachable);
    replaceSnapshotForGC(collected, currentSnapshot);
    emit gcFinished();
}

// A document published since the copy was taken is newer than what the
// collection looked at and stays.
void CppModelManager::replaceSnapshotForGC(const Snapshot &collected, const Snapshot &copy)
{
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    changeSnapshot(d, [&](Snapshot &snapshot) {
        for (auto it = copy.begin(), end = copy.end(); it != end; ++it) {
            if (collected.contains(it.key()))
                continue;
            // Compares pointers, not revisions or contents: if the snapshot now holds another
            // document object for this file, it was published after the copy and is left in place.
            if (snapshot.document(it.key()) == it.value())
                snapshot.remove(it.key());
        }
    });
}

// Back ends and life cycle

CppCompletionAssistProvider *CppModelManager::completionAssistProvider() const
{
    return d->m_activeSupport->completionAssistProvider();
}

BaseEditorDocumentProcessor *CppModelManager::editorDocumentProcessor(
        TextEditor::TextDocument *textDocument) const
{
    BaseEditorDocumentProcessor *processor
            = d->m_activeSupport->editorDocumentProcessor(textDocument);
    // Remembered so that holdSnapshotOfClosingEditor() can later find the processor by its file
    // path. A null processor is passed on to the caller but not listed.
    if (processor)
        d->m_editorProcessors.append(processor);
    return processor;
}

// Called while the editor document closes, its processor still alive.
void CppModelManager::holdSnapshotOfClosingEditor(const QString &filePath)
{
    // If the list already has entries, an earlier call has queued the release below, and that one
    // will clear the new entries too. Several editors closed in one go thus need one timer.
    const bool releaseScheduled = !d->m_closedEditorSnapshots.isEmpty();
    for (auto it = d->m_editorProcessors.begin(); it != d->m_editorProcessors.end();) {
        // Entries whose processor is gone read as null and are swept out on the way, so the list
        // does not grow with every editor closed. For the closing file, the copied snapshot keeps
        // its documents alive after the processor has dropped its own.
        if (!*it || (*it)->filePath() == filePath) {
            if (*it)
                d->m_closedEditorSnapshots.append((*it)->snapshot());
            it = d->m_editorProcessors.erase(it);
        } else {
            ++it;
        }
    }
    if (releaseScheduled || d->m_closedEditorSnapshots.isEmpty())
        return;
    // By the time the event loop runs again, a quit has said it goes ahead;
    // then the destructor keeps them.
    QTimer::singleShot(0, this, [this] {
        if (!d->m_endsWithTheProcess)
            d->m_closedEditorSnapshots.clear();
    });
}

bool CppModelManager::isClangCodeModelAvailable() const
{
    return d->m_clangSupportProvider != nullptr;
}

CppIndexingSupport *CppModelManager::indexingSupport()
{
    // An external support takes precedence here, whereas updateSourceFiles() passes its files to
    // both.
    if (d->m_externalIndexingSupport)
        return d->m_externalIndexingSupport;
    return d->m_builtinIndexingSupport;
}

// Usages are searched for by identifier, so a symbol without one, such as an unnamed struct, gives
// the search nothing to look for; findUsages() and renameUsages() then do nothing.
static bool hasIdentifier(const Symbol *symbol)
{
    return symbol && symbol->name() && symbol->name()->identifier();
}

void CppModelManager::findUsages(Symbol *symbol, const LookupContext &context)
{
    if (hasIdentifier(symbol))
        d->m_findReferences->findUsages(symbol, context);
}

void CppModelManager::renameUsages(Symbol *symbol, const LookupContext &context,
                                   const QString &replacement)
{
    if (hasIdentifier(symbol))
        d->m_findReferences->renameUsages(symbol, context, replacement);
}

QList<int> CppModelManager::references(Symbol *symbol, const LookupContext &context)
{
    return d->m_findReferences->tokenReferences(symbol, context);
}

void CppModelManager::findMacroUsages(const Macro &macro)
{
    d->m_findReferences->findMacroUsages(macro);
}

void CppModelManager::renameMacroUsages(const Macro &macro, const QString &replacement)
{
    d->m_findReferences->renameMacroUsages(macro, replacement);
}

SymbolFinder *CppModelManager::symbolFinder()
{
    // The finder belongs to the manager and callers share it, cache included;
    // rebuildProjectPartMaps() empties that cache when the projects change.
    return &d->m_symbolFinder;
}

void CppModelManager::onCodeModelSettingsChanged()
{
    // Only a second back end could be switched to, and none is registered.
    if (!d->m_clangSupportProvider)
        return;
}

void CppModelManager::onCoreAboutToClose()
{
    // From here on nothing is tidied up any more: a collection timer still running may fire, but
    // GC() returns at once, the snapshots of closing editors stay held, and the destructor keeps d
    // instead of freeing it.
    Core::ProgressManager::cancelTasks(Core::Id("CppTools.Task.Index"));
    d->m_gcEnabled = false;
    d->m_endsWithTheProcess = true;
}

bool CppModelManager::endsWithTheProcess() const
{
    return d->m_endsWithTheProcess;
}

void CppModelManager::onSourceFilesRefreshed() const
{
    if (Internal::BuiltinIndexingSupport::isFindErrorsIndexingActive()) {
        // Quits from the event loop rather than from within the signal, so that the other
        // receivers of sourceFilesRefreshed still get their turn.
        QTimer::singleShot(1, QCoreApplication::instance(), &QCoreApplication::quit);
        qDebug("FindErrorsIndexing: Done, requesting Vortane to quit.");
    }
}

void CppModelManager::dumpConfiguration(const QString &logFileId)
{
    // One copy serves title, report and listing, so the three agree even if documents are
    // published meanwhile. The calls below take the project lock themselves, so it must not be
    // held here.
    const Snapshot globalSnapshot = snapshot();
    const QString globalSnapshotTitle = QString::fromLatin1("Global/Indexing Snapshot (%1 Documents)")
            .arg(globalSnapshot.size());
    InspectionReport report(globalSnapshot, logFileId);
    report.writeProjectInfos(projectInfos());
    report.writeSnapshot(globalSnapshot, globalSnapshotTitle, true);
    report.writeWorkingCopy(workingCopy());
    report.writeMergedEntities(headerPaths(), definedMacros());
}

// Projects

namespace {

// What changed between two informations of one project.
class ProjectInfoDiff
{
public:
    // Keeps references to both informations, which must outlive the diff. The file sets are
    // computed once, as several queries use them. With old files a.cpp and b.cpp and new files
    // b.cpp and c.cpp, c.cpp is added, a.cpp removed and b.cpp common.
    ProjectInfoDiff(const ProjectInfo &oldInfo, const ProjectInfo &newInfo)
        : m_old(oldInfo)
        , m_oldSourceFiles(oldInfo.sourceFiles())
        , m_new(newInfo)
        , m_newSourceFiles(newInfo.sourceFiles())
    {}

    QSet<QString> addedFiles() const { return m_newSourceFiles - m_oldSourceFiles; }
    QSet<QString> removedFiles() const { return m_oldSourceFiles - m_newSourceFiles; }

    QStringList removedPartIds() const;

    QSet<QString> commonFiles() const { return m_newSourceFiles & m_oldSourceFiles; }

private:
    const ProjectInfo &m_old;
    const QSet<QString> m_oldSourceFiles;
    const ProjectInfo &m_new;
    const QSet<QString> m_newSourceFiles;
};

QStringList projectPartIdsOf(const ProjectInfo &info)
{
    QStringList ids;
    for (const ProjectPart::Ptr &part : info.projectParts())
        ids.append(part->id());
    return ids;
}

// Goes by id alone: a part that is still there but changed is not reported, while one that comes
// back under a new id counts as removed. The ids come out of a set, in no particular order.
QStringList ProjectInfoDiff::removedPartIds() const
{
    const QStringList oldIds = projectPartIdsOf(m_old);
    const QStringList newIds = projectPartIdsOf(m_new);
    QSet<QString> removed(oldIds.begin(), oldIds.end());
    removed.subtract(QSet<QString>(newIds.begin(), newIds.end()));
    return removed.values();
}

} // namespace

// Works in two stages. Under the project lock it finds out what changed, stores the new
// information and rebuilds the maps; then, with the lock released, it announces and removes files,
// refreshes the editors and starts the indexing. The future is that of the indexing, or an empty
// one if there is nothing to do.
QFuture<void> CppModelManager::updateProjectInfo(const ProjectInfo &newProjectInfo)
{
    if (!newProjectInfo.isValid())
        return emptyFuture();

    QSet<QString> filesToReindex;
    QSet<QString> removedFiles;
    QStringList removedPartIds;
    ProjectExplorer::Project *project = newProjectInfo.project();
    {
        std::lock_guard<std::mutex> projectLocker(d->m_projectMutex);
        const QSet<QString> newSourceFiles = newProjectInfo.sourceFiles();
        // A project not seen before yields a default information, which is not valid; all of its
        // files are then indexed.
        const ProjectInfo oldProjectInfo = d->m_projectInfos.value(project);
        if (oldProjectInfo.isValid()) {
            const ProjectInfoDiff diff(oldProjectInfo, newProjectInfo);
            if (newProjectInfo.configurationOrFilesChanged(oldProjectInfo)) {
                d->m_projectDataDirty = true;
                if (newProjectInfo.configurationChanged(oldProjectInfo)) {
                    // A new configuration can change how any file of the project is read, so its
                    // documents go together with the headers they include, and all source files
                    // are indexed again.
                    removeProjectFilesFromSnapshot(oldProjectInfo);
                    filesToReindex.unite(newSourceFiles);
                    if (newProjectInfo.definesChanged(oldProjectInfo)) {
                        // The configuration document carries the macros of the projects, so new
                        // defines make it outdated. This is a lock of its own because
                        // removeProjectFilesFromSnapshot() takes and releases the same mutex,
                        // which is not recursive.
                        std::lock_guard<std::mutex> snapshotLocker(d->m_snapshotMutex);
                        changeSnapshot(d, [](Snapshot &snapshot) {
                            snapshot.remove(configurationFileName());
                        });
                    }
                } else {
                    filesToReindex.unite(diff.addedFiles());
                    // Files of both whose document is older than the file on
                    // disk, or missing: the project manager cancels the last
                    // update's indexing before it hands over this one. The
                    // snapshot lock is taken inside the project lock, never
                    // the other way round.
                    QList<Document::Ptr> documents;
                    {
                        std::lock_guard<std::mutex> snapshotLocker(d->m_snapshotMutex);
                        for (const QString &file : diff.commonFiles()) {
                            if (const Document::Ptr doc = d->m_snapshot.document(file))
                                documents.append(doc);
                            else
                                filesToReindex.insert(file);
                        }
                    }
                    // Asks the disk about each document, so it runs once the snapshot lock is free
                    // and others can publish in the meantime.
                    filesToReindex.unite(filesWithChangedTimeStamps(documents));
                }
                removedFiles = diff.removedFiles();
            }
            removedPartIds = diff.removedPartIds();
        } else {
            d->m_projectDataDirty = true;
            filesToReindex.unite(newSourceFiles);
        }
        // The maps are built from m_projectInfos, so the new information has to be in place first.
        // The loop after them relies on maps that already cover the new state of all projects.
        d->m_projectInfos.insert(project, newProjectInfo);
        rebuildProjectPartMaps();
        // A file another project still lists leaves the snapshot with the
        // others, and is indexed again for that project.
        for (const QString &file : qAsConst(removedFiles)) {
            if (d->m_projectPartsByFile.contains(Utils::FileName::fromString(file)))
                filesToReindex.insert(file);
        }
    }

    // Receivers may ask for project data, so no lock is held here.
    if (!removedFiles.isEmpty()) {
        // Announced before the removal, so that receivers can still find the documents.
        emit aboutToRemoveFiles(removedFiles.values());
        removeFilesFromSnapshot(removedFiles);
    }

    if (s_dumpProjectInfo)
        dumpConfiguration(QLatin1String("updateProjectInfo"));
    // Headers that only the removed files included are not in removedFiles; the collection finds
    // them, because nothing reaches them any more.
    if (!removedFiles.isEmpty())
        GC();
    if (!removedPartIds.isEmpty())
        emit projectPartsRemoved(removedPartIds);
    emit projectPartsUpdated(newProjectInfo.project());
    // The editors' processors run only now, when the part maps already describe the new project
    // state.
    refreshEditorDocuments();
    // Has to follow the removals: a file can be in both sets, when another project still lists it,
    // and a document published earlier would be removed again.
    return updateSourceFiles(filesToReindex, ProgressAlways);
}

ProjectInfo CppModelManager::projectInfo(ProjectExplorer::Project *project) const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    return d->m_projectInfos.value(project);
}

QList<ProjectInfo> CppModelManager::projectInfos() const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    return d->m_projectInfos.values();
}

QList<ProjectPart::Ptr> CppModelManager::projectPartsForFile(const Utils::FileName &fileName) const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    // A file can be in several parts, for instance when two projects list it; the list is empty
    // when no part does.
    return d->m_projectPartsByFile.value(fileName);
}

ProjectPart::Ptr CppModelManager::projectPartById(const QString &projectPartId) const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    return d->m_projectPartsById.value(projectPartId);
}

QList<ProjectPart::Ptr> CppModelManager::projectPartsForIncluders(const Utils::FileName &fileName) const
{
    // The snapshot lock is taken and released within this line, before the project lock, so the
    // two are not held in the forbidden order. The set then lists a part once, even if many of its
    // files include the header.
    const Utils::FileNameList includers = snapshot().filesDependingOn(fileName);
    QSet<ProjectPart::Ptr> parts;
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    for (const Utils::FileName &includer : includers) {
        for (const ProjectPart::Ptr &part : d->m_projectPartsByFile.value(includer))
            parts.insert(part);
    }
    return parts.values();
}

ProjectPart::Ptr CppModelManager::defaultProjectPart() const
{
    // A new part that is not entered in the maps. It merges the macros and header paths of all
    // projects and allows every language extension except Objective-C.
    ProjectPart::Ptr part(new ProjectPart);
    part->projectDefines = definedMacros();
    part->headerPaths = headerPaths();
    part->languageVersion = ProjectPart::CXX14;
    part->languageExtensions = ProjectPart::LanguageExtensions(ProjectPart::AllExtensions)
            & ~ProjectPart::LanguageExtensions(ProjectPart::ObjectiveCExtensions);
    part->qtVersion = ProjectPart::Qt5;
    // Has to come after the language version and extensions are set, as fallbackProjectPart()
    // shows: it changes both and calls this again.
    part->updateLanguageFeatures();
    return part;
}

ProjectPart::Ptr CppModelManager::fallbackProjectPart() const
{
    ProjectPart::Ptr part = defaultProjectPart();
    part->languageVersion = ProjectPart::CXX17;
    part->languageExtensions = ProjectPart::AllExtensions;
    part->updateLanguageFeatures();
    return part;
}

QStringList CppModelManager::projectFiles() const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    // The caches are filled on demand under the lock that guards them, and the result is copied
    // before the lock is released. The same holds for headerPaths() and definedMacros().
    refreshProjectCaches();
    return d->m_projectFilesCache;
}

ProjectPart::HeaderPaths CppModelManager::headerPaths() const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    refreshProjectCaches();
    return d->m_headerPathsCache;
}

QByteArray CppModelManager::definedMacros() const
{
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    refreshProjectCaches();
    return d->m_definedMacrosCache;
}

// The project lock must be held. Both maps are made anew from all projects rather than patched, so
// a part that is gone leaves no entry behind.
void CppModelManager::rebuildProjectPartMaps()
{
    d->m_projectPartsById.clear();
    d->m_projectPartsByFile.clear();
    for (const ProjectInfo &info : qAsConst(d->m_projectInfos)) {
        for (const ProjectPart::Ptr &part : info.projectParts()) {
            d->m_projectPartsById.insert(part->id(), part);
            for (const ProjectFile &file : qAsConst(part->files))
                d->m_projectPartsByFile[Utils::FileName::fromString(file.path)].append(part);
        }
    }
    d->m_symbolFinder.clearCache();
}

// The project lock must be held, and the collecting methods rely on it without locking themselves.
// All three caches are refreshed together because they share one flag, so whoever changes
// m_projectInfos has to set that flag if files or configuration changed.
void CppModelManager::refreshProjectCaches() const
{
    if (!d->m_projectDataDirty)
        return;
    d->m_projectFilesCache = collectProjectFiles();
    d->m_headerPathsCache = collectHeaderPaths();
    d->m_definedMacrosCache = collectDefinedMacros();
    d->m_projectDataDirty = false;
}

QStringList CppModelManager::collectProjectFiles() const
{
    QStringList files;
    for (const ProjectInfo &info : qAsConst(d->m_projectInfos)) {
        for (const ProjectPart::Ptr &part : info.projectParts()) {
            for (const ProjectFile &file : qAsConst(part->files))
                files.append(file.path);
        }
    }
    // Keeps the first mention of a file that several parts or projects list.
    files.removeDuplicates();
    return files;
}

ProjectPart::HeaderPaths CppModelManager::collectHeaderPaths() const
{
    ProjectPart::HeaderPaths headerPaths;
    // A project may list tens of thousands of folders.
    QSet<ProjectPart::HeaderPath> seen;
    for (const ProjectInfo &info : qAsConst(d->m_projectInfos)) {
        for (const ProjectPart::Ptr &part : info.projectParts()) {
            for (const ProjectPart::HeaderPath &path : qAsConst(part->headerPaths)) {
                // Cleaned first, so that different spellings meet: "/a/b/../c" and "/a/c" both
                // become "/a/c" and are listed once, where the first of them stood.
                const ProjectPart::HeaderPath candidate(QDir::cleanPath(path.path), path.type);
                if (!seen.contains(candidate)) {
                    seen.insert(candidate);
                    headerPaths.append(candidate);
                }
            }
        }
    }
    return headerPaths;
}

// Appends the lines not seen so far, in their order. Lines are compared as they stand: "#define A
// 1" from two parts goes in once, while "#define A 2" is a different line and goes in as well.
// Blank lines, such as the one split() yields after a final newline, are skipped.
static void appendUniqueDefines(const QList<QByteArray> &lines, QByteArray *macros,
                                QSet<QByteArray> *alreadyIn)
{
    ORB_HARD_ASSERT(macros);
    ORB_HARD_ASSERT(alreadyIn);
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty() || alreadyIn->contains(line))
            continue;
        macros->append(line);
        macros->append('\n');
        alreadyIn->insert(line);
    }
}

QByteArray CppModelManager::collectDefinedMacros() const
{
    QByteArray macros;
    // Shared by all parts of all projects, so a toolchain's defines, which tend to repeat from
    // part to part, appear once. The text of a project configuration file is appended whole and
    // takes no part in this.
    QSet<QByteArray> alreadyIn;
    for (const ProjectInfo &info : qAsConst(d->m_projectInfos)) {
        for (const ProjectPart::Ptr &part : info.projectParts()) {
            appendUniqueDefines(part->toolchainDefines.split('\n'), &macros, &alreadyIn);
            appendUniqueDefines(part->projectDefines.split('\n'), &macros, &alreadyIn);
            if (!part->projectConfigFile.isEmpty()) {
                macros += ProjectPart::readProjectConfigFile(part);
                // Else its last line would run into the next part's first.
                if (!macros.endsWith('\n'))
                    macros += '\n';
            }
        }
    }
    return macros;
}

static QSet<QString> withoutTooLargeFiles(const QSet<QString> &files, int fileSizeLimitInMb)
{
    // Zero or less means no limit, and the files are not looked at on disk at all.
    if (fileSizeLimitInMb <= 0)
        return files;
    QSet<QString> result;
    for (const QString &file : files) {
        if (!skipFileDueToSizeLimit(QFileInfo(file), fileSizeLimitInMb))
            result.insert(file);
    }
    return result;
}

QFuture<void> CppModelManager::updateSourceFiles(const QSet<QString> &sourceFiles,
                                                 IndexingProgressMode mode)
{
    if (sourceFiles.isEmpty() || !d->m_indexingEnabled)
        return emptyFuture();
    const QSet<QString> filteredFiles = withoutTooLargeFiles(sourceFiles, fileSizeLimitInMb());
    if (d->m_externalIndexingSupport)
        d->m_externalIndexingSupport->refreshSourceFiles(filteredFiles, mode);
    // The built-in support is asked even when an external one has been given the same files, and
    // it is the built-in one's future that callers wait on.
    return d->m_builtinIndexingSupport->refreshSourceFiles(filteredFiles, mode);
}

void CppModelManager::updateModifiedSourceFiles()
{
    const Snapshot currentSnapshot = snapshot();
    QList<Document::Ptr> documents;
    for (const Document::Ptr &doc : currentSnapshot)
        documents.append(doc);
    updateSourceFiles(filesWithChangedTimeStamps(documents));
}

// Finds documents whose file on disk bears another time than the one they were parsed with. The
// test is for difference, not for newer, so a file put back to an older state counts too.
// Documents without a time, and files that no longer exist, are left out.
QSet<QString> CppModelManager::filesWithChangedTimeStamps(const QList<Document::Ptr> &documents)
{
    QSet<QString> files;
    for (const Document::Ptr &doc : documents) {
        const QDateTime lastModified = doc->lastModified();
        if (lastModified.isNull())
            continue;
        const QFileInfo fileInfo(doc->fileName());
        if (fileInfo.exists() && fileInfo.lastModified() != lastModified)
            files.insert(doc->fileName());
    }
    return files;
}

void CppModelManager::onProjectAdded(ProjectExplorer::Project *)
{
    // The project has no information yet; that arrives with updateProjectInfo().
    std::lock_guard<std::mutex> locker(d->m_projectMutex);
    d->m_projectDataDirty = true;
}

void CppModelManager::onAboutToRemoveProject(ProjectExplorer::Project *project)
{
    QStringList projectPartIds;
    {
        std::lock_guard<std::mutex> locker(d->m_projectMutex);
        d->m_projectDataDirty = true;
        // Read before the entry is removed, as the ids are needed for the signal. A project that
        // never got an information yields none, and no signal is sent.
        projectPartIds = projectPartIdsOf(d->m_projectInfos.value(project));
        d->m_projectInfos.remove(project);
        rebuildProjectPartMaps();
    }
    if (!projectPartIds.isEmpty())
        emit projectPartsRemoved(projectPartIds);
    // The project's documents stay in the snapshot until then. Closing several projects in a row
    // leads to one collection, since each call restarts the timer.
    scheduleDelayedGC();
}

void CppModelManager::removeProjectFilesFromSnapshot(const ProjectInfo &info)
{
    if (!info.isValid())
        return;
    // Called from updateProjectInfo() with the project lock held, which fits the order project
    // before snapshot.
    std::lock_guard<std::mutex> locker(d->m_snapshotMutex);
    changeSnapshot(d, [&](Snapshot &snapshot) {
        for (const ProjectPart::Ptr &part : info.projectParts()) {
            for (const ProjectFile &file : qAsConst(part->files)) {
                const Utils::FileName fileName = Utils::FileName::fromString(file.path);
                // The includes are asked for while the file's own document is still in the
                // snapshot; once that is removed, there is nothing left to follow them from.
                for (const Utils::FileName &included : snapshot.allIncludesOf(fileName))
                    snapshot.remove(included);
                snapshot.remove(fileName);
            }
        }
    });
}

// Working copy and editor documents

WorkingCopy CppModelManager::workingCopy() const
{
    return buildWorkingCopyList();
}

WorkingCopy CppModelManager::buildWorkingCopyList() const
{
    WorkingCopy workingCopy;
    {
        // Held while the handles answer, so that none goes away meanwhile.
        std::lock_guard<std::mutex> locker(d->m_cppEditorDocumentsMutex);
        for (const CppEditorDocumentHandle *handle : qAsConst(d->m_cppEditorDocuments)) {
            unsigned revision = 0;
            // Contents and revision come from one call, so that they belong together.
            const QByteArray contents = handle->contents(&revision);
            workingCopy.insert(handle->filePath(), contents, revision);
        }
    }
    for (const AbstractEditorSupport *support : abstractEditorSupports())
        workingCopy.insert(support->fileName(), support->contents(), support->revision());
    // The editor registry's lock is free by now, and definedMacros() takes the project lock on its
    // own. The order matters to the preprocessor: built-in defines, then the projects' macros,
    // then the tail, whose test for __GNUC__ depends on what the projects defined.
    workingCopy.insert(configurationFileName(),
                       configurationFileContents() + definedMacros() + configurationFileTail());
    return workingCopy;
}

QByteArray CppModelManager::configurationFileContents()
{
    static const char contents[] =
        "# 1 \"<configuration>\"\n"
        "#define Q_ORBELIN_RUN 1\n"
        "#define __cplusplus 1\n"
        "#define __extension__\n"
        "#define __context__\n"
        "#define __range__\n"
        "#define   restrict\n"
        "#define __restrict\n"
        "#define __restrict__\n"
        "#define __complex__\n"
        "#define __imag__\n"
        "#define __real__\n"
        "#define __builtin_va_arg(a,b) ((b)0)\n"
        "#define _Pragma(x)\n"
        "#define __cdecl\n"
        "#define __stdcall\n"
        "#define __thiscall\n"
        "#define QT_WA(x) x\n"
        "#define CALLBACK\n"
        "#define STDMETHODCALLTYPE\n"
        "#define __RPC_FAR\n"
        "#define __declspec(a)\n"
        "#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method\n"
        "#define __try try\n"
        "#define __except catch\n"
        "#define __finally\n"
        "#define __inline inline\n"
        "#define __forceinline inline\n"
        "#define __pragma(x)\n";
    // Wraps the static array without copying it, which works because the array lives as long as
    // the program. One is taken off the size to leave out the terminating null character.
    return QByteArray::fromRawData(contents, int(sizeof(contents)) - 1);
}

// Follows the project's macros. Microsoft's "__except" names a parameter of
// the GNU library ("exceptions(iostate __except)"), which a GNU compiler,
// knowing no such word, reads as a name.
QByteArray CppModelManager::configurationFileTail()
{
    return QByteArrayLiteral("#ifdef __GNUC__\n#undef __except\n#endif\n");
}

QString CppModelManager::configurationFileName()
{
    // The same name stands in the line marker at the top of configurationFileContents(), and
    // updateProjectInfo() removes the document under it, so all of these have to change together.
    return QStringLiteral("<configuration>");
}

QString CppModelManager::editorDefinesFileName()
{
    return QStringLiteral("<per-editor-defines>");
}

// Enters the handle under its file path; an empty path or one already taken is reported and
// refused. The registry keeps a plain pointer, so the handle must be unregistered before it is
// destroyed, and under the same path.
void CppModelManager::registerCppEditorDocument(CppEditorDocumentHandle *editorDocument)
{
    if (!editorDocument) {
        reportMisuse("editorDocument", 500);
        return;
    }
    const QString filePath = editorDocument->filePath();
    if (filePath.isEmpty()) {
        reportMisuse("!filePath.isEmpty()", 502);
        return;
    }
    std::lock_guard<std::mutex> locker(d->m_cppEditorDocumentsMutex);
    if (d->m_cppEditorDocuments.value(filePath, nullptr)) {
        reportMisuse("d->m_cppEditorDocuments.value(filePath, 0) == 0", 505);
        return;
    }
    d->m_cppEditorDocuments.insert(filePath, editorDocument);
}

void CppModelManager::unregisterCppEditorDocument(const QString &filePath)
{
    if (filePath.isEmpty()) {
        reportMisuse("!filePath.isEmpty()", 511);
        return;
    }
    // Noted under the lock, because the count is needed after the lock has been released.
    int openDocuments = 0;
    {
        std::lock_guard<std::mutex> locker(d->m_cppEditorDocumentsMutex);
        if (!d->m_cppEditorDocuments.value(filePath, nullptr)) {
            reportMisuse("d->m_cppEditorDocuments.value(filePath, 0)", 518);
            return;
        }
        if (d->m_cppEditorDocuments.remove(filePath) != 1) {
            reportMisuse("d->m_cppEditorDocuments.remove(filePath) == 1", 519);
        }
        openDocuments = d->m_cppEditorDocuments.size();
    }
    holdSnapshotOfClosingEditor(filePath);
    ++d->m_closedEditorDocuments;
    // A collection is due when the last editor closes or after every fifth closing. With eight
    // open, the fifth closing asks for one and resets the counter, and the eighth asks again
    // because none is left.
    if (openDocuments == 0 || d->m_closedEditorDocuments == 5) {
        d->m_closedEditorDocuments = 0;
        scheduleDelayedGC();
    }
}

CppEditorDocumentHandle *CppModelManager::cppEditorDocument(const QString &filePath) const
{
    if (filePath.isEmpty())
        return nullptr;
    std::lock_guard<std::mutex> locker(d->m_cppEditorDocumentsMutex);
    // The lock ends with this call, so the pointer is good only until the document is
    // unregistered.
    return d->m_cppEditorDocuments.value(filePath, nullptr);
}

QList<CppEditorDocumentHandle *> CppModelManager::cppEditorDocuments() const
{
    std::lock_guard<std::mutex> locker(d->m_cppEditorDocumentsMutex);
    // A copy of the list, so callers can go through it without the lock while handles register or
    // unregister.
    return d->m_cppEditorDocuments.values();
}

QSet<AbstractEditorSupport *> CppModelManager::abstractEditorSupports() const
{
    return d->m_abstractEditorSupports;
}

void CppModelManager::onCurrentEditorChanged(Core::IEditor *editor)
{
    if (!editor || !editor->document())
        return;
    // Null for an editor whose document is not registered as a C++ one; nothing happens then.
    CppEditorDocumentHandle *handle = cppEditorDocument(editor->document()->filePath().toString());
    if (handle && handle->needsRefresh()) {
        // Completes what refreshEditorDocuments() put off: a document hidden at that time was only
        // flagged, and its processor runs now that its editor becomes current.
        handle->setNeedsRefresh(false);
        if (BaseEditorDocumentProcessor *processor = handle->processor())
            processor->run();
    }
}

// Splits the work by what the user sees: documents in visible editors are processed at once, the
// other open ones are only flagged and wait for onCurrentEditorChanged(). A project update thus
// does not process every open file.
void CppModelManager::refreshEditorDocuments()
{
    if (!Core::EditorManager::instance())
        return;
    QSet<Core::IDocument *> visibleDocuments;
    for (Core::IEditor *editor : Core::EditorManager::visibleEditors()) {
        Core::IDocument *document = editor->document();
        if (!document)
            continue;
        const QString filePath = document->filePath().toString();
        if (filePath.isEmpty())
            continue;
        if (CppEditorDocumentHandle *handle = cppEditorDocument(filePath)) {
            // A set, as one document may be shown in several editors. Documents without a handle
            // are not entered; they end up among the hidden ones, where the lookup gives null
            // again and they are passed over.
            visibleDocuments.insert(document);
            if (BaseEditorDocumentProcessor *processor = handle->processor())
                processor->run();
        }
    }

    const QList<Core::IDocument *> openedDocuments = Core::DocumentModel::openedDocuments();
    QSet<Core::IDocument *> hiddenDocuments(openedDocuments.begin(), openedDocuments.end());
    hiddenDocuments.subtract(visibleDocuments);
    for (Core::IDocument *document : qAsConst(hiddenDocuments)) {
        const QString filePath = document->filePath().toString();
        if (filePath.isEmpty())
            continue;
        if (CppEditorDocumentHandle *handle = cppEditorDocument(filePath))
            handle->setNeedsRefresh(true);
    }
}

void CppModelManager::closeAllCppEditorDocuments()
{
    if (!Core::EditorManager::instance())
        return;
    // The documents are gathered first and closed afterwards in one call, with the registry's lock
    // free, since closing a document leads back to unregisterCppEditorDocument(), which takes it.
    QList<Core::IDocument *> cppDocumentsToClose;
    for (const CppEditorDocumentHandle *handle : cppEditorDocuments()) {
        if (BaseEditorDocumentProcessor *processor = handle->processor())
            cppDocumentsToClose.append(processor->textDocument());
    }
    if (!Core::EditorManager::closeDocuments(cppDocumentsToClose)) {
        reportMisuse("Core::EditorManager::closeDocuments(cppDocumentsToClose)", 666);
    }
}

// Where the directive on a line names the file by its last path component;
// -1 when it names another file (the line moved since it was parsed). The
// name may also stand earlier on the line, in a comment or as the folder
// the directive names ("foo/foo"): that one is not the file's.
static int includedNameColumn(const QString &line, const QString &fileName)
{
    static const QRegularExpression directive(
        QStringLiteral("#\\s*(?:include|include_next|import)\\s*[\"<]([^\">]*)[\">]"));
    const QRegularExpressionMatch match = directive.match(line);
    if (!match.hasMatch()) // an include through a macro, say: its first mention
        return line.indexOf(fileName);
    const QString included = match.captured(1);
    // Without a separator both searches give -1, and the name starts at 0. For the line #include
    // "foo/foo" and the file name foo, the captured path starts at column 10 and the slash is at 3
    // within it, so the name starts at 4 and the result is 14.
    const int nameStart = qMax(included.lastIndexOf(QLatin1Char('/')),
                               included.lastIndexOf(QLatin1Char('\\'))) + 1;
    return included.midRef(nameStart) == fileName ? match.capturedStart(1) + nameStart : -1;
}

void CppModelManager::renameIncludes(const QString &oldFileName, const QString &newFileName)
{
    if (oldFileName.isEmpty() || newFileName.isEmpty())
        return;
    const QFileInfo oldFileInfo(oldFileName);
    const QFileInfo newFileInfo(newFileName);
    // Only the last path component gets replaced in the directives, which is right for a rename
    // within one folder; after a move to another folder the rest of the path would no longer fit.
    if (oldFileInfo.absoluteDir() != newFileInfo.absoluteDir())
        return;

    const QList<Snapshot::IncludeLocation> locations
            = snapshot().includersOf(Utils::FileName::fromString(oldFileName));
    TextEditor::RefactoringChanges changes;
    for (const Snapshot::IncludeLocation &location : locations) {
        TextEditor::RefactoringFilePtr file = changes.file(location.document()->fileName());
        const QTextBlock block = file->document()->findBlockByNumber(int(location.line()) - 1);
        const int column = includedNameColumn(block.text(), oldFileInfo.fileName());
        if (column < 0)
            continue;
        Utils::ChangeSet changeSet;
        // The change set wants positions in the whole document, so the column is added to the
        // block's start. The range covers the old file name only; folder, quotes and any comment
        // on the line stay as they are.
        changeSet.replace(block.position() + column,
                          block.position() + column + oldFileInfo.fileName().length(),
                          newFileInfo.fileName());
        file->setChangeSet(changeSet);
        file->apply();
    }
}

} // namespace CppTools
