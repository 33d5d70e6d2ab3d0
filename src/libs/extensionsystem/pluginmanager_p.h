/*
 * Declares the working state and the steps behind the static PluginManager interface. Static
 * plugins enter as records that pair metadata with a function yielding the object, and a
 * replaceable provider supplies those records. The specs kept here are then resolved, queued and
 * passed to loadPlugin together with a target state. Delayed initialization and asynchronous
 * shutdown each have their own list and continue through private slots, so that work can go on
 * from the event loop.
 */
#pragma once

#include "pluginspec.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QEventLoop;
class QSettings;
class QTimer;
QT_END_NAMESPACE

namespace ExtensionSystem {

class PluginCollection;
class PluginManager;

namespace Internal {

class EXTENSIONSYSTEM_EXPORT PluginManagerPrivate : public QObject
{
    Q_OBJECT

public:
    // One statically linked plugin as the reading step sees it.
    struct StaticPluginRecord
    {
        QJsonObject metaData;
        // PluginSpecPrivate::readFromStaticPlugin takes such a function and calls it only after
        // the metadata has shown the expected IID, so a foreign plugin is not instantiated by that
        // step.
        std::function<QObject *()> instance;
    };
    using StaticPluginProvider = std::function<QVector<StaticPluginRecord>()>;

    explicit PluginManagerPrivate(PluginManager *pluginManager);
    ~PluginManagerPrivate() override;

    // Process-wide; an empty provider means the registered static plugins,
    // then those in Qt's registry.
    static void setStaticPluginProvider(StaticPluginProvider provider);

    // Object pool
    void addObject(QObject *obj);
    void removeObject(QObject *obj);

    // Plugin list and settings
    void setSettings(QSettings *settings);
    void setGlobalSettings(QSettings *settings);
    void setPluginPaths(const QStringList &paths);
    void readSettings();
    void writeSettings();
    PluginSpec *pluginByName(const QString &name) const;
    QSet<PluginSpec *> pluginsRequiredBy(PluginSpec *spec) const;
    QSet<PluginSpec *> pluginsRequiring(PluginSpec *spec);
    static QString windowsPlatformName(int majorVersion, int minorVersion);

    // Load sequence and shut-down
    QVector<PluginSpec *> loadQueue();
    void resolveAllDependencies();
    void loadPlugins();
    void loadPlugin(PluginSpec *spec, PluginSpec::State destState);
    void shutdown();

    // Profiling
    void initProfiling();
    void profilingReport(const char *marker, const PluginSpec *spec);
    void profilingSummary() const;

    QHash<QString, PluginCollection *> pluginCategories;
    // Plain pointers, as in the queues and the profiling table below: code that deletes a spec
    // must also drop it from those containers.
    QVector<PluginSpec *> pluginSpecs;
    QStringList pluginPaths;
    QString pluginIID;
    QList<QObject *> allObjects; // guarded by m_lock
    QStringList defaultDisabledPlugins;
    QStringList defaultEnabledPlugins;
    QStringList disabledPlugins;
    QStringList forceEnabledPlugins;
    QTimer *delayedInitializeTimer = nullptr;
    QVector<PluginSpec *> delayedInitializeQueue;
    QVector<PluginSpec *> asynchronousPlugins;
    QEventLoop *shutdownEventLoop = nullptr;
    QStringList arguments;
    std::unique_ptr<QElapsedTimer> m_profileTimer;
    QHash<const PluginSpec *, int> m_profileTotal;
    int m_profileElapsedMS = 0;
    unsigned m_profilingVerbosity = 0;
    QSettings *settings = nullptr;
    QSettings *globalSettings = nullptr;
    // Mutable so that const methods can lock it too. It is not recursive, so a thread that holds
    // it for writing must not lock it again.
    mutable QReadWriteLock m_lock;
    PluginCollection *defaultCollection = nullptr;
    PluginManager *q = nullptr;

private slots:
    void nextDelayedInitialize();
    void asyncShutdownFinished();

private:
    void readPluginPaths();
    void deleteSpecs();
    void addReadSpec(PluginSpec *spec);
    void applyEnablementLists(PluginSpec *spec) const;
    bool loadQueue(PluginSpec *spec, QVector<PluginSpec *> &queue,
                   QVector<PluginSpec *> &circularityCheckQueue);
    void stopAll();
    void deleteAll();
};

} // namespace Internal
} // namespace ExtensionSystem
