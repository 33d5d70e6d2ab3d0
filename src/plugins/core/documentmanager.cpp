/*
 * Keeps track of the open documents and decides what happens when a file behind one of them
 * changes on disk. Registering a document with a watch records a stamp for its normalized paths; a
 * watcher report collects the path, and a delayed check compares stamps and then reloads, closes
 * or saves. The program's own writes are announced before and withdrawn afterwards, so that they
 * are not taken for foreign ones. Saving with prompts, recent files, default directories and file
 * dialogs are handled here too. The state lives in one private object that exists only while the
 * manager does.
 */
#include "documentmanager.h"

#include "icore.h"
#include "idocument.h"

#include <core/dialogs/readonlyfilesdialog.h>
#include <core/dialogs/saveitemsdialog.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <utils/filereader.h>
#include <utils/hostosinfo.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/reloadprompt.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace Core {
namespace Internal {

// What is remembered of a file to tell later whether it changed. A missing file has an invalid
// time and no permissions, so a removal and a reappearance both show up as a difference.
struct FileStamp
{
    QDateTime modified;
    QFile::Permissions permissions;
};

// Both parts count: changing only the permissions leaves the modification time as it was.
static bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.modified == b.modified && a.permissions == b.permissions;
}

static bool operator!=(const FileStamp &a, const FileStamp &b)
{
    return !(a == b);
}

static FileStamp currentStamp(const QString &path)
{
    // A new QFileInfo asks the file system again, where a kept one could answer from its cache.
    const QFileInfo info(path);
    return {info.lastModified(), info.permissions()};
}

// What is known about one recorded path, shared by the documents that use it.
struct PathState
{
    // One stamp per document, because documents sharing a file take note of a change at different
    // moments. Once the map runs empty, removeFileState erases the whole entry.
    QMap<IDocument *, FileStamp> lastUpdated;
    // The stamp left by the program's own last write, set in updateExpectedStamp. Its time is
    // invalid until then, which documentChange tests.
    FileStamp expected;
};

// Does not own the documents: the pointers are plain, and documentDestroyed has to take them out
// before they dangle.
class DocumentManagerPrivate
{
public:
    // Keyed by the results of normalizedPath, the same strings that the watcher is given and
    // reports back.
    QMap<QString, PathState> m_pathStates;
    // Paths reported since the last check. While this is not empty, a check is already pending or
    // waits for the application to become active, so changedFile starts no further timer.
    QSet<QString> m_changedPaths;
    QList<IDocument *> m_documentsWithoutWatch;
    // The keys recorded for each watched document. An unnamed document is listed with empty keys
    // instead of being left out.
    QMap<IDocument *, QStringList> m_documentsWithWatch;
    // Names between expectFileChange and unexpectFileChange, spelled as the callers gave them and
    // not normalized.
    QSet<QString> m_expectedFileNames;
    QList<DocumentManager::RecentFile> m_recentFiles;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    // Set during a check, whose prompts run event loops in which a timer could otherwise start a
    // second one.
    bool m_reloadCheckRunning = false;
    // Starts as the working directory and follows the files picked in the dialogs.
    QString m_lastVisitedDirectory = QDir::currentPath();
    QString m_defaultLocationForNewFiles;
    QString m_projectsDirectory;
    bool m_useProjectsDirectory = true;
    QString m_buildDirectory;
    // The document whose signals are ignored for the moment, because the code that set this
    // records the paths itself.
    IDocument *m_silencedDocument = nullptr;
};

} // namespace Internal

using namespace Internal;

static DocumentManager *m_instance = nullptr;
// Null outside the manager's lifetime. Many of the static functions test it and then do nothing or
// return a default.
static DocumentManagerPrivate *d = nullptr;
// Outlives the managers, so that a test's answers hold for all of them.
static DocumentManager::FileDialogFunction m_fileDialogFunction;

static const char kRecentFilesGroup[] = "RecentFiles";
static const char kFilesKey[] = "Files";
static const char kEditorIdsKey[] = "EditorIds";
static const char kDirectoryGroup[] = "Directories";
static const char kProjectsDirectoryKey[] = "Projects";
static const char kUseProjectDirectoryKey[] = "UseProjectsDirectory";
static const char kBuildDirectoryKey[] = "BuildDirectory.Template";
// Stored with its %{...} variables unreplaced, so that it can serve for every project.
static const char kDefaultBuildDirectory[]
    = "../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}-%{CurrentBuild:Name}";

static const int kMaxRecentFiles = 8;
// A burst of watcher reports leads to one check this long after the first.
static const int kCheckDelayMs = 200;

DocumentManager::DocumentManager(QObject *parent)
    : QObject(parent)
{
    // Has to exist before readSettings, which writes into it.
    d = new DocumentManagerPrivate;
    m_instance = this;
    // Lets eventFilter notice when the application becomes active.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    readSettings();
}

