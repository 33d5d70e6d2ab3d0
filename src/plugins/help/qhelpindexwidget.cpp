/*
 * Builds the keyword list of the help index on a worker thread and hands it to a list model.
 * createIndex() starts a run, which reads file by file and records keywords, matching readers and
 * their index ids. The thread's finished signal then leads to insertIndices(), which takes the
 * results only if takeCompletedRun() confirms them. Run numbers, abort flag and result lists are
 * shared between the threads under m_mutex. Model and provider keep raw pointers to the engine's
 * readers, so invalidateIndex() has to run before those are deleted.
 */
#include "qhelpindexwidget.h"

#include "qhelpdbreader.h"
#include "qhelpenginecore.h"
#include "qhelpenginecore_p.h"

#include <algorithm>

QHelpIndexProvider::QHelpIndexProvider(QHelpEngineCorePrivate *helpEngine)
    : QHelpProviderThread(helpEngine)
    , m_helpEngine(helpEngine)
{
}

QHelpIndexProvider::~QHelpIndexProvider()
{
    // A QThread must not be destroyed while it runs, and the run still uses the members of this
    // class.
    stopRun();
}

void QHelpIndexProvider::collectIndices(const QString &customFilterName)
{
    // Outside the lock: asking the engine may run its set-up, which stops us.
    const QStringList attributes = m_helpEngine->q->filterAttributes(customFilterName);
    // start() does nothing on a running thread, so the earlier run has to end first.
    stopRun();
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_attributes = attributes;
    // The first run gets number 1, as 0 in m_completedRun means that nothing is ready. If run 2
    // starts while the finished signal of run 1 is still queued, 1 is compared with 2 and the old
    // result is ignored.
    ++m_startedRun;
    start(QThread::LowPriority);
}

void QHelpIndexProvider::stopCollecting()
{
    stopRun();
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_activeReaders.clear();
    m_indexIdMap.clear();
    // A finished signal still in the queue now finds no completed run, so insertIndices() returns
    // without touching the model.
    m_completedRun = 0;
}

QStringList QHelpIndexProvider::indices() const
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    return m_indices;
}

QList<QHelpDBReader *> QHelpIndexProvider::activeReaders() const
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    return m_activeReaders;
}

QSet<int> QHelpIndexProvider::indexIds(QHelpDBReader *reader) const
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    // A reader without an entry yields an empty set.
    return m_indexIdMap.value(reader);
}

bool QHelpIndexProvider::takeCompletedRun()
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    if (m_completedRun == 0 || m_completedRun != m_startedRun)
        return false;
    m_completedRun = 0;
    return true;
}

