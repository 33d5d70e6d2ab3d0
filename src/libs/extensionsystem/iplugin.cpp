#include "iplugin.h"
#include "iplugin_p.h"
#include "pluginmanager.h"

namespace ExtensionSystem {

IPlugin::IPlugin()
    : d(new Internal::IPluginPrivate)
{
}

IPlugin::~IPlugin()
{
    // Every object leaves the pool before the first one is deleted, so that
    // no listener meets a pool entry that is already gone.
    for (QObject *obj : qAsConst(d->addedObjectsInReverseOrder))
        PluginManager::removeObject(obj);
    qDeleteAll(d->addedObjectsInReverseOrder);
    d->addedObjectsInReverseOrder.clear();
    delete d;
    d = nullptr;
}

QObject *IPlugin::remoteCommand(const QStringList &options, const QString &workingDirectory,
                                const QStringList &arguments)
{
    Q_UNUSED(options)
    Q_UNUSED(workingDirectory)
    Q_UNUSED(arguments)
    return nullptr;
}

QList<QObject *> IPlugin::createTestObjects() const
{
    return {};
}

PluginSpec *IPlugin::pluginSpec() const
{
    return d->pluginSpec;
}

void IPlugin::addObject(QObject *obj)
{
    PluginManager::addObject(obj);
}

void IPlugin::addAutoReleasedObject(QObject *obj)
{
    // A second entry would be deleted twice.
    if (d->addedObjectsInReverseOrder.contains(obj)) {
        qCWarning(pluginLog, "IPlugin::addAutoReleasedObject(): trying to add duplicate object");
        return;
    }
    d->addedObjectsInReverseOrder.prepend(obj);
    PluginManager::addObject(obj);
}

void IPlugin::removeObject(QObject *obj)
{
    PluginManager::removeObject(obj);
}

} // namespace ExtensionSystem