// The settings are not written here, and saveSettings does nothing once d is null, so it has to be
// called earlier. The watcher is not deleted with d: it is a child of the manager and goes with
// it.
DocumentManager::~DocumentManager()
{
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

DocumentManager *DocumentManager::instance()
{
    return m_instance;
}

// Records the document's present path under one or two keys. If /home/a.c links to /data/b.c, the
// keys are /data/b.c and /home/a.c; a plain file gives the same string in both modes and is
// recorded once.
void DocumentManager::addFileState(IDocument *document)
{
    const QString path = document->filePath().toString();
    const QString kept = normalizedPath(path, KeepLinks);
    const QString resolved = normalizedPath(path, ResolveLinks);
    addFileState(document, resolved);
    // A path through a link is watched under the link and its target.
    if (kept != resolved)
        addFileState(document, kept);
}

// Recording again replaces the document's older stamp for the key, so the file as it is now counts
// as seen.
void DocumentManager::addFileState(IDocument *document, const QString &key)
{
    if (!key.isEmpty()) {
        const FileStamp stamp = currentStamp(key);
        PathState &state = d->m_pathStates[key];
        // Created with the first path, as a child of the manager, and then kept for all later
        // ones.
        if (!d->m_fileWatcher) {
            d->m_fileWatcher = new QFileSystemWatcher(m_instance);
            connect(d->m_fileWatcher, &QFileSystemWatcher::fileChanged, m_instance,
                    &DocumentManager::changedFile);
        }
        QFileSystemWatcher *watcher = d->m_fileWatcher;
        // A missing file is refused; it is offered again at the next recording.
        if (!watcher->files().contains(key))
            watcher->addPath(key);
        state.lastUpdated.insert(document, stamp);
    }
    // Done for an empty key as well: an unnamed document must count as registered, or
    // checkForNewFileName would refuse it once it gets a name and modifiedDocuments would miss it.
    d->m_documentsWithWatch[document].append(key);
}

// Undoes addFileState for all keys of the document. A path that another document still uses keeps
// its watch and state; with the last document both go, and the expected stamp with them.
// Unregistered documents are ignored.
void DocumentManager::removeFileState(IDocument *document)
{
    if (!d->m_documentsWithWatch.contains(document))
        return;
    const QStringList keys = d->m_documentsWithWatch.value(document);
    for (const QString &key : keys) {
        auto it = d->m_pathStates.find(key);
        // This is the case for an empty key, which never got a state.
        if (it == d->m_pathStates.end())
            continue;
        it->lastUpdated.remove(document);
        if (!it->lastUpdated.isEmpty())
            continue;
        if (d->m_fileWatcher && d->m_fileWatcher->files().contains(key))
            d->m_fileWatcher->removePath(key);
        d->m_pathStates.erase(it);
    }
    d->m_documentsWithWatch.remove(document);
}

void DocumentManager::addDocument(IDocument *document, bool addWatcher)
{
    addDocuments({document}, addWatcher);
}

// Null entries and documents already registered in the requested way are skipped. Without
// addWatcher a document is merely listed: modifiedDocuments finds it, but no check looks at its
// file.
void DocumentManager::addDocuments(const QList<IDocument *> &documents, bool addWatcher)
{
    if (!d)
        return;
    for (IDocument *document : documents) {
        if (!document)
            continue;
        if (addWatcher) {
            if (d->m_documentsWithWatch.contains(document))
                continue;
            // The signal may mean a new path, so the paths are recorded again each time it comes.
            connect(document, &IDocument::changed, m_instance,
                    &DocumentManager::checkForNewFileName);
            addFileState(document);
        } else {
            if (d->m_documentsWithoutWatch.contains(document))
                continue;
            d->m_documentsWithoutWatch.append(document);
        }
        // Unique, so a document is connected once however often it is
        // registered again. removeDocument undoes only the first: a save
        // under a new name unregisters the document meanwhile and must still
        // announce the rename.
        connect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed,
                Qt::UniqueConnection);
        connect(document, &IDocument::filePathChanged, m_instance,
                &DocumentManager::onDocumentPathChanged, Qt::UniqueConnection);
    }
}

// The result tells saveDocument whether to register the document with a watch again. It is also
// true for a document found in neither list, which a save therefore registers with a watch.
bool DocumentManager::removeDocument(IDocument *document)
{
    ORB_ASSERT(document, return false);
    if (!d)
        return false;
    bool wasWatched = false;
    if (!d->m_documentsWithoutWatch.removeOne(document)) {
        removeFileState(document);
        disconnect(document, &IDocument::changed, m_instance,
                   &DocumentManager::checkForNewFileName);
        wasWatched = true;
    }
    disconnect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed);
    return wasWatched;
}

// Finds the document in whichever of the two lists holds it. The signal connections need no
// undoing, since Qt drops those of a destroyed object.
void DocumentManager::documentDestroyed(QObject *object)
{
    // The object is half destroyed; only its address is used.
    auto document = static_cast<IDocument *>(object);
    if (!d->m_documentsWithoutWatch.removeOne(document))
        removeFileState(document);
}

// Removes the old keys and records the current ones. The stamps are taken anew too, even if the
// path stayed the same.
void DocumentManager::checkForNewFileName()
{
    auto document = qobject_cast<IDocument *>(sender());
    // Both places that silence a document, checkForReload and notifyFileRenamed, record its paths
    // themselves; doing it here as well would interfere with their order of steps.
    if (document == d->m_silencedDocument)
        return;
    ORB_ASSERT(document, return);
    ORB_ASSERT(d->m_documentsWithWatch.contains(document), return);
    removeFileState(document);
    addFileState(document);
}

void DocumentManager::onDocumentPathChanged(const Utils::FileName &oldName,
                                            const Utils::FileName &newName)
{
    auto doc = qobject_cast<IDocument *>(sender());
    ORB_ASSERT(doc, return);
    // A rename made by notifyFileRenamed is announced there once for all documents, through
    // allDocumentsRenamed, and not once more for each.
    if (doc == d->m_silencedDocument)
        return;
    emit documentRenamed(doc, oldName.toString(), newName.toString());
}

// Goes through both lists, so documents registered without a watch are offered for saving like the
// others.
QList<IDocument *> DocumentManager::modifiedDocuments()
{
    QList<IDocument *> modified;
    if (!d)
        return modified;
    for (auto it = d->m_documentsWithWatch.cbegin(); it != d->m_documentsWithWatch.cend(); ++it) {
        if (it.key()->isModified())
            modified.append(it.key());
    }
    for (IDocument *document : qAsConst(d->m_documentsWithoutWatch)) {
        if (document->isModified())
            modified.append(document);
    }
    return modified;
}

// To be called before the program itself writes the file. Until the matching unexpectFileChange, a
// change of the file counts as internal. Both calls need the same spelling of the name, because
// the set compares plain strings.
void DocumentManager::expectFileChange(const QString &fileName)
{
    if (d && !fileName.isEmpty())
        d->m_expectedFileNames.insert(fileName);
}

// A check can run after the write is over and the name is no longer expected. The stamp left here
// lets documentChange recognise the program's write even then. Paths without a state are passed
// over, as there is nowhere to keep the stamp.
void DocumentManager::updateExpectedStamp(const QString &key)
{
    if (key.isEmpty())
        return;
    auto it = d->m_pathStates.find(key);
    if (it != d->m_pathStates.end())
        it->expected = currentStamp(key);
}

