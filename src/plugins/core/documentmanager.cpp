#include "documentmanager.h"

#include "icore.h"
#include "idocument.h"

#include <core/editormanager/editormanager.h>

#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>
#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace Core {
namespace Internal {

struct FileStamp
{
    QDateTime modified;
    QFile::Permissions permissions;
};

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
    const QFileInfo info(path);
    return {info.lastModified(), info.permissions()};
}

struct PathState
{
    QMap<IDocument *, FileStamp> lastUpdated;
    FileStamp expected;
};

class DocumentManagerPrivate
{
public:
    QMap<QString, PathState> m_pathStates;
    QSet<QString> m_changedPaths;
    QList<IDocument *> m_documentsWithoutWatch;
    QMap<IDocument *, QStringList> m_documentsWithWatch;
    QSet<QString> m_expectedFileNames;
    QList<DocumentManager::RecentFile> m_recentFiles;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    bool m_reloadCheckRunning = false;
    QString m_lastVisitedDirectory = QDir::currentPath();
    QString m_defaultLocationForNewFiles;
    QString m_projectsDirectory;
    bool m_useProjectsDirectory = true;
    QString m_buildDirectory;
    IDocument *m_silencedDocument = nullptr;
};

} // namespace Internal

using namespace Internal;

static DocumentManager *m_instance = nullptr;
static DocumentManagerPrivate *d = nullptr;

static const char kRecentFilesGroup[] = "RecentFiles";
static const char kFilesKey[] = "Files";
static const char kEditorIdsKey[] = "EditorIds";
static const char kDirectoryGroup[] = "Directories";
static const char kProjectsDirectoryKey[] = "Projects";
static const char kUseProjectDirectoryKey[] = "UseProjectsDirectory";
static const char kBuildDirectoryKey[] = "BuildDirectory.Template";
static const char kDefaultBuildDirectory[]
    = "../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}-%{CurrentBuild:Name}";

static const int kMaxRecentFiles = 8;
// A burst of watcher reports leads to one check this long after the first.
static const int kCheckDelayMs = 200;

DocumentManager::DocumentManager(QObject *parent)
    : QObject(parent)
{
    d = new DocumentManagerPrivate;
    m_instance = this;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    readSettings();
}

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

void DocumentManager::addFileState(IDocument *document, const QString &key)
{
    if (!key.isEmpty()) {
        const FileStamp stamp = currentStamp(key);
        PathState &state = d->m_pathStates[key];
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
    d->m_documentsWithWatch[document].append(key);
}

void DocumentManager::removeFileState(IDocument *document)
{
    if (!d->m_documentsWithWatch.contains(document))
        return;
    const QStringList keys = d->m_documentsWithWatch.value(document);
    for (const QString &key : keys) {
        auto it = d->m_pathStates.find(key);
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
            connect(document, &IDocument::changed, m_instance,
                    &DocumentManager::checkForNewFileName);
            addFileState(document);
        } else {
            if (d->m_documentsWithoutWatch.contains(document))
                continue;
            d->m_documentsWithoutWatch.append(document);
        }
        // Undone by removeDocument, so a document is connected once however
        // often it is registered again.
        connect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed,
                Qt::UniqueConnection);
        connect(document, &IDocument::filePathChanged, m_instance,
                &DocumentManager::onDocumentPathChanged, Qt::UniqueConnection);
    }
}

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
    disconnect(document, &IDocument::filePathChanged, m_instance,
               &DocumentManager::onDocumentPathChanged);
    return wasWatched;
}

void DocumentManager::documentDestroyed(QObject *object)
{
    // The object is half destroyed; only its address is used.
    auto document = static_cast<IDocument *>(object);
    if (!d->m_documentsWithoutWatch.removeOne(document))
        removeFileState(document);
}

void DocumentManager::checkForNewFileName()
{
    auto document = qobject_cast<IDocument *>(sender());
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
    if (doc == d->m_silencedDocument)
        return;
    emit documentRenamed(doc, oldName.toString(), newName.toString());
}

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

void DocumentManager::expectFileChange(const QString &fileName)
{
    if (d && !fileName.isEmpty())
        d->m_expectedFileNames.insert(fileName);
}

void DocumentManager::updateExpectedStamp(const QString &key)
{
    if (key.isEmpty())
        return;
    auto it = d->m_pathStates.find(key);
    if (it != d->m_pathStates.end())
        it->expected = currentStamp(key);
}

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

void DocumentManager::notifyFileRenamed(const QString &from, const QString &to)
{
    if (!d)
        return;
    const QString key = normalizedPath(from, KeepLinks);
    QList<IDocument *> renamed;
    for (auto it = d->m_documentsWithWatch.cbegin(); it != d->m_documentsWithWatch.cend(); ++it) {
        if (it.value().contains(key))
            renamed.append(it.key());
    }
    for (IDocument *document : qAsConst(renamed)) {
        d->m_silencedDocument = document;
        removeFileState(document);
        document->setFilePath(Utils::FileName::fromString(to));
        addFileState(document);
        d->m_silencedDocument = nullptr;
    }
    emit m_instance->allDocumentsRenamed(from, to);
}

