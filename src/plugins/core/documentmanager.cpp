#include "documentmanager.h"

#include "icore.h"
#include "idocument.h"

#include <core/editormanager/editormanager.h>

#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace Core {
namespace Internal {

class DocumentManagerPrivate
{
public:
    QList<IDocument *> documentsWithoutWatch;
    QMap<IDocument *, QStringList> documentsWithWatch;
    QSet<QString> expectedFileNames;
    QList<DocumentManager::RecentFile> recentFiles;
    QString lastVisitedDirectory = QDir::currentPath();
    QString defaultLocationForNewFiles;
    QString projectsDirectory;
    bool useProjectsDirectory = true;
    QString buildDirectory;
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

DocumentManager::DocumentManager(QObject *parent)
    : QObject(parent)
{
    d = new DocumentManagerPrivate;
    m_instance = this;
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
            if (d->documentsWithWatch.contains(document))
                continue;
            const QString path = document->filePath().toString();
            QStringList keys{normalizedPath(path, ResolveLinks)};
            const QString kept = normalizedPath(path, KeepLinks);
            if (kept != keys.first())
                keys.append(kept);
            d->documentsWithWatch.insert(document, keys);
        } else {
            if (d->documentsWithoutWatch.contains(document))
                continue;
            d->documentsWithoutWatch.append(document);
        }
        // Connected once per registration; removeDocument undoes it.
        connect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed,
                Qt::UniqueConnection);
    }
}

bool DocumentManager::removeDocument(IDocument *document)
{
    ORB_ASSERT(document, return false);
    if (!d)
        return false;
    bool wasWatched = false;
    if (!d->documentsWithoutWatch.removeOne(document)) {
        wasWatched = d->documentsWithWatch.remove(document) > 0;
    }
    disconnect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed);
    return wasWatched;
}

void DocumentManager::documentDestroyed(QObject *object)
{
    // The object is half destroyed; only its address is used.
    auto document = static_cast<IDocument *>(object);
    if (!d->documentsWithoutWatch.removeOne(document))
        d->documentsWithWatch.remove(document);
}

QList<IDocument *> DocumentManager::modifiedDocuments()
{
    QList<IDocument *> modified;
    if (!d)
        return modified;
    for (auto it = d->documentsWithWatch.cbegin(); it != d->documentsWithWatch.cend(); ++it) {
        if (it.key()->isModified())
            modified.append(it.key());
    }
    for (IDocument *document : qAsConst(d->documentsWithoutWatch)) {
        if (document->isModified())
            modified.append(document);
    }
    return modified;
}

void DocumentManager::expectFileChange(const QString &fileName)
{
    if (d && !fileName.isEmpty())
        d->expectedFileNames.insert(fileName);
}

void DocumentManager::unexpectFileChange(const QString &fileName)
{
    if (d && !fileName.isEmpty())
        d->expectedFileNames.remove(fileName);
}

void DocumentManager::notifyFileRenamed(const QString &from, const QString &to)
{
    if (!d)
        return;
    const QString key = normalizedPath(from, KeepLinks);
    QList<IDocument *> renamed;
    for (auto it = d->documentsWithWatch.cbegin(); it != d->documentsWithWatch.cend(); ++it) {
        if (it.value().contains(key))
            renamed.append(it.key());
    }
    for (IDocument *document : qAsConst(renamed)) {
        d->documentsWithWatch.remove(document);
        document->setFilePath(Utils::FileName::fromString(to));
        addDocument(document, true);
    }
    emit m_instance->allDocumentsRenamed(from, to);
}

QString DocumentManager::normalizedPath(const QString &fileName, ResolveMode mode)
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
    for (int i = d->recentFiles.size() - 1; i >= 0; --i) {
        if (normalizedPath(d->recentFiles.at(i).first, KeepLinks) == key)
            d->recentFiles.removeAt(i);
    }
    if (d->recentFiles.size() > kMaxRecentFiles - 1)
        d->recentFiles.removeLast();
    d->recentFiles.prepend(RecentFile(fileName, editorId));
}

QList<DocumentManager::RecentFile> DocumentManager::recentFiles()
{
    return d ? d->recentFiles : QList<RecentFile>();
}

