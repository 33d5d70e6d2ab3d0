/*
 * Presents the help files registered in a collection as one source. Queries for filters, files and
 * links first call setup(), which, if a set-up is pending, opens a reader per registered file and
 * indexes the readers by namespace, file name and virtual folder. Queries then pick readers from
 * these maps or ask the collection handler. Registering or unregistering a file only marks a
 * set-up as pending, so the next such query does the work. Errors of the handler arrive by signal
 * and are kept as one string until a later call clears it.
 */
#include "qhelpenginecore.h"

#include "qhelpcollectionhandler.h"
#include "qhelpdbreader.h"
#include "qhelpenginecore_p.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <mutex>

// Relies on init() having set q, because clearMaps() emits a signal through it.
QHelpEngineCorePrivate::~QHelpEngineCorePrivate()
{
    delete collectionHandler;
    clearMaps();
}

void QHelpEngineCorePrivate::init(const QString &collectionFile, QHelpEngineCore *helpEngineCore)
{
    q = helpEngineCore;
    collectionHandler = new QHelpCollectionHandler(collectionFile, helpEngineCore);
    connect(collectionHandler, &QHelpCollectionHandler::error,
            this, &QHelpEngineCorePrivate::errorReceived);
    needsSetup = true;
}

// The signal goes out while the readers still exist, so that whoever uses them can let go first.
// The other maps hold the same pointers that are freed through readerMap, so all of them must be
// emptied together or a lookup would return a deleted reader.
void QHelpEngineCorePrivate::clearMaps()
{
    emit q->readersAboutToBeInvalidated();
    qDeleteAll(readerMap);
    readerMap.clear();
    fileNameReaderMap.clear();
    virtualFolderMap.clear();
    orderedFileNameList.clear();
}

// A relative name counts from the directory of the collection file, not from the working
// directory: "qtcore.qch" in a collection under /data/help becomes /data/help/qtcore.qch.
static QString absoluteDocPath(const QString &stored, const QString &collectionDir)
{
    if (QFileInfo(stored).isAbsolute())
        return stored;
    return QFileInfo(collectionDir + QDir::separator() + stored).absoluteFilePath();
}

bool QHelpEngineCorePrivate::setup()
{
    // Cleared even when no set-up is due, so a message from an earlier call does not outlive the
    // next query.
    error.clear();
    if (!needsSetup)
        return true;
    // Reset before any work, because currentFilter() below and slots of the signals call setup()
    // again; they must return at once instead of starting a nested set-up.
    needsSetup = false;
    emit q->setupStarted();
    clearMaps();

    if (!collectionHandler->openCollectionFile()) {
        // Sent on failure too, so that each setupStarted() has its counterpart. The maps are empty
        // by now.
        emit q->setupFinished();
        return false;
    }

    const QString collectionDir = QFileInfo(collectionHandler->collectionFile()).absolutePath();
    const QList<QHelpCollectionHandler::DocInfo> docs
            = collectionHandler->registeredDocumentations();
    for (const QHelpCollectionHandler::DocInfo &info : docs) {
        const QString absFileName = absoluteDocPath(info.fileName, collectionDir);
        auto reader = new QHelpDBReader(absFileName,
                                        QHelpEngineCore::uniquifyConnectionName(info.fileName,
                                                                                this),
                                        this);
        // One unusable help file costs a warning and is left out; the others still load and the
        // set-up succeeds.
        if (!reader->init()) {
            emit q->warning(QHelpEngineCore::tr("Cannot open documentation file %1: %2.")
                            .arg(absFileName, reader->errorMessage()));
            // A file refused after opening is still open: every set-up
            // would keep one more behind.
            delete reader;
            continue;
        }
        // Namespace and folder come from the collection's record, not from the help file. Several
        // files may share a virtual folder, which is why lookups by folder ask for a list of
        // readers.
        readerMap.insert(info.namespaceName, reader);
        fileNameReaderMap.insert(absFileName, reader);
        virtualFolderMap.insert(info.folderName, reader);
        orderedFileNameList.append(absFileName);
    }
    // Called for its side effect: it loads the stored filter name, so that listeners of
    // setupFinished() already find the right filter.
    q->currentFilter();
    emit q->setupFinished();
    return true;
}