// Belongs after the write and after the document was registered again: earlier, the stamp would be
// that of the old file, or there might be no state to hold it.
void DocumentManager::unexpectFileChange(const QString &fileName)
{
    if (!d || fileName.isEmpty())
        return;
    d->m_expectedFileNames.remove(fileName);
    const QString kept = normalizedPath(fileName, KeepLinks);
    updateExpectedStamp(kept);
    const QString resolved = normalizedPath(fileName, ResolveLinks);
    if (resolved != kept)
        updateExpectedStamp(resolved);
}

void DocumentManager::notifyFilesChangedInternally(const QStringList &files)
{
    if (m_instance)
        emit m_instance->filesChangedInternally(files);
}

// Moves every watched document that has the old path among its keys to the new name. The old path
// need not exist any more, as normalizedPath also works for missing files.
void DocumentManager::notifyFileRenamed(const QString &from, const QString &to)
{
    if (!d)
        return;
    const QString key = normalizedPath(from, KeepLinks);
    // Collected first, because removeFileState and addFileState change the map that the next loop
    // walks.
    QList<IDocument *> renamed;
    for (auto it = d->m_documentsWithWatch.cbegin(); it != d->m_documentsWithWatch.cend(); ++it) {
        if (it.value().contains(key))
            renamed.append(it.key());
    }
    for (IDocument *document : qAsConst(renamed)) {
        d->m_silencedDocument = document;
        // Has to come before addFileState, which appends to the document's key list and does not
        // clear it.
        removeFileState(document);
        document->setFilePath(Utils::FileName::fromString(to));
        addFileState(document);
        d->m_silencedDocument = nullptr;
    }
    emit m_instance->allDocumentsRenamed(from, to);
}

// Produces the form in which paths are compared throughout. For a missing file both modes only
// clean the name: /src/./a.c becomes /src/a.c, and a relative name stays relative. Where the host
// ignores case the result is lowercase, so on Windows C:/Src/A.c becomes c:\src\a.c. It is meant
// as a key, not for display.
QString DocumentManager::normalizedPath(const QString &fileName, PathMode mode)
{
    const QFileInfo info(fileName);
    QString result;
    // Handled first, because canonicalFilePath returns an empty string for a file that does not
    // exist.
    if (!info.exists())
        result = QDir::cleanPath(fileName);
    else if (mode == KeepLinks)
        result = QDir::cleanPath(info.absoluteFilePath());
    else
        result = info.canonicalFilePath();
    result = QDir::toNativeSeparators(result);
    if (Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseInsensitive)
        result = result.toLower();
    return result;
}

// Receives the watcher's reports. Paths that no document uses any longer are ignored.
void DocumentManager::changedFile(const QString &file)
{
    // Only the step from empty to not empty starts the timer: reports for a.c and, 50 ms later,
    // for b.c lead to one check that handles both.
    const bool wasEmpty = d->m_changedPaths.isEmpty();
    if (d->m_pathStates.contains(file))
        d->m_changedPaths.insert(file);
    if (wasEmpty && !d->m_changedPaths.isEmpty())
        QTimer::singleShot(kCheckDelayMs, this, &DocumentManager::checkForReload);
}

// Catches up on changes made while another program was in front, when checkForReload gives up for
// want of an active window. The zero timer lets the activation finish first, and returning false
// lets the event pass on.
bool DocumentManager::eventFilter(QObject *object, QEvent *event)
{
    if (object == QCoreApplication::instance() && event->type() == QEvent::ApplicationActivate)
        QTimer::singleShot(0, this, &DocumentManager::checkForReload);
    return false;
}

