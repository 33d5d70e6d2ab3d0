#pragma once

#include <QThread>

#include <mutex>

// A worker thread that tests an abort flag between the files it reads, so
// a stop waits for one file at most.
class QHelpProviderThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

protected:
    // Sets the flag, waits for the run to end and clears the flag again.
    void stopRun();

    // Not a QMutex: the thread sanitizer must see this lock.
    mutable std::mutex m_mutex;
    bool m_abort = false;
};