void QHelpEngineCorePrivate::errorReceived(const QString &msg)
{
    error = msg;
}

QHelpEngineCore::QHelpEngineCore(const QString &collectionFile, QObject *parent)
    : QObject(parent)
    , d(new QHelpEngineCorePrivate)
{
    d->init(collectionFile, this);
}

// For derived classes that bring their own private object. They must call its init() themselves;
// until then there is neither a collection handler nor a valid q.
QHelpEngineCore::QHelpEngineCore(QHelpEngineCorePrivate *helpEngineCorePrivate, QObject *parent)
    : QObject(parent)
    , d(helpEngineCorePrivate)
{
}

QHelpEngineCore::~QHelpEngineCore()
{
    delete d;
}

// Forces a full set-up even if nothing is pending: every reader is deleted and opened anew.
bool QHelpEngineCore::setupData()
{
    d->needsSetup = true;
    return d->setup();
}

QString QHelpEngineCore::collectionFile() const
{
    return d->collectionHandler->collectionFile();
}

void QHelpEngineCore::setCollectionFile(const QString &fileName)
{
    if (fileName == collectionFile())
        return;
    // The handler goes first and init() makes its successor. The readers belong to the old
    // collection, so they are dropped here and not left for the next set-up.
    delete d->collectionHandler;
    d->collectionHandler = nullptr;
    d->clearMaps();
    d->init(fileName, this);
    d->needsSetup = true;
}

bool QHelpEngineCore::autoSaveFilter() const
{
    return d->autoSaveFilter;
}

void QHelpEngineCore::setAutoSaveFilter(bool save)
{
    d->autoSaveFilter = save;
}

QString QHelpEngineCore::currentFilter() const
{
    if (!d->setup())
        return QString();
    // A name that setCurrentFilter() remembered before the first set-up is not empty and so wins
    // over the stored one. A stored name is taken only if the collection still has that filter.
    if (d->currentFilter.isEmpty()) {
        const QString stored = d->collectionHandler->customValue(QLatin1String("CurrentFilter"),
                                                                 QString()).toString();
        if (!stored.isEmpty() && d->collectionHandler->customFilters().contains(stored))
            d->currentFilter = stored;
    }
    return d->currentFilter;
}

void QHelpEngineCore::setCurrentFilter(const QString &filterName)
{
    // With nothing to store, a name given while a set-up is pending is only
    // remembered: the help manager and the help plugin name their filter
    // right before the engine's first set-up, which then opens the help files
    // and builds the models once, for it. On a collection that cannot open
    // the set-up runs and fails, and nothing changes.
    const bool remembered = d->needsSetup && !d->autoSaveFilter
            && d->collectionHandler->openCollectionFile();
    // The set-up has to precede the comparison, since it may load the stored name into
    // currentFilter. Setting the same name again then neither stores nor signals anything.
    if ((!remembered && !d->setup()) || filterName == d->currentFilter)
        return;
    d->currentFilter = filterName;
    if (d->autoSaveFilter)
        d->collectionHandler->setCustomValue(QLatin1String("CurrentFilter"), filterName);
    // Emitted last, so that slots reading the current filter see the new name.
    emit currentFilterChanged(filterName);
}

QStringList QHelpEngineCore::customFilters() const
{
    if (!d->setup())
        return QStringList();
    return d->collectionHandler->customFilters();
}

QStringList QHelpEngineCore::filterAttributes(const QString &filterName) const
{
    if (!d->setup())
        return QStringList();
    return d->collectionHandler->filterAttributes(filterName);
}