namespace Internal {

// Leaves out the documents destroyed since the guards were made, whose pointers have turned null,
// and keeps the order of the rest.
static QList<IDocument *> liveDocuments(const QList<QPointer<IDocument>> &documents)
{
    QList<IDocument *> live;
    for (IDocument *document : documents) {
        if (document)
            live.append(document);
    }
    return live;
}

// The values of "EditorManager/ReloadBehavior".
enum ReloadSetting { AlwaysAsk = 0, ReloadUnmodified = 1, IgnoreAll = 2 };

// What one check has decided so far; the answers "to all" last for one check.
// The later prompts run event loops, in which a document decided on earlier
// may be destroyed.
struct ReloadCheckState
{
    // Neither starting value is one of the answers that hold for all, so the first document is
    // still asked about.
    Utils::ReloadAnswer previousReloadAnswer = Utils::ReloadThis;
    Utils::RemovedFileAnswer previousDeletedAnswer = Utils::RemovedSaveAgain;
    // Closed only after all changed documents were looked at, so that closing does not interfere
    // with that loop.
    QList<QPointer<IDocument>> documentsToClose;
    // The key is only an address and cannot tell whether the document still exists; the QPointer
    // in the value can. The string is the name to save under.
    QMap<IDocument *, QPair<QPointer<IDocument>, QString>> documentsToSave;
    QStringList errors;
};

// Prompts unless an earlier answer of this check holds for all. Keeping the contents also goes
// through reload, with IgnoreChange, so that the document hears of the change. Returns false only
// if that reload does.
static bool askAboutChangedContents(IDocument *document, ReloadCheckState &state,
                                    QString *errorString)
{
    const IDocument::ChangeType type = IDocument::ContentsChanged;
    if (state.previousReloadAnswer == Utils::KeepEvery)
        return document->reload(errorString, IDocument::IgnoreChange, type);
    if (state.previousReloadAnswer == Utils::ReloadEvery)
        return document->reload(errorString, IDocument::ReloadContents, type);
    state.previousReloadAnswer = Utils::reloadPrompt(document->filePath(), document->isModified(),
                                                     ICore::dialogParent());
    switch (state.previousReloadAnswer) {
    case Utils::ReloadThis:
    case Utils::ReloadEvery:
        return document->reload(errorString, IDocument::ReloadContents, type);
    case Utils::KeepThis:
    case Utils::KeepEvery:
        return document->reload(errorString, IDocument::IgnoreChange, type);
    case Utils::CloseThis:
        state.documentsToClose.append(document);
        break;
    }
    return true;
}

// Puts the document on the list to close or to save; nothing is closed or written yet. The answer
// is remembered in the state: if three files are gone and the first prompt is answered with
// RemovedCloseAll, the other two documents are listed for closing without a prompt.
static void askAboutRemovedFile(IDocument *document, IDocument::ChangeTrigger trigger,
                                ReloadCheckState &state)
{
    // Only closing, saving or a chosen name ends the question.
    forever {
        if (state.previousDeletedAnswer != Utils::RemovedCloseAll) {
            state.previousDeletedAnswer = Utils::fileDeletedPrompt(
                document->filePath().toString(), trigger == IDocument::ExternalTrigger,
                QApplication::activeWindow());
        }
        switch (state.previousDeletedAnswer) {
        case Utils::RemovedClose:
        case Utils::RemovedCloseAll:
            state.documentsToClose.append(document);
            return;
        case Utils::RemovedSaveAgain:
            state.documentsToSave.insert(document, {document, document->filePath().toString()});
            return;
        case Utils::RemovedSaveAs: {
            const QString name = DocumentManager::getSaveAsFileName(document);
            if (!name.isEmpty()) {
                state.documentsToSave.insert(document, {document, name});
                return;
            }
            // An abandoned name dialog only leaves the switch, so the loop asks the question
            // again.
            break;
        }
        }
    }
}

// Returns false when a reload failed, with the document's reason in errorString.
static bool reactToChange(IDocument *document, IDocument::ChangeType type,
                          IDocument::ChangeTrigger trigger, int setting, ReloadCheckState &state,
                          QString *errorString)
{
    // Comes before the setting is looked at, so a change of permissions reaches the document under
    // IgnoreAll too, and without a prompt.
    if (type == IDocument::PermissionsChanged)
        return document->reload(errorString, IDocument::ReloadContents, type);
    const bool removed = type == IDocument::FileRemoved;
    // Closing tells an editor's document of the removal; a document that no
    // editor shows (a project's file) would never hear of it.
    if (removed && setting != IgnoreAll && DocumentModel::editorsForDocument(document).isEmpty()
        && document->reloadBehavior(trigger, type) == IDocument::ReloadSilently) {
        return document->reload(errorString, IDocument::ReloadContents, type);
    }
    // An unmodified document is reloaded, or closed if its file is gone, without a question. One
    // with unsaved edits goes on to its own policy and perhaps to a prompt, so this setting alone
    // does not discard edits.
    if (setting == ReloadUnmodified && !document->isModified()) {
        if (!removed)
            return document->reload(errorString, IDocument::ReloadContents, type);
        state.documentsToClose.append(document);
        return true;
    }
    // The document is told of the ignored change, even when the file was removed.
    if (setting == IgnoreAll)
        return document->reload(errorString, IDocument::IgnoreChange, type);
    // The document's own policy can spare the user the question, even under AlwaysAsk.
    if (document->reloadBehavior(trigger, type) == IDocument::ReloadSilently) {
        if (!removed)
            return document->reload(errorString, IDocument::ReloadContents, type);
        state.documentsToClose.append(document);
        return true;
    }
    if (!removed)
        return askAboutChangedContents(document, state, errorString);
    askAboutRemovedFile(document, trigger, state);
    return true;
}

} // namespace Internal

// Whether the document saw another stamp of one of its changed files than the
// one now on disk, and if so, how it changed and who changed it.
static bool documentChange(IDocument *document, const QMap<QString, FileStamp> &currentStamps,
                           const QMap<QString, IDocument::ChangeType> &changeTypes,
                           const QSet<QString> &expectedKeys, IDocument::ChangeType *type,
                           IDocument::ChangeTrigger *trigger)
{
    // The caller passes in the mildest values, PermissionsChanged and InternalTrigger; the loop
    // can only raise them. A document with two keys is judged by the more serious change of the
    // two.
    bool changed = false;
    const QStringList keys = d->m_documentsWithWatch.value(document);
    for (const QString &key : keys) {
        const auto current = currentStamps.constFind(key);
        // Only paths reported for this check are compared; the document's other key may not be
        // among them.
        if (current == currentStamps.cend())
            continue;
        const PathState state = d->m_pathStates.value(key);
        const FileStamp last = state.lastUpdated.value(document);
        if (last == *current)
            continue;
        changed = true;
        // The stamps differ but the times agree, so only the permissions changed and both values
        // stay as they are.
        if (last.modified == current->modified)
            continue;
        // A path the program never wrote has no expected stamp; its default
        // equals a removed file's stamp, which must not make a removal look
        // like the program's own.
        const bool expectedKnown = state.expected.modified.isValid();
        // The change counts as the program's own if the stamp on disk is the one its last write
        // left, or if the path is being written right now. With an expected time of 10:00, a file
        // stamped 10:00 is internal and one stamped 10:05 external. One external path makes the
        // whole change external.
        if ((!expectedKnown || *current != state.expected) && !expectedKeys.contains(key))
            *trigger = IDocument::ExternalTrigger;
        const IDocument::ChangeType keyType = changeTypes.value(key);
        // A removal outranks changed contents, and these outrank changed permissions, in whatever
        // order the keys come.
        if (keyType == IDocument::FileRemoved)
            *type = IDocument::FileRemoved;
        else if (keyType == IDocument::ContentsChanged && *type == IDocument::PermissionsChanged)
            *type = IDocument::ContentsChanged;
    }
    return changed;
}

