#include "cpplocatordata.h"

#include "cpptoolsplugin.h"
#include "stringtable.h"

#include <utils/orderedmapreduce.h>

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace CppTools {

CppLocatorData::CppLocatorData()
    : CppLocatorData(Internal::CppToolsPlugin::stringTable())
{
}

CppLocatorData::CppLocatorData(Internal::StringTable &strings)
    : m_strings(strings)
    , m_search(strings)
{
    m_search.setSymbolsToSearchFor(SymbolSearcher::Enums | SymbolSearcher::Classes
                                   | SymbolSearcher::Functions);
    m_pendingDocuments.reserve(MaxPendingDocuments);
}

void CppLocatorData::onDocumentUpdated(const CPlusPlus::Document::Ptr &document)
{
    if (!document)
        return;

    const std::lock_guard<std::recursive_mutex> locker(m_pendingDocumentsMutex);

    bool isPending = false;
    for (int i = 0, ei = m_pendingDocuments.size(); i < ei; ++i) {
        const CPlusPlus::Document::Ptr &doc = m_pendingDocuments.at(i);
        if (doc->fileName() == document->fileName()) {
            if (doc->revision() <= document->revision()) {
                isPending = true;
                m_pendingDocuments[i] = document;
                break;
            }
        }
    }

    // Generated moc files hold nothing worth finding.
    if (!isPending && QFileInfo(document->fileName()).suffix() != QLatin1String("moc"))
        m_pendingDocuments.append(document);

    flushPendingDocuments(false);
}

void CppLocatorData::onAboutToRemoveFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;

    const std::lock_guard<std::recursive_mutex> locker(m_pendingDocumentsMutex);

    for (const QString &file : files) {
        m_infosByFile.remove(file);

        // An older revision that arrived late sits beside the newer one:
        // every queued document of the file goes, or a flush brings it back.
        m_pendingDocuments.erase(std::remove_if(m_pendingDocuments.begin(),
                                                m_pendingDocuments.end(),
                                                [&file](const CPlusPlus::Document::Ptr &doc) {
                                                    return doc->fileName() == file;
                                                }),
                                 m_pendingDocuments.end());
    }

    m_strings.scheduleGC();
    flushPendingDocuments(false);
}

QHash<QString, IndexItem::Ptr> CppLocatorData::takeIndex()
{
    const std::lock_guard<std::recursive_mutex> locker(m_pendingDocumentsMutex);
    return std::exchange(m_infosByFile, QHash<QString, IndexItem::Ptr>());
}

void CppLocatorData::flushPendingDocuments(bool force) const
{
    const std::lock_guard<std::recursive_mutex> locker(m_pendingDocumentsMutex);
    if (!force && m_pendingDocuments.size() < MaxPendingDocuments)
        return;
    if (m_pendingDocuments.isEmpty())
        return;

    for (const CPlusPlus::Document::Ptr &doc : qAsConst(m_pendingDocuments)) {
        // A null tree is never stored, so the walk needs no check.
        if (const IndexItem::Ptr tree = m_search(doc))
            m_infosByFile.insert(m_strings.insert(doc->fileName()), tree);
    }

    m_pendingDocuments.clear();
    m_pendingDocuments.reserve(MaxPendingDocuments);
}

QVector<IndexItem::Ptr> CppLocatorData::allTrees() const
{
    flushPendingDocuments(true);
    // The trees rather than a shared copy of the hash: the hash's copy on
    // write decides with a relaxed load whether the next flush may change it
    // in place, which orders nothing against this thread's reads.
    QVector<IndexItem::Ptr> trees;
    const std::lock_guard<std::recursive_mutex> locker(m_pendingDocumentsMutex);
    trees.reserve(m_infosByFile.size());
    for (auto it = m_infosByFile.cbegin(), end = m_infosByFile.cend(); it != end; ++it)
        trees.append(it.value());
    return trees;
}

void CppLocatorData::filterAllFiles(const IndexItem::Visitor &visitor) const
{
    const QVector<IndexItem::Ptr> trees = allTrees();
    for (const IndexItem::Ptr &info : trees) {
        if (info->visitAllChildren(visitor) == IndexItem::Break)
            return;
    }
}

QVector<IndexItem::Ptr> CppLocatorData::filterAllFilesInParallel(
        const std::function<void(int runs)> &prepare, const RunVisitor &visitor) const
{
    QVector<IndexItem::Ptr> trees = allTrees();
    // Several runs for each thread, so that one that took big files holds
    // the others up little.
    const int threads = std::max(QThreadPool::globalInstance()->maxThreadCount(), 0) + 1;
    const int runs = std::min(trees.size(), 8 * threads);
    prepare(runs);
    std::vector<std::function<void()>> tasks;
    tasks.reserve(size_t(runs));
    for (int run = 0; run < runs; ++run) {
        const int begin = int(qint64(trees.size()) * run / runs);
        const int end = int(qint64(trees.size()) * (run + 1) / runs);
        tasks.emplace_back([&trees, &visitor, run, begin, end] {
            const IndexItem::Visitor runVisitor = [&visitor, run](const IndexItem::Ptr &item) {
                return visitor(run, item);
            };
            for (int i = begin; i < end; ++i) {
                if (trees.at(i)->visitAllChildren(runVisitor) == IndexItem::Break)
                    return;
            }
        });
    }
    Utils::Internal::SharedWork().run(tasks);
    return trees;
}

} // namespace CppTools
