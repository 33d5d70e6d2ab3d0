#pragma once

#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace CppTools::Internal {

// Interns the strings of the symbol indexes, so that equal names, scopes and
// file names share one buffer; strings nobody else holds any more are dropped
// by a collection on a pool thread, some seconds after the last request.
class StringTable : public QObject
{
    Q_OBJECT

public:
    StringTable();
    // Waits for a collection at work; one not yet started is taken back.
    ~StringTable() override;

    // Any thread.
    QString insert(const QString &string);
    // Any thread: the collection runs ten seconds after the last call.
    void scheduleGC();
    // GUI thread. Empties the table and hands over its strings, for a quit
    // that leaves them to the end of the process; no collection runs after.
    QSet<QString> takeStrings();

public slots:
    void startGC();

private:
    class GCRunner : public QRunnable
    {
    public:
        explicit GCRunner(StringTable &table) : m_table(table) { setAutoDelete(false); }
        void run() override;

    private:
        StringTable &m_table;
    };

    void GC();

    GCRunner m_gcRunner;
    std::mutex m_lock;
    std::atomic<int> m_stopGCRequest{0};
    QSet<QString> m_strings;
    QTimer m_gcCountDown;

    // Runs of the runner started and not yet ended, for the destructor.
    std::mutex m_runsLock;
    std::condition_variable m_runsEnded;
    int m_runs = 0;
};

} // namespace CppTools::Internal