// Finds the documents whose files changed since they last looked, records
// their paths again (which also brings back a watch that the watcher dropped
// when the file was replaced) and reloads, closes or saves them as the
// setting, their own policy or the user decides.
void DocumentManager::checkForReload()
{
    // Without an active window the changed paths stay in the set, and eventFilter calls again when
    // the application is activated.
    if (d->m_changedPaths.isEmpty() || !QApplication::activeWindow())
        return;
    // Tries again every 200 ms until the modal dialog or the running check is over, so that
    // prompts do not pile up.
    if (QApplication::activeModalWidget() || d->m_reloadCheckRunning) {
        QTimer::singleShot(kCheckDelayMs, this, &DocumentManager::checkForReload);
        return;
    }
    // Cleared at the very end. A return added in between would have to clear it too, or all later
    // checks would be put off for good.
    d->m_reloadCheckRunning = true;
    const int setting = EditorManagerPrivate::reloadSetting();

    // Each path is read from disk once, so that all documents sharing it are judged against the
    // same stamp.
    QMap<QString, FileStamp> currentStamps;
    QMap<QString, IDocument::ChangeType> changeTypes;
    // A set, because a document whose link and target are both reported must be handled once.
    QSet<IDocument *> changedDocuments;
    for (const QString &key : qAsConst(d->m_changedPaths)) {
        const bool exists = QFileInfo::exists(key);
        currentStamps.insert(key, exists ? currentStamp(key) : FileStamp());
        changeTypes.insert(key, exists ? IDocument::ContentsChanged : IDocument::FileRemoved);
        const auto state = d->m_pathStates.constFind(key);
        // The last document using the path may have been removed since the report.
        if (state == d->m_pathStates.cend())
            continue;
        for (auto it = state->lastUpdated.cbegin(); it != state->lastUpdated.cend(); ++it)
            changedDocuments.insert(it.key());
    }
    // Reports from now on belong to the next check.
    d->m_changedPaths.clear();

    // The names were stored as given, so they are brought into both forms that addFileState uses
    // as keys.
    QSet<QString> expectedKeys;
    for (const QString &name : qAsConst(d->m_expectedFileNames)) {
        const QString kept = normalizedPath(name, KeepLinks);
        expectedKeys.insert(kept);
        const QString resolved = normalizedPath(name, ResolveLinks);
        if (resolved != kept)
            expectedKeys.insert(resolved);
    }

    // The prompts run event loops, in which a document may go away.
    QList<QPointer<IDocument>> documents;
    for (IDocument *document : qAsConst(changedDocuments))
        documents.append(document);
    ReloadCheckState check;
    for (IDocument *document : qAsConst(documents)) {
        // The mildest values, set afresh for each document; documentChange raises them.
        IDocument::ChangeTrigger trigger = IDocument::InternalTrigger;
        IDocument::ChangeType type = IDocument::PermissionsChanged;
        if (!document || !documentChange(document, currentStamps, changeTypes, expectedKeys,
                                         &type, &trigger)) {
            continue;
        }

        // The reload may make the document emit its signals, but its paths are recorded right
        // here.
        d->m_silencedDocument = document;
        // Must follow documentChange, which needs the old stamps, and come before the reaction: a
        // change made while a prompt is open then differs from the new stamp and is noticed by the
        // next check. Whatever the answer, the present change is not reported twice.
        removeFileState(document);
        addFileState(document);
        QString errorString;
        if (!reactToChange(document, type, trigger, setting, check, &errorString)) {
            check.errors.append(errorString.isEmpty()
                                    ? tr("Cannot reload %1").arg(document->filePath().toUserOutput())
                                    : errorString);
        }
        d->m_silencedDocument = nullptr;
    }

    // Failures are gathered into one box, one line for each document, instead of a box for each.
    if (!check.errors.isEmpty()) {
        Utils::showPlainMessageBox(QMessageBox::Critical, ICore::dialogParent(), tr("File Error"),
                                   check.errors.join(QLatin1Char('\n')));
    }
    // The prompts and the error box may have outlived some of the documents.
    const QList<IDocument *> toClose = liveDocuments(check.documentsToClose);
    if (!toClose.isEmpty())
        EditorManager::closeDocuments(toClose, false);
    for (auto it = check.documentsToSave.cbegin(); it != check.documentsToSave.cend(); ++it) {
        IDocument *document = it.value().first;
        // Closing the others, or an earlier save, may have destroyed this one.
        if (!document)
            continue;
        saveDocument(document, it.value().second);
        document->checkPermissions();
    }
    d->m_reloadCheckRunning = false;
}

// An empty fileName means the document's own path. If isReadOnly is given, it is written only when
// the save fails: true means that the file can be read but not written, and then no message is
// shown here, so that the caller can deal with it.
bool DocumentManager::saveDocument(IDocument *document, const QString &fileName, bool *isReadOnly)
{
    ORB_ASSERT(document, return false);
    const QString effectiveName = fileName.isEmpty() ? document->filePath().toString() : fileName;
    // The order of steps matters. The name is expected before the write; the document is taken out
    // so that its own save is not reported back to it; registering it again records the new path
    // and stamp; and unexpectFileChange comes last, because it needs the path state that
    // registering creates.
    expectFileChange(effectiveName);
    const bool wasWatched = removeDocument(document);

    QString errorString;
    const bool ok = document->save(&errorString, fileName, false);
    if (!ok) {
        bool skipMessage = false;
        if (isReadOnly) {
            QFile file(effectiveName);
            // The probe must not create the file that the save could not write.
            const bool writable = file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
            file.close();
            // Only a regular file is opened: a FIFO's open waits for a writer.
            const bool readable = !writable
                    && Utils::FileReader::openRegularFile(&file, QIODevice::NotOpen, nullptr);
            *isReadOnly = readable;
            skipMessage = readable;
        }
        if (!skipMessage) {
            Utils::showPlainMessageBox(QMessageBox::Critical,
                                       ICore::dialogParent(), tr("File Error"),
                                       tr("Error while saving file: %1").arg(errorString));
        }
    }

    // Also reached after a failed save, so the document stays registered.
    addDocument(document, wasWatched);
    unexpectFileChange(effectiveName);
    return ok;
}

// A missing file in a writable folder can simply be written.
static bool needsWritePermission(const IDocument *document)
{
    if (!document->isFileReadOnly())
        return false;
    // For a missing file the folder decides: /ro/new.c in a read-only folder still needs
    // permission, while the same file in a writable folder does not.
    const QFileInfo file = document->filePath().toFileInfo();
    return file.exists() || !QFileInfo(file.absolutePath()).isWritable();
}

