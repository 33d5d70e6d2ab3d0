#pragma once

#include "indexitem.h"
#include "searchsymbols.h"

#include <cplusplus/document.h>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>
#include <mutex>

namespace CppTools {

namespace Internal { class StringTable; }

// The symbol index behind the whole-model locator filters: one tree per
// file. Updates are only queued; they are indexed ten at a time or right
// before a search. The slots run in the GUI thread, searches anywhere.
class CppLocatorData : public QObject
{
    Q_OBJECT

public:
    CppLocatorData();
    // For the tests and the benchmark, which bring their own table.
    explicit CppLocatorData(Internal::StringTable &strings);

    // Any thread; sees every document received so far.
    void filterAllFiles(const IndexItem::Visitor &visitor) const;

    using RunVisitor = std::function<IndexItem::VisitorResult(int run, const IndexItem::Ptr &)>;
    // The same walk split into runs of whole files, numbered in walk order,
    // which this thread and the free pool threads walk at once: prepare
    // learns the number of runs first, then visitor sees each run's items in
    // walk order, on whichever thread took the run. A Break ends its run
    // only. The trees returned keep every item visited alive.
    QVector<IndexItem::Ptr> filterAllFilesInParallel(const std::function<void(int runs)> &prepare,
                                                     const RunVisitor &visitor) const;

    // GUI thread. Empties the index and hands over its trees by file, for a
    // quit that leaves them to the end of the process.
    QHash<QString, IndexItem::Ptr> takeIndex();

public slots:
    void onDocumentUpdated(const CPlusPlus::Document::Ptr &document);
    void onAboutToRemoveFiles(const QStringList &files);

private:
    enum { MaxPendingDocuments = 10 };

    void flushPendingDocuments(bool force) const;
    QVector<IndexItem::Ptr> allTrees() const;

    Internal::StringTable &m_strings;
    mutable SearchSymbols m_search;
    mutable QHash<QString, IndexItem::Ptr> m_infosByFile;
    // Recursive: the slots flush while they hold it.
    mutable std::recursive_mutex m_pendingDocumentsMutex;
    mutable QVector<CPlusPlus::Document::Ptr> m_pendingDocuments;
};

} // namespace CppTools
