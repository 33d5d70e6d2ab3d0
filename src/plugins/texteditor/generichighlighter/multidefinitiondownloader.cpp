/*
 * Downloads definitions in passes. start() creates one DefinitionDownloader per URL and maps them
 * over worker threads; when the watcher reports the end, downloadDefinitionsFinished() counts
 * failures, frees the downloaders and starts another pass for the references collected meanwhile.
 * The signal finished() is emitted once a pass leaves nothing more to fetch. The list of
 * downloaders must stay unchanged while a pass runs, because the map works on it in place.
 */
#include "multidefinitiondownloader.h"

#include "definitiondownloader.h"
#include "manager.h"

#include <core/id.h>
#include <core/progressmanager/progressmanager.h>

#include <QMessageBox>
#include <QtConcurrent>

namespace TextEditor {
namespace Internal {

static const char downloadTaskId[] = "TextEditor.Task.Download";

// One presenter shared by all instances; while it is empty, the message box is used.
static MultiDefinitionDownloader::ErrorPresenter &errorPresenter()
{
    static MultiDefinitionDownloader::ErrorPresenter presenter;
    return presenter;
}

void DownloaderStarter::operator()(DefinitionDownloader *downloader) const
{
    downloader->download();
}

MultiDefinitionDownloader::MultiDefinitionDownloader(const QString &targetDirectory,
                                                     const QStringList &knownNames)
    : m_knownNames(knownNames.cbegin(), knownNames.cend())
    , m_targetDirectory(targetDirectory)
{
    // Without the separator the files would land beside the folder.
    if (!m_targetDirectory.isEmpty() && !m_targetDirectory.endsWith(QLatin1Char('/')))
        m_targetDirectory.append(QLatin1Char('/'));
    connect(&m_watcher, &QFutureWatcherBase::finished,
            this, &MultiDefinitionDownloader::downloadDefinitionsFinished);
}

// The order matters: cancelling the downloaders first shortens the running ones, cancelling the
// future keeps further ones from starting, and only after the wait may they be deleted.
MultiDefinitionDownloader::~MultiDefinitionDownloader()
{
    // The workers still use the downloaders.
    if (m_watcher.isRunning()) {
        for (DefinitionDownloader *downloader : qAsConst(m_downloaders))
            downloader->cancel();
        m_watcher.cancel();
        m_watcher.waitForFinished();
    }
    qDeleteAll(m_downloaders);
}

void MultiDefinitionDownloader::setErrorPresenter(const ErrorPresenter &presenter)
{
    errorPresenter() = presenter;
}

void MultiDefinitionDownloader::start(const QList<QUrl> &urls)
{
    // Only drops pointers and deletes nothing; downloadDefinitionsFinished() has already deleted
    // those of an earlier pass.
    m_downloaders.clear();
    for (const QUrl &url : urls) {
        auto downloader = new DefinitionDownloader(url, m_targetDirectory);
        connect(downloader, &DefinitionDownloader::foundReferencedDefinition,
                this, &MultiDefinitionDownloader::downloadReferencedDefinition);
        m_downloaders.append(downloader);
    }
    const QFuture<void> future = QtConcurrent::map(m_downloaders, DownloaderStarter());
    m_watcher.setFuture(future);
    if (Core::ProgressManager::instance()) {
        Core::ProgressManager::addTask(future, tr("Downloading Highlighting Definitions"),
                                       Core::Id(downloadTaskId));
    }
}

// A name becomes known as soon as it is noted, so it is queued at most once. Two definitions that
// refer to each other therefore cannot keep the passes going forever.
void MultiDefinitionDownloader::downloadReferencedDefinition(const QString &name)
{
    if (m_knownNames.contains(name))
        return;
    m_pendingReferences.insert(name);
    m_knownNames.insert(name);
}

void MultiDefinitionDownloader::downloadDefinitionsFinished()
{
    int errors = 0;
    bool writeFailure = false;
    for (DefinitionDownloader *downloader : qAsConst(m_downloaders)) {
        const DefinitionDownloader::Outcome outcome = downloader->outcome();
        if (outcome != DefinitionDownloader::Saved)
            ++errors;
        if (outcome == DefinitionDownloader::WriteFailure)
            writeFailure = true;
    }
    const int downloads = m_downloaders.size();
    // The outcomes have been read by now. Cleaning up before the error is shown matters because a
    // message box runs its own event loop.
    qDeleteAll(m_downloaders);
    m_downloaders.clear();

    if (errors > 0) {
        // With three downloads, three errors give the first text and one or two give the second.
        QString text = errors == downloads ? tr("Error downloading selected definition(s).")
                                           : tr("Error downloading one or more definitions.");
        if (writeFailure)
            text += QLatin1Char('\n') + tr("Please check the directory's access rights.");
        const QString title = tr("Download Error");
        if (errorPresenter())
            errorPresenter()(title, text);
        else
            QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    }

    QList<QUrl> urls;
    for (const QString &name : qAsConst(m_pendingReferences)) {
        // References the last fetched list does not name are skipped without an error.
        if (const DefinitionMetaDataPtr entry = Manager::instance()->availableDefinition(name))
            urls.append(entry->url);
    }
    // Cleared before the next start(), so that the set then gathers only the references of the new
    // pass.
    m_pendingReferences.clear();

    if (urls.isEmpty()) {
        emit finished();
        return;
    }
    start(urls);
}

} // namespace Internal
} // namespace TextEditor