// Does the work for all the saveModified functions. Returns true if no requested save failed;
// documents that the user deselects do not count as failures. After a cancel failedToClose
// receives the modified documents that still exist, otherwise those whose save failed.
bool DocumentManager::saveModifiedDocumentsHelper(const QList<IDocument *> &documents,
                                                  const QString &message, bool *canceled,
                                                  bool silently,
                                                  const QString &alwaysSaveMessage,
                                                  bool *alwaysSave,
                                                  QList<IDocument *> *failedToClose)
{
    // Set at once, because the code below only ever changes it to true.
    if (canceled)
        *canceled = false;

    QMap<IDocument *, QString> namesOfModified;
    for (IDocument *document : documents) {
        if (!document || !document->isModified())
            continue;
        QString name = document->filePath().toString();
        // An unnamed document still needs a name here for the comparison below.
        if (name.isEmpty())
            name = document->suggestedFileName();
        // Of two documents of the same name, a later read-only one is left out.
        if (namesOfModified.values().contains(name) && document->isFileReadOnly())
            continue;
        namesOfModified.insert(document, name);
    }
    QList<IDocument *> modified = namesOfModified.keys();
    // The dialogs and the saves run event loops, in which other code may
    // destroy some of these documents.
    const QList<QPointer<IDocument>> guarded(modified.cbegin(), modified.cend());
    // Has to run after a dialog and before its lists are used again. It compares addresses with
    // those still guarded and does not dereference the entries: if B of A, B and C was destroyed
    // meanwhile, A and C remain.
    const auto dropDestroyed = [&guarded](QList<IDocument *> *documents) {
        const QList<IDocument *> live = liveDocuments(guarded);
        documents->erase(std::remove_if(documents->begin(), documents->end(),
                                        [&live](IDocument *document) {
                             return !live.contains(document);
                         }),
                         documents->end());
    };

    QList<IDocument *> notSaved;
    if (!modified.isEmpty()) {
        // When saving silently, this stays the full list of modified documents.
        QList<IDocument *> toSave = modified;
        if (!silently) {
            SaveItemsDialog dialog(ICore::dialogParent(), modified);
            if (!message.isEmpty())
                dialog.setMessage(message);
            if (!alwaysSaveMessage.isNull())
                dialog.setAlwaysSaveMessage(alwaysSaveMessage);
            const bool accepted = dialog.exec() == QDialog::Accepted;
            dropDestroyed(&modified);
            // Passed on even if the dialog was canceled.
            if (alwaysSave)
                *alwaysSave = dialog.alwaysSaveChecked();
            if (!accepted) {
                if (canceled)
                    *canceled = true;
                if (failedToClose)
                    *failedToClose = modified;
                return false;
            }
            toSave = dialog.itemsToSave();
            dropDestroyed(&toSave);
        }

        // Permissions are settled for all chosen documents before the first one is saved, so
        // canceling the next dialog has not left some of them written.
        QList<IDocument *> readOnly;
        for (IDocument *document : qAsConst(toSave)) {
            if (needsWritePermission(document))
                readOnly.append(document);
        }
        if (!readOnly.isEmpty()) {
            ReadOnlyFilesDialog dialog(readOnly, ICore::dialogParent());
            dialog.setShowFailWarning(true, tr("Could not save the files.", "error message"));
            const int answer = dialog.exec();
            dropDestroyed(&modified);
            dropDestroyed(&toSave);
            // Any other answer goes on to the saving below.
            if (answer == ReadOnlyFilesDialog::RO_Cancel) {
                if (canceled)
                    *canceled = true;
                if (failedToClose)
                    *failedToClose = modified;
                return false;
            }
        }

        // Guarded anew for the loop, because one save can run an event loop in which a later
        // document is destroyed.
        const QList<QPointer<IDocument>> guardedToSave(toSave.cbegin(), toSave.cend());
        for (IDocument *document : guardedToSave) {
            if (!document)
                continue;
            // A failed save is reported as canceled as well, but the remaining documents are still
            // saved.
            if (!EditorManagerPrivate::saveDocument(document)) {
                if (canceled)
                    *canceled = true;
                notSaved.append(document);
            }
        }
    }
    if (failedToClose)
        *failedToClose = notSaved;
    return notSaved.isEmpty();
}

bool DocumentManager::saveAllModifiedDocuments(const QString &message, bool *canceled,
                                               const QString &alwaysSaveMessage,
                                               bool *alwaysSave,
                                               QList<IDocument *> *failedToClose)
{
    // The list is taken now; a document modified while the dialogs are open is not added to it.
    return saveModifiedDocuments(modifiedDocuments(), message, canceled, alwaysSaveMessage,
                                 alwaysSave, failedToClose);
}

// The form that lets the user choose which documents to save.
bool DocumentManager::saveModifiedDocuments(const QList<IDocument *> &documents,
                                            const QString &message, bool *canceled,
                                            const QString &alwaysSaveMessage, bool *alwaysSave,
                                            QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsHelper(documents, message, canceled, false, alwaysSaveMessage,
                                       alwaysSave, failedToClose);
}

bool DocumentManager::saveModifiedDocument(IDocument *document, const QString &message,
                                           bool *canceled, const QString &alwaysSaveMessage,
                                           bool *alwaysSave, QList<IDocument *> *failedToClose)
{
    return saveModifiedDocuments({document}, message, canceled, alwaysSaveMessage, alwaysSave,
                                 failedToClose);
}

bool DocumentManager::saveAllModifiedDocumentsSilently(bool *canceled,
                                                       QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsSilently(modifiedDocuments(), canceled, failedToClose);
}

// Skips only the dialog for choosing documents. The one for read-only files can still appear, and
// the user can cancel there.
bool DocumentManager::saveModifiedDocumentsSilently(const QList<IDocument *> &documents,
                                                    bool *canceled,
                                                    QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsHelper(documents, QString(), canceled, true, QString(), nullptr,
                                       failedToClose);
}

bool DocumentManager::saveModifiedDocumentSilently(IDocument *document, bool *canceled,
                                                   QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsSilently({document}, canceled, failedToClose);
}

