// The ordered map-reduce the file search runs its searchers with.
#pragma once

#include "filesearch.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureInterface>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Utils {
namespace Internal {

// Qt's pool hands a task to its thread under locks the thread sanitizer does
// not see; taking this lock after the task is made, before it is started, and
// first thing in the task orders what was set up for the task before it runs.
// Taken last thing in the task, and by whoever waited for the pool after the
// wait, it orders the task's work before what follows the wait.
inline void passThroughPool()
{
    static std::mutex handOff;
    const std::lock_guard<std::mutex> locker(handOff);
}

// Runs function(futureInterface) as one task of the global pool: the future is
// started before the task is queued and finished when the function returns.
template <typename T, typename Function>
QFuture<T> runInGlobalPool(Function function)
{
    QFutureInterface<T> futureInterface;
    futureInterface.reportStarted();
    const QFuture<T> future = futureInterface.future();
    std::function<void()> task = [futureInterface, function]() mutable {
        passThroughPool();
        function(futureInterface);
        futureInterface.reportFinished();
    };
    passThroughPool();
    QThreadPool::globalInstance()->start(std::move(task));
    return future;
}

// Parts of one file's search that the other workers take on before their
// next file, and idle pool threads beside them: the pieces of a big file.
// Else the one worker that took it searches it alone, and the hits of the
// files after it wait for it to be reduced.
class SharedWork
{
public:
    // Runs the tasks here and on whichever workers come by; returns when all
    // of them have run.
    void run(const std::vector<std::function<void()>> &tasks)
    {
        if (tasks.empty())
            return;
        const auto batch = std::make_shared<Batch>(tasks);
        {
            const std::lock_guard<std::mutex> locker(m_mutex);
            m_batches.push_back(batch);
            m_hasWork.store(true);
        }
        for (size_t i = 1; i < tasks.size(); ++i) {
            std::function<void()> helper = [batch] {
                passThroughPool();
                batch->runAll();
            };
            passThroughPool();
            if (!QThreadPool::globalInstance()->tryStart(std::move(helper)))
                break;
        }
        batch->runAll();
        {
            const std::lock_guard<std::mutex> locker(m_mutex);
            m_batches.erase(std::remove(m_batches.begin(), m_batches.end(), batch),
                            m_batches.end());
            m_hasWork.store(!m_batches.empty());
        }
        batch->waitUntilRun();
    }

    // Runs one task another worker handed over; false when there is none.
    bool helpOnce()
    {
        if (!m_hasWork.load(std::memory_order_relaxed))
            return false;
        std::shared_ptr<Batch> batch;
        {
            const std::lock_guard<std::mutex> locker(m_mutex);
            for (const std::shared_ptr<Batch> &candidate : m_batches) {
                if (!candidate->isTaken()) {
                    batch = candidate;
                    break;
                }
            }
        }
        return batch && batch->runOne();
    }

private:
    class Batch
    {
    public:
        explicit Batch(const std::vector<std::function<void()>> &tasks) : m_tasks(tasks) {}

        bool isTaken() const { return m_next.load() >= int(m_tasks.size()); }

        bool runOne()
        {
            const int i = m_next++;
            if (i >= int(m_tasks.size()))
                return false;
            m_tasks[size_t(i)]();
            const std::lock_guard<std::mutex> locker(m_mutex);
            if (++m_run == int(m_tasks.size()))
                m_allRun.notify_all();
            return true;
        }

        void runAll()
        {
            while (runOne()) {
            }
        }

        void waitUntilRun()
        {
            std::unique_lock<std::mutex> locker(m_mutex);
            m_allRun.wait(locker, [this] { return m_run == int(m_tasks.size()); });
        }

    private:
        const std::vector<std::function<void()>> m_tasks;
        std::atomic<int> m_next{0};
        std::mutex m_mutex;
        std::condition_variable m_allRun;
        int m_run = 0;
    };

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Batch>> m_batches;
    std::atomic<bool> m_hasWork{false};
};

// Searches one file; the buffer is the calling worker's, for the file's
// bytes, and shared takes the parts of the search other workers may do.
struct SearchFunction
{
    std::function<FileSearchResultList(const FileIterator::Item &, QByteArray *, SharedWork *)>
            search;
    FileSearchResultList operator()(const FileIterator::Item &item, QByteArray *buffer,
                                    SharedWork *shared) const
    {
        return search(item, buffer, shared);
    }
};

// A blocking mapped reduce over a single-pass file sequence on the global
// pool: the workers take the files in chunks, and the results are reduced one
// at a time in the order of the sequence. QtConcurrent's kernel lets a worker
// quit whenever another one is advancing the sequence, which starves the
// search while the directory walk runs; these workers stay until the end.
class OrderedMapReduce
{
public:
    // Takes the file's results over.
    using Reduce = std::function<void(FileSearchResultList &&)>;

    OrderedMapReduce(const FileIterator *files, const SearchFunction &map, Reduce reduce)
        : m_current(files->begin()), m_end(files->end()), m_map(map), m_reduce(std::move(reduce))
    {}

