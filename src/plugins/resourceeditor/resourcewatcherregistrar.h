#pragma once

#include <QList>
#include <QObject>

#include <mutex>

namespace ResourceEditor {
namespace Internal {

class ResourceFileWatcher;

// Hands the watchers of nodes built on a worker thread to the document
// manager on the GUI thread. The list is guarded by a mutex of our own and
// the GUI thread is woken by name, so the hand-over is ordered by what we
// lock rather than by Qt's event queue alone.
class ResourceWatcherRegistrar : public QObject
{
    Q_OBJECT

public:
    static void add(ResourceFileWatcher *watcher);
    // A watcher deleted before the GUI thread took it is never registered.
    static void forget(ResourceFileWatcher *watcher);

    Q_INVOKABLE void registerPending();

private:
    ResourceWatcherRegistrar();
    static ResourceWatcherRegistrar *instance();

    std::mutex m_mutex;
    QList<ResourceFileWatcher *> m_pending;
};

} // namespace Internal
} // namespace ResourceEditor