// Puts the file at the front, so the list runs from newest to oldest and holds a file once.
void DocumentManager::addToRecentFiles(const QString &fileName, Id editorId)
{
    if (!d || fileName.isEmpty())
        return;
    // Used only for comparing. The list keeps the name as given, since a key may be lowercase.
    const QString key = normalizedPath(fileName, KeepLinks);
    // Runs from the back, so that removeAt does not shift entries still to be looked at.
    for (int i = d->m_recentFiles.size() - 1; i >= 0; --i) {
        if (normalizedPath(d->m_recentFiles.at(i).first, KeepLinks) == key)
            d->m_recentFiles.removeAt(i);
    }
    // Makes room for the new entry. With 8 entries and a new name the oldest is dropped, and the
    // new one brings the count from 7 back to 8. A name already listed was taken out above, so
    // nothing else has to go.
    if (d->m_recentFiles.size() > kMaxRecentFiles - 1)
        d->m_recentFiles.removeLast();
    d->m_recentFiles.prepend(RecentFile(fileName, editorId));
}

QList<DocumentManager::RecentFile> DocumentManager::recentFiles()
{
    return d ? d->m_recentFiles : QList<RecentFile>();
}

void DocumentManager::clearRecentFiles()
{
    if (d)
        d->m_recentFiles.clear();
}

void DocumentManager::readSettings()
{
    QSettings *s = ICore::settings();
    if (!s)
        return;
    d->m_recentFiles.clear();
    s->beginGroup(QLatin1String(kRecentFilesGroup));
    const QStringList files = s->value(QLatin1String(kFilesKey)).toStringList();
    const QStringList ids = s->value(QLatin1String(kEditorIdsKey)).toStringList();
    s->endGroup();
    // The two stored lists belong together by position. Skipping a file that no longer exists also
    // skips its id, and a missing id gives a default Id.
    for (int i = 0; i < files.size(); ++i) {
        const QString &fileName = files.at(i);
        if (!QFileInfo(fileName).isFile())
            continue;
        const QString idName = i < ids.size() ? ids.at(i) : QString();
        d->m_recentFiles.append(RecentFile(QDir::fromNativeSeparators(fileName),
                                         idName.isEmpty() ? Id() : Id::fromString(idName)));
    }

    s->beginGroup(QLatin1String(kDirectoryGroup));
    const QString projects = s->value(QLatin1String(kProjectsDirectoryKey)).toString();
    // A stored folder that has disappeared gives way to the user's documents folder, which the
    // next saveSettings then writes in its place.
    if (!projects.isEmpty() && QFileInfo(projects).isDir())
        d->m_projectsDirectory = projects;
    else
        d->m_projectsDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    d->m_useProjectsDirectory = s->value(QLatin1String(kUseProjectDirectoryKey), true).toBool();
    d->m_buildDirectory = s->value(QLatin1String(kBuildDirectoryKey)).toString();
    // An empty stored value counts as not set, so the template cannot be switched off by clearing
    // it.
    if (d->m_buildDirectory.isEmpty())
        d->m_buildDirectory = QLatin1String(kDefaultBuildDirectory);
    s->endGroup();
}

void DocumentManager::saveSettings()
{
    QSettings *s = ICore::settings();
    if (!d || !s)
        return;
    // Filled in one loop, so that both lists have the same length and readSettings can pair them
    // by index.
    QStringList files;
    QStringList ids;
    for (const RecentFile &file : qAsConst(d->m_recentFiles)) {
        files.append(file.first);
        ids.append(file.second.toString());
    }
    s->beginGroup(QLatin1String(kRecentFilesGroup));
    s->setValue(QLatin1String(kFilesKey), files);
    s->setValue(QLatin1String(kEditorIdsKey), ids);
    s->endGroup();
    s->beginGroup(QLatin1String(kDirectoryGroup));
    s->setValue(QLatin1String(kProjectsDirectoryKey), d->m_projectsDirectory);
    s->setValue(QLatin1String(kUseProjectDirectoryKey), d->m_useProjectsDirectory);
    s->setValue(QLatin1String(kBuildDirectoryKey), d->m_buildDirectory);
    s->endGroup();
}

QString DocumentManager::projectsDirectory()
{
    return d ? d->m_projectsDirectory : QString();
}

void DocumentManager::setProjectsDirectory(const QString &directory)
{
    if (d)
        d->m_projectsDirectory = directory;
}

// Without a manager the answer is true, the same default as in the member and in readSettings.
bool DocumentManager::useProjectsDirectory()
{
    return d ? d->m_useProjectsDirectory : true;
}

void DocumentManager::setUseProjectsDirectory(bool use)
{
    if (d)
        d->m_useProjectsDirectory = use;
}

QString DocumentManager::buildDirectory()
{
    return d ? d->m_buildDirectory : QString();
}

void DocumentManager::setBuildDirectory(const QString &directory)
{
    if (d)
        d->m_buildDirectory = directory;
}

// Tries the folder of the current document first, then the location set for new files, then the
// last visited directory. A temporary or unnamed document is passed over, since its folder says
// nothing about where the user works.
QString DocumentManager::fileDialogInitialDirectory()
{
    if (!d)
        return QString();
    IDocument *document = EditorManager::currentDocument();
    if (document && !document->isTemporary() && !document->filePath().isEmpty())
        return document->filePath().toFileInfo().absolutePath();
    if (!d->m_defaultLocationForNewFiles.isEmpty())
        return d->m_defaultLocationForNewFiles;
    return d->m_lastVisitedDirectory;
}

QString DocumentManager::lastVisitedDirectory()
{
    return d ? d->m_lastVisitedDirectory : QString();
}

void DocumentManager::setDefaultLocationForNewFiles(const QString &location)
{
    if (d)
        d->m_defaultLocationForNewFiles = location;
}

// Both kinds of dialog pass through here, so a function set with setFileDialogFunction replaces
// them all. An empty list means that the user canceled.
QStringList DocumentManager::runFileDialog(FileDialogKind kind, const QString &title,
                                           const QString &path, const QString &filter,
                                           QString *selectedFilter)
{
    QWidget *parent = ICore::dialogParent();
    if (m_fileDialogFunction)
        return m_fileDialogFunction(kind, parent, title, path, filter, selectedFilter);
    if (kind == OpenFilesDialog)
        return QFileDialog::getOpenFileNames(parent, title, path, filter, selectedFilter);
    // Overwriting is asked once, after the suffix was completed.
    const QString name = QFileDialog::getSaveFileName(parent, title, path, filter, selectedFilter,
                                                      QFileDialog::DontConfirmOverwrite);
    return name.isEmpty() ? QStringList() : QStringList(name);
}

