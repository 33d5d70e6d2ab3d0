/*
 * Lists the files reached through the includes of project files and open documents. Change signals
 * only mark the list outdated; the next prepareSearch gathers the seed paths, takes a snapshot and
 * builds a new iterator. The iterator then walks the include graph lazily, with fetchMore
 * refilling the result queue whenever next empties it. Later searches reuse the iterator until
 * something marks it outdated again.
 */
#include "cppincludesfilter.h"

#include "cppmodelmanager.h"

#include <core/editormanager/documentmodel.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QTimer>

namespace CppTools {
namespace Internal {

CppIncludesIterator::CppIncludesIterator(const CPlusPlus::Snapshot &snapshot,
                                         const QSet<QString> &seedPaths)
    : m_snapshot(snapshot)
    , m_paths(seedPaths)
{
    toFront();
}

// Starts over from the seeds. A seed is itself a result only if some walked file includes it.
void CppIncludesIterator::toFront()
{
    m_queuedPaths = m_paths;
    m_allResultPaths.clear();
    m_resultQueue.clear();
    fetchMore();
}

bool CppIncludesIterator::hasNext() const
{
    return !m_resultQueue.isEmpty();
}

// Refills as soon as the last queued path is taken, so that hasNext can answer from the queue
// alone. At the end it returns an empty string and leaves m_currentPath as it was.
QString CppIncludesIterator::next()
{
    if (m_resultQueue.isEmpty())
        return QString();
    m_currentPath = m_resultQueue.takeFirst();
    if (m_resultQueue.isEmpty())
        fetchMore();
    return m_currentPath;
}

QString CppIncludesIterator::filePath() const
{
    return m_currentPath;
}

QString CppIncludesIterator::fileName() const
{
    return QFileInfo(m_currentPath).fileName();
}

// Stops at the first file that yields a new path. Say the only seed a.cpp includes a.h and b.h,
// and a.h includes b.h and c.h: the first call queues a.h and b.h, and a later one adds only c.h.
// Include cycles end because a known path is never queued again.
void CppIncludesIterator::fetchMore()
{
    while (!m_queuedPaths.isEmpty() && m_resultQueue.isEmpty()) {
        const auto first = m_queuedPaths.begin();
        // Copied before the erase, which invalidates the iterator.
        const QString filePath = *first;
        m_queuedPaths.erase(first);
        const CPlusPlus::Document::Ptr doc = m_snapshot.document(filePath);
        // A path without a document in the snapshot leads no further, though it may already be a
        // result.
        if (!doc)
            continue;
        const QStringList includedFiles = doc->includedFiles();
        for (const QString &includedPath : includedFiles) {
            if (!m_allResultPaths.contains(includedPath)) {
                m_allResultPaths.insert(includedPath);
                m_queuedPaths.insert(includedPath);
                m_resultQueue.append(includedPath);
            }
        }
    }
}

CppIncludesFilter::CppIncludesFilter()
{
    setId("All Included C/C++ Files");
    setDisplayName(tr("All Included C/C++ Files"));
    setShortcutString(QString(QLatin1Char('a')));
    setIncludedByDefault(true);
    setPriority(ILocatorFilter::Low);

    connect(ProjectExplorer::ProjectExplorerPlugin::instance(),
            &ProjectExplorer::ProjectExplorerPlugin::fileListChanged,
            this, &CppIncludesFilter::markOutdated);
    connect(CppModelManager::instance(), &CppModelManager::documentUpdated,
            this, &CppIncludesFilter::markOutdated);
    connect(CppModelManager::instance(), &CppModelManager::aboutToRemoveFiles,
            this, &CppIncludesFilter::markOutdated);
    QAbstractItemModel *documents = Core::DocumentModel::model();
    connect(documents, &QAbstractItemModel::rowsInserted,
            this, &CppIncludesFilter::markOutdated);
    connect(documents, &QAbstractItemModel::rowsRemoved,
            this, &CppIncludesFilter::markOutdated);
    connect(documents, &QAbstractItemModel::dataChanged,
            this, &CppIncludesFilter::markOutdated);
    connect(documents, &QAbstractItemModel::modelReset,
            this, &CppIncludesFilter::markOutdated);
}

void CppIncludesFilter::prepareSearch(const QString &entry)
{
    // The flag is cleared before the seeds are collected; while it stays clear, searches skip
    // gathering the seeds and copying the snapshot.
    if (m_needsUpdate) {
        m_needsUpdate = false;
        // A set, since an open document is often a project file too.
        QSet<QString> seedPaths;
        const QList<ProjectExplorer::Project *> projects
                = ProjectExplorer::SessionManager::projects();
        for (ProjectExplorer::Project *project : projects) {
            const QStringList allFiles = project->files(ProjectExplorer::Project::AllFiles);
            for (const QString &filePath : allFiles)
                seedPaths.insert(filePath);
        }
        const QList<Core::DocumentModel::Entry *> entries = Core::DocumentModel::entries();
        for (Core::DocumentModel::Entry *entry : entries) {
            if (entry)
                seedPaths.insert(entry->fileName().toString());
        }
        const CPlusPlus::Snapshot snapshot = CppModelManager::instance()->snapshot();
        setFileIterator(new CppIncludesIterator(snapshot, seedPaths));
    }
    BaseFileFilter::prepareSearch(entry);
}

// Rebuilds nothing itself: the queued markOutdated leaves the work to the next prepareSearch.
void CppIncludesFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
    // The refresh runs in a worker thread; the list belongs to the GUI thread.
    QTimer::singleShot(0, this, &CppIncludesFilter::markOutdated);
}

// The flag and the null iterator belong together: without the flag, prepareSearch would skip the
// rebuild and go on with no iterator.
void CppIncludesFilter::markOutdated()
{
    m_needsUpdate = true;
    setFileIterator(nullptr);
}

} // namespace Internal
} // namespace CppTools