// "Open" and "open" compare as equal here, yet both stay in the list, since the set that removes
// duplicates does respect case. Their order among themselves is not fixed.
static bool caseInsensitiveLessThan(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

void QHelpIndexProvider::run()
{
    // The filter and the run number are copied so that the lock is free while files are read.
    m_mutex.lock();
    const QStringList attributes = m_attributes;
    const quint64 runNumber = m_startedRun;
    m_indices.clear();
    m_activeReaders.clear();
    m_mutex.unlock();

    QSet<QString> keywords;
    const QStringList fileNames = m_helpEngine->fileNameReaderMap.keys();
    for (const QString &fileName : fileNames) {
        {
            const std::lock_guard<std::mutex> locker(m_mutex);
            // Returning early skips the run number stored at the end, so a partial result is never
            // taken for a complete one.
            if (m_abort)
                return;
        }
        // The files are read through a reader of this run's own; the engine's reader serves only
        // as the key under which the ids are stored.
        QHelpDBReader reader(fileName,
                             QHelpEngineCore::uniquifyConnectionName(
                                 fileName + QLatin1String("FromIndexProvider"),
                                 QThread::currentThread()));
        if (!reader.init())
            continue;
        const QStringList list = reader.indicesForFilter(attributes);
        if (list.isEmpty())
            continue;
        const QSet<int> ids = reader.indexIds(attributes);
        const std::lock_guard<std::mutex> locker(m_mutex);
        for (const QString &keyword : list)
            keywords.insert(keyword);
        // Tested again because a stop may have been asked for during the slow reading above.
        if (m_abort)
            return;
        QHelpDBReader *engineReader = m_helpEngine->fileNameReaderMap.value(fileName);
        // insertIndices() and linksForKeyword() call through each recorded pointer, so a null must
        // not get into the list.
        if (!engineReader)
            continue;
        m_indexIdMap.insert(engineReader, ids);
        m_activeReaders.append(engineReader);
    }

    QStringList sorted(keywords.cbegin(), keywords.cend());
    std::sort(sorted.begin(), sorted.end(), caseInsensitiveLessThan);
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_indices = sorted;
    // Stored under the same lock as the list, so a matching number means that the list is whole.
    m_completedRun = runNumber;
}

class QHelpIndexModelPrivate
{
public:
    QHelpEngineCorePrivate *helpEngine = nullptr;
    QHelpIndexProvider *indexProvider = nullptr;
    QStringList indices;
    QString currentFilter;
    // Borrowed from the engine and valid only until readersAboutToBeInvalidated().
    QList<QHelpDBReader *> activeReaders;
};

QHelpIndexModel::QHelpIndexModel(QHelpEngineCorePrivate *helpEngine)
    : QStringListModel(helpEngine)
    , d(new QHelpIndexModelPrivate)
{
    d->helpEngine = helpEngine;
    d->indexProvider = new QHelpIndexProvider(helpEngine);
    // The signal comes from the worker thread, so the slot is queued and runs in the model's
    // thread. It also arrives after an aborted run, which is why the slot checks for a completed
    // one.
    connect(d->indexProvider, &QThread::finished, this, &QHelpIndexModel::insertIndices);
    connect(helpEngine->q, &QHelpEngineCore::readersAboutToBeInvalidated,
            this, [this] { invalidateIndex(); });
}

QHelpIndexModel::~QHelpIndexModel()
{
    // The provider is the engine's child and may outlive us by a moment.
    disconnect(d->indexProvider, nullptr, this, nullptr);
    d->indexProvider->stopCollecting();
    delete d;
}

void QHelpIndexModel::createIndex(const QString &customFilterName)
{
    d->currentFilter = customFilterName;
    d->indexProvider->collectIndices(customFilterName);
    emit indexCreationStarted();
}

void QHelpIndexModel::insertIndices()
{
    // The attributes first: asking the engine may run its set-up, which
    // drops the readers the provider recorded.
    const QStringList attributes = d->helpEngine->q->filterAttributes(d->currentFilter);
    if (!d->indexProvider->takeCompletedRun())
        return;
    d->indices = d->indexProvider->indices();
    d->activeReaders = d->indexProvider->activeReaders();
    // With one attribute or none no cache is built; from two on, each active reader gets one made
    // from the ids this run found for it.
    if (attributes.size() > 1) {
        for (QHelpDBReader *reader : qAsConst(d->activeReaders))
            reader->createAttributesCache(attributes, d->indexProvider->indexIds(reader));
    }
    setStringList(d->indices);
    emit indexCreated();
}

void QHelpIndexModel::invalidateIndex(bool onShutDown)
{
    // Shutting down, the engine drops its readers once more: no model signal then.
    if (onShutDown) {
        disconnect(d->indexProvider, nullptr, this, nullptr);
        disconnect(d->helpEngine->q, nullptr, this, nullptr);
    }
    // The provider stops first, so that no run can still record readers while the lists are
    // emptied.
    d->indexProvider->stopCollecting();
    d->indices.clear();
    d->activeReaders.clear();
    if (!onShutDown)
        setStringList(d->indices);
}

QMultiMap<QString, QUrl> QHelpIndexModel::linksForKeyword(const QString &keyword) const
{
    QMultiMap<QString, QUrl> links;
    // Fetched before the loop, since a set-up started by this call may empty activeReaders. With
    // no active readers the result is empty.
    const QStringList attributes = d->helpEngine->q->filterAttributes(d->currentFilter);
    for (QHelpDBReader *reader : qAsConst(d->activeReaders))
        reader->linksForKeyword(keyword, attributes, links);
    return links;
}
