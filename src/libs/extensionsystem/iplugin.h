#pragma once

#include "extensionsystem_global.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace ExtensionSystem {

namespace Internal {
class IPluginPrivate;
class PluginSpecPrivate;
} // namespace Internal

class PluginSpec;

// The base of every plugin. The framework drives a plugin only through these
// virtuals; objects added with auto-release live exactly as long as it does.
class EXTENSIONSYSTEM_EXPORT IPlugin : public QObject
{
    Q_OBJECT

public:
    enum ShutdownMode { Synchronous, Asynchronous };

    IPlugin();
    ~IPlugin() override;

    // Called once with this plugin's own command-line arguments; false marks
    // the plugin as failed with errorString as the reason.
    virtual bool initialize(const QStringList &arguments, QString *errorString) = 0;
    // Called after every initialize(), dependents first.
    virtual void extensionsInitialized() = 0;
    // True asks for a pause of the event loop before the next plugin's call.
    virtual bool delayedInitialize() { return false; }
    // Asynchronous promises asynchronousShutdownFinished() later.
    virtual ShutdownMode aboutToShutdown() { return Synchronous; }
    // A forwarded command line; a non-null result keeps the connection as its child.
    virtual QObject *remoteCommand(const QStringList &options,
                                   const QString &workingDirectory,
                                   const QStringList &arguments);
    virtual QList<QObject *> createTestObjects() const;

    PluginSpec *pluginSpec() const;

    void addObject(QObject *obj);
    // The plugin owns obj from now on and deletes it in its destructor.
    void addAutoReleasedObject(QObject *obj);
    void removeObject(QObject *obj);

signals:
    void asynchronousShutdownFinished();

private:
    Q_DISABLE_COPY(IPlugin)

    Internal::IPluginPrivate *d;
    friend class Internal::PluginSpecPrivate;
};

} // namespace ExtensionSystem