void DocumentManager::clearRecentFiles()
{
    if (d)
        d->recentFiles.clear();
}

void DocumentManager::readSettings()
{
    QSettings *s = ICore::settings();
    if (!s)
        return;
    d->recentFiles.clear();
    s->beginGroup(QLatin1String(kRecentFilesGroup));
    const QStringList files = s->value(QLatin1String(kFilesKey)).toStringList();
    const QStringList ids = s->value(QLatin1String(kEditorIdsKey)).toStringList();
    s->endGroup();
    for (int i = 0; i < files.size(); ++i) {
        const QString &fileName = files.at(i);
        if (!QFileInfo(fileName).isFile())
            continue;
        const QString idName = i < ids.size() ? ids.at(i) : QString();
        d->recentFiles.append(RecentFile(QDir::fromNativeSeparators(fileName),
                                         idName.isEmpty() ? Id() : Id::fromString(idName)));
    }

    s->beginGroup(QLatin1String(kDirectoryGroup));
    const QString projects = s->value(QLatin1String(kProjectsDirectoryKey)).toString();
    if (!projects.isEmpty() && QFileInfo(projects).isDir())
        d->projectsDirectory = projects;
    else
        d->projectsDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    d->useProjectsDirectory = s->value(QLatin1String(kUseProjectDirectoryKey), true).toBool();
    d->buildDirectory = s->value(QLatin1String(kBuildDirectoryKey)).toString();
    if (d->buildDirectory.isEmpty())
        d->buildDirectory = QLatin1String(kDefaultBuildDirectory);
    s->endGroup();
}

void DocumentManager::saveSettings()
{
    QSettings *s = ICore::settings();
    if (!d || !s)
        return;
    QStringList files;
    QStringList ids;
    for (const RecentFile &file : qAsConst(d->recentFiles)) {
        files.append(file.first);
        ids.append(file.second.toString());
    }
    s->beginGroup(QLatin1String(kRecentFilesGroup));
    s->setValue(QLatin1String(kFilesKey), files);
    s->setValue(QLatin1String(kEditorIdsKey), ids);
    s->endGroup();
    s->beginGroup(QLatin1String(kDirectoryGroup));
    s->setValue(QLatin1String(kProjectsDirectoryKey), d->projectsDirectory);
    s->setValue(QLatin1String(kUseProjectDirectoryKey), d->useProjectsDirectory);
    s->setValue(QLatin1String(kBuildDirectoryKey), d->buildDirectory);
    s->endGroup();
}

QString DocumentManager::projectsDirectory()
{
    return d ? d->projectsDirectory : QString();
}

void DocumentManager::setProjectsDirectory(const QString &directory)
{
    if (d)
        d->projectsDirectory = directory;
}

bool DocumentManager::useProjectsDirectory()
{
    return d ? d->useProjectsDirectory : true;
}

void DocumentManager::setUseProjectsDirectory(bool use)
{
    if (d)
        d->useProjectsDirectory = use;
}

QString DocumentManager::buildDirectory()
{
    return d ? d->buildDirectory : QString();
}

void DocumentManager::setBuildDirectory(const QString &directory)
{
    if (d)
        d->buildDirectory = directory;
}

QString DocumentManager::fileDialogInitialDirectory()
{
    if (!d)
        return QString();
    IDocument *document = EditorManager::currentDocument();
    if (document && !document->isTemporary() && !document->filePath().isEmpty())
        return document->filePath().toFileInfo().absolutePath();
    if (!d->defaultLocationForNewFiles.isEmpty())
        return d->defaultLocationForNewFiles;
    return d->lastVisitedDirectory;
}

QString DocumentManager::lastVisitedDirectory()
{
    return d ? d->lastVisitedDirectory : QString();
}

void DocumentManager::setDefaultLocationForNewFiles(const QString &location)
{
    if (d)
        d->defaultLocationForNewFiles = location;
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
        if (path.isEmpty() && d->useProjectsDirectory)
            path = d->projectsDirectory;
    }
    const QStringList files = QFileDialog::getOpenFileNames(ICore::dialogParent(), tr("Open File"),
                                                            path, filters, selectedFilter);
    if (!files.isEmpty())
        d->lastVisitedDirectory = QFileInfo(files.first()).absolutePath();
    return files;
}

} // namespace Core
