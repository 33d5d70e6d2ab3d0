/*
 * Maps documents to syntax definitions and hands out the parsed definitions.
 * registerHighlightingFiles() starts a scan on the global thread pool, where
 * ManagerProcessor::collect() fills one set of tables; the finished handler then puts that set in
 * place of the old one. The lookups read these tables and yield an id, which doubles as the path
 * of the file highlightDefinition() reads and parses. Separately, the list of downloadable
 * definitions is fetched and kept by name, and startDownloads() hands the chosen URLs to a single
 * MultiDefinitionDownloader.
 */
#include "manager.h"

#include "../filesizelimits.h"
#include "highlightdefinition.h"
#include "highlightdefinitionhandler.h"
#include "highlightersettings.h"
#include "multidefinitiondownloader.h"

#include <texteditor/texteditorsettings.h>

#include <core/icore.h>
#include <core/messagemanager.h>

#include <utils/filereader.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/networkaccessmanager.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQueue>
#include <QSettings>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace TextEditor {
namespace Internal {

static const char repositorySettingsKey[] = "TextHighlighterSettings/DefinitionsRepository";
static const char defaultRepository[] = "https://www.kate-editor.org";
static const char availableDefinitionsPath[] = "/syntax/update-5.17.xml";

// A list of definitions is a few hundred kilobytes; more is not a list.
static const qint64 maximumListSize = 16 * 1024 * 1024;

Manager::Manager()
{
    // Queued connections look an argument type up by name, so the string has to match the spelling
    // in the definitionsMetaDataReady signal.
    qRegisterMetaType<QList<Internal::DefinitionMetaDataPtr>>(
        "QList<Internal::DefinitionMetaDataPtr>");
    connect(&m_registrationWatcher, &QFutureWatcherBase::finished,
            this, &Manager::registerHighlightingFilesFinished);
}

Manager::~Manager()
{
    // This does not wait for the worker. The task holds its own processor and a future sharing the
    // state, and has no pointer to the manager.
    m_registrationWatcher.cancel();
    delete m_downloader;
}

Manager *Manager::instance()
{
    static Manager manager;
    return &manager;
}

QString Manager::definitionIdForName(const QString &name) const
{
    return m_registration.idsByName.value(name);
}

// Breadth first means that a nearer type beats a farther one: the entry of a direct parent is
// found before that of a grandparent. An empty result means that neither the type nor an ancestor
// has a definition.
QString Manager::definitionIdForMimeType(const Utils::MimeType &mimeType) const
{
    Utils::MimeDatabase database;
    QQueue<Utils::MimeType> queue;
    // Parents may loop in a broken database.
    QSet<QString> seen;
    queue.enqueue(mimeType);
    seen.insert(mimeType.name());
    while (!queue.isEmpty()) {
        const Utils::MimeType current = queue.dequeue();
        const QString id = m_registration.idsByMimeType.value(current.name());
        if (!id.isEmpty())
            return id;
        const QStringList parents = current.parentMimeTypes();
        for (const QString &parentName : parents) {
            const Utils::MimeType parent = database.mimeTypeForName(parentName);
            // A parent name the database does not know gives an invalid type, which is dropped
            // here.
            if (parent.isValid() && !seen.contains(parent.name())) {
                seen.insert(parent.name());
                queue.enqueue(parent);
            }
        }
    }
    return QString();
}

static bool matchesFilePatterns(const QString &fileName, const DefinitionMetaDataPtr &metaData)
{
    return metaData && metaData->matchesFileName(fileName);
}

// Only the last component of the path is compared. With matches of priority 5 and 8 the one with 8
// wins, whatever order the hash yields them in.
QString Manager::definitionIdForFileName(const QString &filePath) const
{
    const QString fileName = QFileInfo(filePath).fileName();
    QString bestId;
    int bestPriority = -1;
    for (auto it = m_registration.metaDataById.cbegin(), end = m_registration.metaDataById.cend();
         it != end; ++it) {
        const DefinitionMetaDataPtr &metaData = it.value();
        if (!metaData || !matchesFilePatterns(fileName, metaData))
            continue;
        // The hash has no order of its own: at equal priority the smaller id wins.
        if (metaData->priority > bestPriority
            || (metaData->priority == bestPriority && it.key() < bestId)) {
            bestId = it.key();
            bestPriority = metaData->priority;
        }
    }
    return bestId;
}

// The MIME type decides as long as its definition also matches the file name. Otherwise a match by
// name takes over, and if there is none, the id found by type is kept. Without a path the type
// alone counts.
QString Manager::definitionIdForDocument(const Utils::MimeType &mimeType,
                                         const QString &filePath) const
{
    QString id = definitionIdForMimeType(mimeType);
    if (filePath.isEmpty())
        return id;
    const QString fileName = QFileInfo(filePath).fileName();
    if (id.isEmpty() || !matchesFilePatterns(fileName, m_registration.metaDataById.value(id))) {
        const QString byName = definitionIdForFileName(filePath);
        if (!byName.isEmpty())
            id = byName;
    }
    return id;
}

QSharedPointer<HighlightDefinition> Manager::highlightDefinition(const QString &id)
{
    if (id.isEmpty())
        return {};
    // Searching with constFind() rather than value() tells a cached null, a definition that failed
    // to parse, from an id not tried yet.
    const auto cached = m_loadedDefinitions.constFind(id);
    if (cached != m_loadedDefinitions.constEnd())
        return cached.value();

    const auto report = [](const QString &errorMessage) {
        Core::MessageManager::write(
            QCoreApplication::translate("GenericHighlighter", "Generic highlighter error: ")
                + errorMessage,
            Core::MessageManager::WithFocus);
    };
    QString errorMessage;
    Utils::FileReader reader;
    // Not cached: a file that is not there yet, or not a regular one, may be
    // one the next time.
    if (!reader.fetch(id, QIODevice::Text, MaxDefinitionFileSize, &errorMessage)) {
        // A missing file is passed over silently; only one that exists and still cannot be read is
        // reported.
        if (QFileInfo::exists(id))
            report(errorMessage);
        return {};
    }
    QByteArray data = reader.data();
    // The buffer reads straight from data, which therefore has to outlive it.
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);