// Filters change no reader, so they request no set-up: the help plugin
// installs its "Unfiltered" filter right after the shared engine's first
// set-up, and another one would reopen every help file and rebuild both
// models at the first Help mode. Whoever needs the models to follow a changed
// filter sets it as the current filter or sets up again (the plugin marks
// its engine stale when the options change filters).
bool QHelpEngineCore::addCustomFilter(const QString &filterName, const QStringList &attributes)
{
    d->error.clear();
    return d->collectionHandler->addCustomFilter(filterName, attributes);
}

bool QHelpEngineCore::removeCustomFilter(const QString &filterName)
{
    d->error.clear();
    return d->collectionHandler->removeCustomFilter(filterName);
}

// Opens nothing itself, so registering several files in a row costs a single set-up at the next
// query.
bool QHelpEngineCore::registerDocumentation(const QString &documentationFileName)
{
    d->error.clear();
    d->needsSetup = true;
    return d->collectionHandler->registerDocumentation(documentationFileName);
}

bool QHelpEngineCore::unregisterDocumentation(const QString &namespaceName)
{
    d->error.clear();
    d->needsSetup = true;
    return d->collectionHandler->unregisterDocumentation(namespaceName);
}

QStringList QHelpEngineCore::registeredDocumentations() const
{
    QStringList result;
    if (!d->setup())
        return result;
    const QList<QHelpCollectionHandler::DocInfo> docs
            = d->collectionHandler->registeredDocumentations();
    for (const QHelpCollectionHandler::DocInfo &info : docs)
        result.append(info.namespaceName);
    return result;
}

// Builds the path just as setup() does, and gives an empty string for a namespace that is not
// registered.
QString QHelpEngineCore::documentationFileName(const QString &namespaceName)
{
    if (!d->setup())
        return QString();
    const QList<QHelpCollectionHandler::DocInfo> docs
            = d->collectionHandler->registeredDocumentations();
    for (const QHelpCollectionHandler::DocInfo &info : docs) {
        if (info.namespaceName == namespaceName) {
            return absoluteDocPath(info.fileName,
                                   QFileInfo(collectionFile()).absolutePath());
        }
    }
    return QString();
}

// defaultValue covers a missing key only; after a failed set-up the result is an invalid QVariant.
QVariant QHelpEngineCore::customValue(const QString &key, const QVariant &defaultValue) const
{
    if (!d->setup())
        return QVariant();
    return d->collectionHandler->customValue(key, defaultValue);
}

bool QHelpEngineCore::setCustomValue(const QString &key, const QVariant &value)
{
    d->error.clear();
    return d->collectionHandler->setCustomValue(key, value);
}

namespace {
struct HelpUrlParts
{
    QString ns;
    QString folder;
    QString path;
};
} // namespace

// qthelp://namespace/folder/path; anything else has no parts.
static bool splitHelpUrl(const QUrl &url, HelpUrlParts *parts)
{
    if (!url.isValid() || url.toString().count(QLatin1Char('/')) < 4
            || url.scheme() != QLatin1String("qthelp")) {
        return false;
    }
    parts->ns = url.authority();
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const int slash = path.indexOf(QLatin1Char('/'), 1);
    if (slash < 0) {
        parts->folder = path;
        parts->path.clear();
    } else {
        parts->folder = path.left(slash);
        parts->path = path.mid(slash + 1);
    }
    return true;
}

