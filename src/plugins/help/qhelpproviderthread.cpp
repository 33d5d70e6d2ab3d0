/*
 * Ends a worker's run and returns once its thread is done.
 */
#include "qhelpproviderthread.h"

void QHelpProviderThread::stopRun()
{
    if (!isRunning())
        return;
    m_mutex.lock();
    m_abort = true;
    // Released before wait(), as the run needs this lock to read the flag.
    m_mutex.unlock();
    wait();
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_abort = false;
}