    // Runs on the calling thread and on as many pool threads as are free.
    void run()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        const int maxHelpers = std::max(pool->maxThreadCount(), 0);
        for (int i = 0; i < maxHelpers; ++i) {
            {
                const std::lock_guard<std::mutex> locker(m_helperMutex);
                ++m_runningHelpers;
            }
            std::function<void()> helper = [this] { helperRun(); };
            passThroughPool();
            if (!pool->tryStart(std::move(helper))) {
                const std::lock_guard<std::mutex> locker(m_helperMutex);
                --m_runningHelpers;
                break;
            }
        }
        work();
        std::unique_lock<std::mutex> locker(m_helperMutex);
        m_helpersDone.wait(locker, [this] { return m_runningHelpers == 0; });
    }

private:
    void helperRun()
    {
        passThroughPool();
        work();
        const std::lock_guard<std::mutex> locker(m_helperMutex);
        if (--m_runningHelpers == 0)
            m_helpersDone.notify_all();
    }

    // Files are taken from the sequence a few at a time: with one at a time
    // the workers spend more time waiting for the lock than searching.
    // Any worker takes the next file of a chunk, so that the big files of
    // one folder, which come together, are not searched one after another.
    struct Chunk
    {
        int firstIndex = 0;
        std::vector<FileIterator::Item> items;
        std::atomic<int> next{0};

        bool isTaken() const { return next.load() >= int(items.size()); }
    };

    void work()
    {
        QByteArray buffer;
        std::vector<std::pair<int, FileSearchResultList>> searched;
        while (const std::shared_ptr<Chunk> chunk = takeChunk()) {
            searched.clear();
            for (int i = chunk->next++; i < int(chunk->items.size()); i = chunk->next++) {
                while (m_sharedWork.helpOnce()) {
                }
                searched.emplace_back(chunk->firstIndex + i,
                                      m_map(chunk->items[size_t(i)], &buffer, &m_sharedWork));
            }
            {
                const std::lock_guard<std::mutex> locker(m_pendingMutex);
                for (auto &file : searched) {
                    const size_t slot = size_t(file.first - m_nextReduced);
                    if (slot >= m_pending.size())
                        m_pending.resize(slot + 1);
                    m_pending[slot] = {std::move(file.second), true};
                }
            }
            reducePending();
        }
    }

    // A new chunk of the sequence, else one whose files are not all taken.
    std::shared_ptr<Chunk> takeChunk()
    {
        static constexpr int chunkSize = 8;
        const std::lock_guard<std::mutex> locker(m_takeMutex);
        m_chunks.erase(std::remove_if(m_chunks.begin(), m_chunks.end(),
                                      [](const std::shared_ptr<Chunk> &chunk) {
                                          return chunk->isTaken();
                                      }),
                       m_chunks.end());
        if (m_current == m_end)
            return m_chunks.empty() ? nullptr : m_chunks.front();
        auto chunk = std::make_shared<Chunk>();
        chunk->firstIndex = m_nextIndex;
        chunk->items.reserve(chunkSize);
        for (; m_current != m_end && int(chunk->items.size()) < chunkSize; ++m_current)
            chunk->items.push_back(*m_current);
        m_nextIndex += int(chunk->items.size());
        m_chunks.push_back(chunk);
        return chunk;
    }

    // One worker at a time reduces what is next in order; the others go on
    // searching instead of waiting behind a file with many hits.
    void reducePending()
    {
        std::vector<FileSearchResultList> next;
        while (m_reduceMutex.try_lock()) {
            for (;;) {
                next.clear();
                {
                    const std::lock_guard<std::mutex> locker(m_pendingMutex);
                    while (!m_pending.empty() && m_pending.front().searched) {
                        next.push_back(std::move(m_pending.front().results));
                        m_pending.pop_front();
                        ++m_nextReduced;
                    }
                }
                if (next.empty())
                    break;
                for (FileSearchResultList &results : next)
                    m_reduce(std::move(results));
            }
            m_reduceMutex.unlock();
            // Results handed over while this worker was reducing, by a worker
            // that could not take the lock, are left to this one.
            const std::lock_guard<std::mutex> locker(m_pendingMutex);
            if (m_pending.empty() || !m_pending.front().searched)
                return;
        }
    }

    // Standard locks, which the thread sanitizer sees.
    std::mutex m_takeMutex;
    FileIterator::const_iterator m_current;
    const FileIterator::const_iterator m_end;
    int m_nextIndex = 0;
    std::vector<std::shared_ptr<Chunk>> m_chunks; // the chunks being searched

    const SearchFunction &m_map;
    const Reduce m_reduce;
    SharedWork m_sharedWork;
    std::mutex m_reduceMutex; // held by the reducing worker
    std::mutex m_pendingMutex;
    struct Pending
    {
        FileSearchResultList results;
        bool searched = false;
    };
    // From the file at m_nextReduced on; both guarded by m_pendingMutex.
    std::deque<Pending> m_pending;
    int m_nextReduced = 0;

    std::mutex m_helperMutex;
    std::condition_variable m_helpersDone;
    int m_runningHelpers = 0;
};

} // namespace Internal
} // namespace Utils
