#pragma once

#include "extensionsystem_global.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QtPlugin>

QT_BEGIN_NAMESPACE
class QSettings;
class QTextStream;
QT_END_NAMESPACE

namespace ExtensionSystem {

class PluginCollection;
class PluginSpec;

namespace Internal { class PluginManagerPrivate; }

// The one plugin manager of the process: the plugin list, its load sequence,
// the command line and the object pool through which plugins meet. All
// operations are static; instance() exists for connecting to the signals.
class EXTENSIONSYSTEM_EXPORT PluginManager : public QObject
{
    Q_OBJECT

public:
    static PluginManager *instance();

    PluginManager();
    ~PluginManager() override;

    // Object pool. The pool never owns its objects.
    static void addObject(QObject *obj);
    static void removeObject(QObject *obj);
    // Not locked: callers that scan the pool hold listLock() for reading.
    static QList<QObject *> allObjects();
    static QReadWriteLock *listLock();

    template <typename T>
    static QList<T *> objectsOfType()
    {
        QReadLocker lock(listLock());
        QList<T *> results;
        for (QObject *obj : allObjects()) {
            if (T *result = qobject_cast<T *>(obj))
                results.append(result);
        }
        return results;
    }

    template <typename T, typename Predicate>
    static T *firstObjectOfType(Predicate predicate)
    {
        QReadLocker lock(listLock());
        for (QObject *obj : allObjects()) {
            if (T *result = qobject_cast<T *>(obj)) {
                if (predicate(result))
                    return result;
            }
        }
        return nullptr;
    }

    static QObject *objectByName(const QString &name);
    static QObject *objectByClassName(const QString &className);

    // Plugin list and settings
    static void setPluginIID(const QString &iid);
    static QString pluginIID();
    static void setSettings(QSettings *settings);
    static void setGlobalSettings(QSettings *settings);
    static QSettings *settings();
    static QSettings *globalSettings();
    static void setPluginPaths(const QStringList &paths);
    static QStringList pluginPaths();
    static QVector<PluginSpec *> plugins();
    // The program's statically linked plugins, in registration order
    // (ORB_IMPORT_PLUGIN); reading the plugin list takes these, then Qt's.
    static void registerStaticPlugin(const QStaticPlugin &plugin);
    static QVector<QStaticPlugin> registeredStaticPlugins();
    static QHash<QString, PluginCollection *> pluginCollections();
    static void writeSettings();
    static bool hasPluginErrors();
    static QSet<PluginSpec *> pluginsRequiredBy(PluginSpec *spec);
    static QSet<PluginSpec *> pluginsRequiring(PluginSpec *spec);
    static QString hostPlatformName();

    static void loadPlugins();

    // Command line
    static QStringList arguments();
    static QString serializedArguments();
    static bool parseOptions(const QStringList &args,
                             const QMap<QString, bool> &appOptions,
                             QMap<QString, QString> *foundAppOptions,
                             QString *errorString);
    static void formatOptions(QTextStream &str, int optionIndentation,
                              int descriptionIndentation);
    static void formatPluginOptions(QTextStream &str, int optionIndentation,
                                    int descriptionIndentation);
    static void formatPluginVersions(QTextStream &str);

signals:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void pluginsChanged();
    void initializationDone();
    void testsFinished(int failedTests);

public slots:
    void remoteArguments(const QString &serializedArguments, QObject *socket);
    void shutdown();

private:
    Q_DISABLE_COPY(PluginManager)
    friend class Internal::PluginManagerPrivate;
};

} // namespace ExtensionSystem

// Registers a statically linked plugin with the plugin manager alone. Qt's
// Q_IMPORT_PLUGIN would put it into Qt's registry, and every lookup there (an
// image format for each decoded picture, an accessibility factory for each new
// widget class, a style) converts the metadata of all its plugins anew. Stands
// outside any namespace, like Q_IMPORT_PLUGIN.
#define ORB_IMPORT_PLUGIN(PLUGIN) \
    extern const QT_PREPEND_NAMESPACE(QStaticPlugin) qt_static_plugin_##PLUGIN(); \
    [[maybe_unused]] static const bool orbStaticPlugin##PLUGIN##Registered \
            = (ExtensionSystem::PluginManager::registerStaticPlugin(qt_static_plugin_##PLUGIN()), \
               true);