    auto definition = QSharedPointer<HighlightDefinition>::create();
    // The reader may come back here for the definitions this one refers to.
    m_definitionsBeingLoaded.insert(id);
    if (!HighlightDefinitionHandler::parse(&file, definition, this, &errorMessage)) {
        report(errorMessage);
        // What was parsed before the error is dropped, so callers get null and not half a
        // definition. The null is cached below, and the error is thus reported once per
        // registration.
        definition.reset();
    }
    // Reached after success and failure alike; an id left in the set would count as being loaded
    // for good.
    m_definitionsBeingLoaded.remove(id);
    m_loadedDefinitions.insert(id, definition);
    return definition;
}

bool Manager::isLoadingDefinition(const QString &id) const
{
    return m_definitionsBeingLoaded.contains(id);
}

DefinitionMetaDataPtr Manager::readDefinitionMetaData(const QFileInfo &fileInfo)
{
    return DefinitionMetaData::read(fileInfo);
}

DefinitionMetaDataPtr Manager::availableDefinition(const QString &name) const
{
    return m_availableDefinitions.value(name);
}

void Manager::registerHighlightingFiles()
{
    // The running scan is not replaced at once: its finished signal leads to
    // registerHighlightingFilesFinished(), which sees the flag and starts over. Several requests
    // during one scan end in a single new scan.
    if (m_registrationWatcher.isRunning()) {
        m_registrationQueued = true;
        m_registrationWatcher.cancel();
        return;
    }

    // Until the new tables arrive, the lookups find nothing. Definitions handed out earlier live
    // on with whoever holds their shared pointer.
    m_registration = RegisterData();
    m_loadedDefinitions.clear();

    // The paths are copied here, on the GUI thread; the worker owns its copy.
    auto processor = std::make_shared<const ManagerProcessor>();
    QFutureInterface<RegisterData> future;
    // Reported before the task is handed to the pool, so that isRunning() is already true while
    // the task waits for a free thread.
    future.reportStarted();
    m_registrationWatcher.setFuture(future.future());
    // Copies of a QFutureInterface share one state, so the worker's copy sees a cancel made
    // through the watcher. reportFinished() has to follow a cancelled scan too, or the queued one
    // would not start.
    std::function<void()> task = [processor, future]() mutable {
        Utils::Internal::passThroughPool();
        processor->collect(future);
        future.reportFinished();
    };
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(std::move(task));
}

void Manager::registerHighlightingFilesFinished()
{
    // Tested before the result: a scan that completed just before it was cancelled is outdated as
    // well.
    if (m_registrationQueued) {
        m_registrationQueued = false;
        registerHighlightingFiles();
        return;
    }
    const QFuture<RegisterData> future = m_registrationWatcher.future();
    // A cancelled scan has no result to take, and the tables stay empty without a signal.
    if (future.isCanceled() || future.resultCount() == 0)
        return;
    m_registration = future.result();
    emit highlightingFilesRegistered();
}

// The setting supplies scheme and host, while the path is fixed: one given in the setting is
// replaced. The default also serves when there is no settings object.
QUrl Manager::availableDefinitionsUrl()
{
    QString repository = QLatin1String(defaultRepository);
    if (QSettings *settings = Core::ICore::settings()) {
        repository = settings->value(QLatin1String(repositorySettingsKey), repository).toString();
    }
    QUrl url(repository, QUrl::TolerantMode);
    url.setPath(QLatin1String(availableDefinitionsPath));
    return url;
}

