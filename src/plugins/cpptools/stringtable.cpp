#include "stringtable.h"

#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QThreadPool>

#include <utility>

namespace CppTools::Internal {

enum { GCTimeOut = 10 * 1000 }; // 10 seconds

StringTable::StringTable()
    : m_gcRunner(*this)
    , m_gcCountDown(this)
{
    m_strings.reserve(1000);

    m_gcCountDown.setObjectName(QLatin1String("StringTable::m_gcCountDown"));
    m_gcCountDown.setSingleShot(true);
    m_gcCountDown.setInterval(GCTimeOut);
    connect(&m_gcCountDown, &QTimer::timeout, this, &StringTable::startGC);
}

StringTable::~StringTable()
{
    m_gcCountDown.stop();
    m_stopGCRequest.store(1);
    std::unique_lock<std::mutex> runs(m_runsLock);
    if (QThreadPool *pool = m_runs > 0 ? QThreadPool::globalInstance() : nullptr) {
        while (m_runs > 0 && pool->tryTake(&m_gcRunner))
            --m_runs;
    }
    m_runsEnded.wait(runs, [this] { return m_runs == 0; });
}

QString StringTable::insert(const QString &string)
{
    if (string.isEmpty())
        return string;

    // A copy of an unsharable string would share its buffer uncounted and
    // free it twice: hand back the text in a buffer of its own.
    ORB_ASSERT(const_cast<QString&>(string).data_ptr()->ref.isSharable(),
               return QString(string.constData(), string.size()));

    m_stopGCRequest.exchange(1);
    const std::lock_guard<std::mutex> locker(m_lock);
    const QString interned = *m_strings.insert(string);
    m_stopGCRequest.store(0);
    return interned;
}

void StringTable::scheduleGC()
{
    QMetaObject::invokeMethod(&m_gcCountDown, "start", Qt::QueuedConnection);
}

QSet<QString> StringTable::takeStrings()
{
    m_gcCountDown.stop();
    // A collection at work gives the lock up at its next entry.
    m_stopGCRequest.store(1);
    const std::lock_guard<std::mutex> locker(m_lock);
    return std::exchange(m_strings, QSet<QString>());
}

void StringTable::startGC()
{
    {
        const std::lock_guard<std::mutex> runs(m_runsLock);
        ++m_runs;
    }
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(&m_gcRunner, 0);
}

void StringTable::GCRunner::run()
{
    Utils::Internal::passThroughPool();
    m_table.GC();
    const std::lock_guard<std::mutex> runs(m_table.m_runsLock);
    --m_table.m_runs;
    m_table.m_runsEnded.notify_all();
}

// An entry is dropped when the table holds the only reference to its buffer;
// a literal's static buffer (count -1) is kept.
void StringTable::GC()
{
    const std::lock_guard<std::mutex> locker(m_lock);
    for (auto it = m_strings.begin(); it != m_strings.end(); ) {
        int expected = 1;
        if (m_stopGCRequest.compare_exchange_strong(expected, 0))
            return;
        // Acquire: the other holders' last uses come before the buffer is freed.
        const int count = const_cast<QString &>(*it).data_ptr()->ref.atomic.loadAcquire();
        if (count > 1 || count == -1)
            ++it;
        else
            it = m_strings.erase(it);
    }
}

} // namespace CppTools::Internal