// Asks the reader of the URL's namespace first, then the others with the same virtual folder.
// Empty data counts as not found, so the search goes on past an empty file. *errorString is
// written only when the search ends without data, and is empty if no reader gave a reason.
QByteArray QHelpEngineCore::fileData(const QUrl &url, QString *errorString) const
{
    if (!d->setup())
        return QByteArray();
    HelpUrlParts parts;
    if (!splitHelpUrl(url, &parts))
        return QByteArray();
    // The first refusal is told when no reader has the file.
    QString refusal;
    const auto read = [&](const QHelpDBReader *reader) {
        QString why;
        const QByteArray data = reader->fileData(parts.folder, parts.path, &why);
        if (refusal.isEmpty())
            refusal = why;
        return data;
    };
    QHelpDBReader *own = d->readerMap.value(parts.ns);
    QByteArray data;
    if (own)
        data = read(own);
    if (!data.isEmpty())
        return data;
    const QList<QHelpDBReader *> sameFolder = d->virtualFolderMap.values(parts.folder);
    for (QHelpDBReader *reader : sameFolder) {
        // Already asked above; a second read would only repeat the same result.
        if (reader == own)
            continue;
        data = read(reader);
        if (!data.isEmpty())
            return data;
    }
    if (errorString)
        *errorString = refusal;
    return data;
}

// Returns the URL unchanged if its own namespace has the file, whatever the filter. Otherwise it
// looks for the same folder and path in other help files and returns an empty URL if none has
// them.
QUrl QHelpEngineCore::findFile(const QUrl &url) const
{
    if (!d->setup())
        return QUrl();
    HelpUrlParts parts;
    if (!splitHelpUrl(url, &parts))
        return QUrl();
    QHelpDBReader *own = d->readerMap.value(parts.ns);
    if (own && own->fileExists(parts.folder, parts.path))
        return url;

    const QStringList attributes = filterAttributes(currentFilter());
    const QList<QHelpDBReader *> sameFolder = d->virtualFolderMap.values(parts.folder);
    // Two passes over all candidates: a file matching the current filter in any reader is
    // preferred to one found without attributes, even if the latter's reader comes earlier.
    for (const QStringList &withAttributes : {attributes, QStringList()}) {
        for (QHelpDBReader *reader : sameFolder) {
            if (reader == own || !reader->fileExists(parts.folder, parts.path, withAttributes))
                continue;
            QUrl found = url;
            found.setAuthority(reader->namespaceName());
            return found;
        }
    }
    return QUrl();
}

QMultiMap<QString, QUrl> QHelpEngineCore::linksForIdentifier(const QString &id) const
{
    QMultiMap<QString, QUrl> links;
    if (!d->setup())
        return links;
    // Reading the member directly is enough here, as setup() has already loaded a stored name into
    // it.
    const QStringList attributes = d->collectionHandler->filterAttributes(d->currentFilter);
    for (QHelpDBReader *reader : qAsConst(d->readerMap))
        reader->linksForIdentifier(id, attributes, links);
    return links;
}

// Holds only the latest message. Read it right after the call that failed, because the next query
// clears it through setup().
QString QHelpEngineCore::error() const
{
    return d->error;
}

QVariant QHelpEngineCore::metaData(const QString &documentationFileName, const QString &name)
{
    QHelpDBReader reader(documentationFileName, QLatin1String("GetMetaData"));
    if (reader.init())
        return reader.metaData(name);
    return QVariant();
}

// Needs no engine: a temporary reader opens the file and is gone on return. The thread pointer and
// the counter keep its connection name apart from those of calls in other threads.
QString QHelpEngineCore::namespaceName(const QString &documentationFileName)
{
    QHelpDBReader reader(documentationFileName,
                         uniquifyConnectionName(QLatin1String("GetNamespaceName"),
                                                QThread::currentThread()));
    if (reader.init())
        return reader.namespaceName();
    return QString();
}

// Successive calls with the same name and pointer still differ by the counter, which runs per
// name: the first two for "x" end in -1 and -2. The lock is needed because the counters are shared
// by all threads.
QString QHelpEngineCore::uniquifyConnectionName(const QString &name, const void *pointer)
{
    static std::mutex mutex;
    static QHash<QString, quint16> counters;
    const std::lock_guard<std::mutex> locker(mutex);
    const quint16 counter = ++counters[name];
    return QString::fromLatin1("%1-%2-%3").arg(name, QString::number(quintptr(pointer)),
                                               QString::number(counter));
}