QString DocumentManager::normalizedPath(const QString &fileName, PathMode mode)
{
    const QFileInfo info(fileName);
    QString result;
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

void DocumentManager::changedFile(const QString &file)
{
    const bool wasEmpty = d->m_changedPaths.isEmpty();
    if (d->m_pathStates.contains(file))
        d->m_changedPaths.insert(file);
    if (wasEmpty && !d->m_changedPaths.isEmpty())
        QTimer::singleShot(kCheckDelayMs, this, &DocumentManager::checkForReload);
}

bool DocumentManager::eventFilter(QObject *object, QEvent *event)
{
    if (object == QCoreApplication::instance() && event->type() == QEvent::ApplicationActivate)
        QTimer::singleShot(0, this, &DocumentManager::checkForReload);
    return false;
}

// Finds the documents whose files changed since they last looked and records
// their paths again, which also brings back a watch that the watcher dropped
// when the file was replaced. Only the answers that need no question are
// acted on here: changed permissions, and documents whose own policy is to
// reload silently.
void DocumentManager::checkForReload()
{
    if (d->m_changedPaths.isEmpty() || !QApplication::activeWindow())
        return;
    if (QApplication::activeModalWidget() || d->m_reloadCheckRunning) {
        QTimer::singleShot(kCheckDelayMs, this, &DocumentManager::checkForReload);
        return;
    }
    d->m_reloadCheckRunning = true;

    QMap<QString, FileStamp> currentStamps;
    QMap<QString, IDocument::ChangeType> changeTypes;
    QSet<IDocument *> changedDocuments;
    for (const QString &key : qAsConst(d->m_changedPaths)) {
        const bool exists = QFileInfo::exists(key);
        currentStamps.insert(key, exists ? currentStamp(key) : FileStamp());
        changeTypes.insert(key, exists ? IDocument::ContentsChanged : IDocument::FileRemoved);
        const QList<IDocument *> documents = d->m_pathStates.value(key).lastUpdated.keys();
        for (IDocument *document : documents)
            changedDocuments.insert(document);
    }
    // Reports from now on belong to the next check.
    d->m_changedPaths.clear();

    QSet<QString> expectedKeys;
    for (const QString &name : qAsConst(d->m_expectedFileNames)) {
        const QString kept = normalizedPath(name, KeepLinks);
        expectedKeys.insert(kept);
        const QString resolved = normalizedPath(name, ResolveLinks);
        if (resolved != kept)
            expectedKeys.insert(resolved);
    }

    QStringList errors;
    for (IDocument *document : qAsConst(changedDocuments)) {
        IDocument::ChangeTrigger trigger = IDocument::InternalTrigger;
        IDocument::ChangeType type = IDocument::PermissionsChanged;
        bool changed = false;
        const QStringList keys = d->m_documentsWithWatch.value(document);
        for (const QString &key : keys) {
            if (!currentStamps.contains(key))
                continue;
            const FileStamp current = currentStamps.value(key);
            const PathState state = d->m_pathStates.value(key);
            const FileStamp last = state.lastUpdated.value(document);
            if (last == current)
                continue;
            changed = true;
            if (last.modified == current.modified)
                continue;
            if (current != state.expected && !expectedKeys.contains(key))
                trigger = IDocument::ExternalTrigger;
            const IDocument::ChangeType keyType = changeTypes.value(key);
            if (keyType == IDocument::FileRemoved)
                type = IDocument::FileRemoved;
            else if (keyType == IDocument::ContentsChanged && type == IDocument::PermissionsChanged)
                type = IDocument::ContentsChanged;
        }
        if (!changed)
            continue;

        d->m_silencedDocument = document;
        removeFileState(document);
        addFileState(document);
        QString errorString;
        bool success = true;
        if (type == IDocument::PermissionsChanged) {
            success = document->reload(&errorString, IDocument::ReloadContents, type);
        } else if (type == IDocument::ContentsChanged
                   && document->reloadBehavior(trigger, type) == IDocument::ReloadSilently) {
            success = document->reload(&errorString, IDocument::ReloadContents, type);
        }
        if (!success) {
            errors.append(errorString.isEmpty()
                              ? tr("Cannot reload %1").arg(document->filePath().toUserOutput())
                              : errorString);
        }
        d->m_silencedDocument = nullptr;
    }

    if (!errors.isEmpty()) {
        QMessageBox::critical(ICore::dialogParent(), tr("File Error"),
                              errors.join(QLatin1Char('\n')));
    }
    d->m_reloadCheckRunning = false;
}

bool DocumentManager::saveDocument(IDocument *document, const QString &fileName, bool *isReadOnly)
{
    ORB_ASSERT(document, return false);
    const QString effectiveName = fileName.isEmpty() ? document->filePath().toString() : fileName;
    expectFileChange(effectiveName);
    const bool wasWatched = removeDocument(document);

    QString errorString;
    bool ok = document->save(&errorString, fileName, false);
    if (!ok) {
        bool skipMessage = false;
        if (isReadOnly) {
            QFile file(effectiveName);
            const bool writable = file.open(QIODevice::ReadWrite);
            file.close();
            const bool readable = !writable && file.open(QIODevice::ReadOnly);
            *isReadOnly = readable;
            skipMessage = readable;
        }
        if (!skipMessage) {
            QMessageBox::critical(ICore::dialogParent(), tr("File Error"),
                                  tr("Error while saving file: %1").arg(errorString));
        }
    }

    addDocument(document, wasWatched);
    unexpectFileChange(effectiveName);
    return ok;
}

bool DocumentManager::saveModifiedDocumentsHelper(const QList<IDocument *> &documents,
                                                  bool *canceled,
                                                  QList<IDocument *> *failedToClose)
{
    if (canceled)
        *canceled = false;

    // Of two documents of the same name, a later read-only one is left out.
    QList<IDocument *> modified;
    QSet<QString> names;
    for (IDocument *document : documents) {
        if (!document || !document->isModified() || modified.contains(document))
            continue;
        QString name = document->filePath().toString();
        if (name.isEmpty())
            name = document->suggestedFileName();
        if (names.contains(name) && document->isFileReadOnly())
            continue;
        names.insert(name);
        modified.append(document);
    }

    QList<IDocument *> notSaved;
    for (IDocument *document : qAsConst(modified)) {
        if (!saveDocument(document)) {
            if (canceled)
                *canceled = true;
            notSaved.append(document);
        }
    }
    if (failedToClose)
        *failedToClose = notSaved;
    return notSaved.isEmpty();
}

// The question which documents to save needs the save items dialog, which
// does not exist yet; until then the documents are saved rather than lost.
bool DocumentManager::saveAllModifiedDocuments(const QString &message, bool *canceled,
                                               const QString &alwaysSaveMessage,
                                               bool *alwaysSave,
                                               QList<IDocument *> *failedToClose)
{
    return saveModifiedDocuments(modifiedDocuments(), message, canceled, alwaysSaveMessage,
                                 alwaysSave, failedToClose);
}

bool DocumentManager::saveModifiedDocuments(const QList<IDocument *> &documents,
                                            const QString &message, bool *canceled,
                                            const QString &alwaysSaveMessage, bool *alwaysSave,
                                            QList<IDocument *> *failedToClose)
{
    if (alwaysSave)
        *alwaysSave = false;
    return saveModifiedDocumentsHelper(documents, canceled, failedToClose);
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

bool DocumentManager::saveModifiedDocumentsSilently(const QList<IDocument *> &documents,
                                                    bool *canceled,
                                                    QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsHelper(documents, canceled, failedToClose);
}

bool DocumentManager::saveModifiedDocumentSilently(IDocument *document, bool *canceled,
                                                   QList<IDocument *> *failedToClose)
{
    return saveModifiedDocumentsSilently({document}, canceled, failedToClose);
}

void DocumentManager::addToRecentFiles(const QString &fileName, Id editorId)
{
    if (!d || fileName.isEmpty())
        return;
    const QString key = normalizedPath(fileName, KeepLinks);
    for (int i = d->m_recentFiles.size() - 1; i >= 0; --i) {
        if (normalizedPath(d->m_recentFiles.at(i).first, KeepLinks) == key)
            d->m_recentFiles.removeAt(i);
    }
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
    if (!projects.isEmpty() && QFileInfo(projects).isDir())
        d->m_projectsDirectory = projects;
    else
        d->m_projectsDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    d->m_useProjectsDirectory = s->value(QLatin1String(kUseProjectDirectoryKey), true).toBool();
    d->m_buildDirectory = s->value(QLatin1String(kBuildDirectoryKey)).toString();
    if (d->m_buildDirectory.isEmpty())
        d->m_buildDirectory = QLatin1String(kDefaultBuildDirectory);
    s->endGroup();
}

void DocumentManager::saveSettings()
{
    QSettings *s = ICore::settings();
    if (!d || !s)
        return;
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

QStringList DocumentManager::getOpenFileNames(const QString &filters, const QString &pathIn,
                                              QString *selectedFilter)
{
    if (!d)
        return QStringList();
    QString path = pathIn;
    if (path.isEmpty()) {
        IDocument *document = EditorManager::currentDocument();
        if (document && !document->isTemporary())
            path = document->filePath().toString();
        if (path.isEmpty() && d->m_useProjectsDirectory)
            path = d->m_projectsDirectory;
    }
    const QStringList files = QFileDialog::getOpenFileNames(ICore::dialogParent(), tr("Open File"),
                                                            path, filters, selectedFilter);
    if (!files.isEmpty())
        d->m_lastVisitedDirectory = QFileInfo(files.first()).absolutePath();
    return files;
}

} // namespace Core