void Manager::requestAvailableDefinitions()
{
    QNetworkRequest request(availableDefinitionsUrl());
    // The same redirections as the downloads take: HTTP and HTTPS, never to plain HTTP from HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(4);
    QNetworkReply *reply = Utils::NetworkAccessManager::instance()->get(request);
    // Stops an oversized list while it is still arriving. The abort ends the reply with an error,
    // so the finished handler reports it like other network failures. With the reply as context
    // the connection goes away together with it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumListSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished,
            this, &Manager::downloadAvailableDefinitionsListFinished);
}

void Manager::downloadAvailableDefinitionsListFinished()
{
    auto reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // The size is checked again because the progress handler only sees the amounts that were
    // signalled.
    if (reply->error() != QNetworkReply::NoError || reply->bytesAvailable() > maximumListSize)
        emit errorDownloadingDefinitionsMetaData();
    else
        emit definitionsMetaDataReady(readAvailableDefinitions(reply));
    // The reply is the sender of the signal being handled, so it must not be deleted on the spot.
    reply->deleteLater();
}

// Replaces the previous list. Of two entries with the same name the later one stays, and the
// returned list comes from the hash, hence in no particular order.
QList<DefinitionMetaDataPtr> Manager::readAvailableDefinitions(QIODevice *device)
{
    m_availableDefinitions.clear();
    const QList<DefinitionMetaDataPtr> entries = DefinitionMetaData::readDownloadList(device);
    for (const DefinitionMetaDataPtr &entry : entries)
        m_availableDefinitions.insert(entry->name, entry);
    return m_availableDefinitions.values();
}

void Manager::startDownloads(const QList<QUrl> &urls, const QString &targetDirectory)
{
    // One downloader at a time: a second call would overwrite the pointer to the first.
    ORB_ASSERT(!m_downloader, return);
    // The installed names are copied here, so the downloader can skip references to them without
    // asking the manager.
    m_downloader = new MultiDefinitionDownloader(targetDirectory,
                                                 m_registration.idsByName.keys());
    connect(m_downloader, &MultiDefinitionDownloader::finished,
            this, &Manager::downloadDefinitionsFinished);
    m_downloader->start(urls);
}

bool Manager::isDownloading() const
{
    return m_downloader;
}

void Manager::downloadDefinitionsFinished()
{
    // The downloader is still emitting; it goes once that is over.
    m_downloader->deleteLater();
    // From here on isDownloading() is false and a new download may start, though the old object is
    // deleted later.
    m_downloader = nullptr;
}

QStringList ManagerProcessor::searchPaths(const HighlighterSettings &settings)
{
    QStringList paths{settings.definitionFilesPath()};
    if (settings.useFallbackLocation())
        paths.append(settings.fallbackDefinitionFilesPath());
    return paths;
}

ManagerProcessor::ManagerProcessor()
    : m_searchPaths(searchPaths(TextEditorSettings::highlighterSettings()))
{}

// Folders are scanned in search order and the first definition of a name wins, so one in the
// user's folder hides its namesake in the fallback folder. The result is reported once, after the
// last folder.
void ManagerProcessor::collect(QFutureInterface<Manager::RegisterData> &future) const
{
    Manager::RegisterData data;
    for (const QString &path : m_searchPaths) {
        // An empty path would make QDir scan the current directory.
        if (path.isEmpty())
            continue;
        QDir folder(path);
        folder.setNameFilters({QLatin1String("*.xml")});
        folder.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // A fixed order makes the choice between equal names or priorities within a folder
        // repeatable.
        folder.setSorting(QDir::Name | QDir::IgnoreCase);
        const QFileInfoList entries = folder.entryInfoList();
        for (const QFileInfo &entry : entries) {
            // Checked before each entry, so a cancel takes effect between two files.
            if (future.isCanceled())
                return;
            const DefinitionMetaDataPtr metaData = Manager::readDefinitionMetaData(entry);
            if (!metaData || data.idsByName.contains(metaData->name))
                continue;
            data.idsByName.insert(metaData->name, metaData->id);
            data.metaDataById.insert(metaData->id, metaData);
            for (const QString &mimeType : qAsConst(metaData->mimeTypes)) {
                // For a type not seen yet both lookups come back empty and existing is null. An
                // existing priority of 5 holds against 3, but a later definition that also has 5
                // takes the type over.
                const DefinitionMetaDataPtr existing
                    = data.metaDataById.value(data.idsByMimeType.value(mimeType));
                if (existing && existing->priority > metaData->priority)
                    continue;
                data.idsByMimeType.insert(mimeType, metaData->id);
            }
        }
    }
    future.reportResult(data);
}

} // namespace Internal
} // namespace TextEditor