void DocumentManager::setFileDialogFunction(const FileDialogFunction &function)
{
    m_fileDialogFunction = function;
}

// The file dialog shows the parent of a folder that does not exist and types
// the folder's name into its name box: start in the nearest folder that exists.
static QString existingFolder(const QString &folder)
{
    // An existing folder passes unchanged, and so does an empty name, which leaves the choice to
    // the dialog.
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return folder;
    // Climbs until a folder exists: with only /home/a present, /home/a/b/c leads to /home/a/b and
    // then to /home/a. The test for the root ends the climb even if the root itself is missing, as
    // with an absent drive.
    QFileInfo info(QFileInfo(folder).absolutePath());
    while (!info.isDir() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

// Starts at the given path, else at the current document's file, else in the projects directory if
// its use is switched on. Otherwise the path stays empty.
QStringList DocumentManager::getOpenFileNames(const QString &filters, const QString &pathIn,
                                              QString *selectedFilter, const QString &title)
{
    if (!d)
        return QStringList();
    QString path = pathIn;
    if (path.isEmpty()) {
        IDocument *document = EditorManager::currentDocument();
        if (document && !document->isTemporary())
            path = document->filePath().toString();
        if (path.isEmpty() && d->m_useProjectsDirectory)
            path = existingFolder(d->m_projectsDirectory);
    }
    const QStringList files = runFileDialog(OpenFilesDialog,
                                            title.isEmpty() ? tr("Open File") : title, path,
                                            filters, selectedFilter);
    // Canceling leaves the last visited directory as it was.
    if (!files.isEmpty())
        d->m_lastVisitedDirectory = QFileInfo(files.first()).absolutePath();
    return files;
}

// Appends the first suffix of the filter's pattern list unless the name
// already ends with one of them.
static QString completedSuffix(const QString &fileName, const QString &selectedFilter)
{
    if (selectedFilter == QCoreApplication::translate("Core", "All Files (*)"))
        return fileName;
    // Captures the text in the last pair of parentheses. "C++ files (*.cpp *.h)" gives "*.cpp
    // *.h", and without the asterisks the suffixes are .cpp and .h. The name main then becomes
    // main.cpp, while main.h stays as it is.
    static const QRegularExpression patternList(QLatin1String(".*\\s+\\((.*)\\)$"));
    const QRegularExpressionMatch match = patternList.match(selectedFilter);
    if (!match.hasMatch())
        return fileName;
    const QStringList suffixes = match.captured(1).remove(QLatin1Char('*')).split(QLatin1Char(' '));
    for (const QString &suffix : suffixes) {
        if (fileName.endsWith(suffix))
            return fileName;
    }
    return fileName + suffixes.first();
}

// Returns an empty string if the user cancels. The suffix is completed only if selectedFilter is
// given, as the dialog reports the chosen filter through it.
QString DocumentManager::getSaveFileName(const QString &title, const QString &pathIn,
                                         const QString &filter, QString *selectedFilter)
{
    if (!d)
        return QString();
    const QString path = pathIn.isEmpty() ? fileDialogInitialDirectory() : pathIn;
    QString fileName;
    // Left by canceling, by a free name or by agreeing to overwrite; No opens the dialog again.
    // The test for an existing file follows the completion of the suffix, so typing main asks
    // about main.cpp if that is the name to be written.
    forever {
        fileName = runFileDialog(SaveFileDialog, title, path, filter, selectedFilter).value(0);
        if (fileName.isEmpty())
            return QString();
        if (selectedFilter)
            fileName = completedSuffix(fileName, *selectedFilter);
        if (!QFileInfo::exists(fileName))
            break;
        const QMessageBox::StandardButton answer = Utils::showPlainMessageBox(
            QMessageBox::Warning, ICore::dialogParent(), tr("Overwrite?"),
            tr("An item named \"%1\" already exists at this location. "
               "Do you want to overwrite it?").arg(fileName),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            break;
    }
    d->m_lastVisitedDirectory = QFileInfo(fileName).absolutePath();
    return fileName;
}

QString DocumentManager::getSaveFileNameWithSuffix(const QString &title, const QString &pathIn,
                                                   const QString &filter)
{
    // Passing its address is what turns on the completion of the suffix; the chosen filter itself
    // is not handed back to the caller.
    QString selected = filter;
    return getSaveFileName(title, pathIn, filter, &selected);
}

// Proposes the document's present folder and name, or its own suggestions if it has no path yet. A
// null document gives an empty name, the same as canceling.
QString DocumentManager::getSaveAsFileName(const IDocument *document, const QString &filter,
                                           QString *selectedFilter)
{
    if (!document)
        return QString();
    const QString filePath = document->filePath().toString();
    QString path;
    QString fileName;
    if (filePath.isEmpty()) {
        fileName = document->suggestedFileName();
        path = document->defaultPath();
    } else {
        const QFileInfo info(filePath);
        path = info.absolutePath();
        fileName = info.fileName();
    }

    QString filterString = filter;
    QString ownSelectedFilter;
    // Without a filter from the caller, one is derived from the type of the existing file. An
    // unnamed document has no file to examine, so its filter stays empty. A filter given by the
    // caller is passed on unchanged.
    if (filter.isEmpty()) {
        if (!filePath.isEmpty()) {
            const Utils::MimeType type = Utils::MimeDatabase().mimeTypeForFile(filePath);
            if (type.isValid())
                filterString = type.filterString();
        }
        // The type's suffix is enforced like a chosen filter's.
        if (!selectedFilter)
            selectedFilter = &ownSelectedFilter;
        *selectedFilter = filterString;
    }
    return getSaveFileName(tr("Save File As"), path + QLatin1Char('/') + fileName, filterString,
                           selectedFilter);
}

} // namespace Core
