/*
 * Queues watchers under a mutex and registers them in batches on the GUI thread. Any thread may
 * call add() or forget(); registerPending() runs from the GUI thread's event loop.
 */
#include "resourcewatcherregistrar.h"

#include "resourcefilewatcher.h"

#include <core/documentmanager.h>

#include <QCoreApplication>
#include <QThread>

namespace ResourceEditor {
namespace Internal {

ResourceWatcherRegistrar::ResourceWatcherRegistrar()
{
    // The first call may come from a worker thread, and a queued call runs on the thread its
    // receiver lives on.
    moveToThread(QCoreApplication::instance()->thread());
}

ResourceWatcherRegistrar *ResourceWatcherRegistrar::instance()
{
    // Lives as long as the program; its pending watchers belong to the nodes.
    static ResourceWatcherRegistrar *registrar = new ResourceWatcherRegistrar;
    return registrar;
}

void ResourceWatcherRegistrar::add(ResourceFileWatcher *watcher)
{
    ResourceWatcherRegistrar *registrar = instance();
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(registrar->m_mutex);
        // Tested before the append: a list that already has entries has a wake-up under way, which
        // will take this watcher too.
        wake = registrar->m_pending.isEmpty();
        registrar->m_pending.append(watcher);
    }
    if (wake)
        QMetaObject::invokeMethod(registrar, "registerPending", Qt::QueuedConnection);
}

void ResourceWatcherRegistrar::forget(ResourceFileWatcher *watcher)
{
    ResourceWatcherRegistrar *registrar = instance();
    std::lock_guard<std::mutex> lock(registrar->m_mutex);
    registrar->m_pending.removeAll(watcher);
}

void ResourceWatcherRegistrar::registerPending()
{
    QList<ResourceFileWatcher *> watchers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Emptying the list under the lock makes the next add() wake the GUI thread again.
        // Registration happens after unlocking, as the mutex is not recursive and a call back into
        // add() or forget() would deadlock.
        watchers.swap(m_pending);
    }
    for (ResourceFileWatcher *watcher : watchers)
        Core::DocumentManager::addDocument(watcher);
}

} // namespace Internal
} // namespace ResourceEditor
