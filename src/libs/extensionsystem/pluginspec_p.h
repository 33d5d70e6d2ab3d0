/*
 * Holds the data of one plugin and declares the steps that take it through its life cycle, from
 * reading metadata through resolving, loading and initializing to stopping. PluginSpec keeps a
 * pointer to this object in d, and q points back to the spec. The state, hasError and errorString
 * members are shared by the steps.
 */
#pragma once

#include "iplugin.h"
#include "pluginspec.h"

#include <QJsonObject>
#include <QObject>
#include <QRegExp>
#include <QtPlugin>

#include <functional>
#include <optional>

// A forward declaration of a Qt class has to sit between these macros, or it would name a
// different class when Qt is built inside a namespace.
QT_BEGIN_NAMESPACE
class QJsonValue;
QT_END_NAMESPACE

namespace ExtensionSystem {
namespace Internal {

// The data and the steps behind a PluginSpec. A QObject only for tr().
class EXTENSIONSYSTEM_EXPORT PluginSpecPrivate : public QObject
{
    Q_OBJECT

public:
    explicit PluginSpecPrivate(PluginSpec *spec);

    // The constructor and destructor of PluginSpec are private. This class is a friend of it, so
    // code that is not can still obtain and delete a spec through this pair.
    static PluginSpec *createSpec();
    // For owners other than the plugin manager, which deletes its specs itself.
    static void destroySpec(PluginSpec *spec);
    static PluginSpecPrivate *get(PluginSpec *spec);

    bool read(const QString &fileName);
    bool readFromStaticPlugin(const QStaticPlugin &plugin);
    bool readFromStaticPlugin(const QJsonObject &metaData,
                              const std::function<QObject *()> &instance);
    bool readMetaData(const QJsonObject &metaData);

    void setEnabledByDefault(bool value);
    void setEnabledBySettings(bool value);
    void setForceEnabled(bool value);
    void setForceDisabled(bool value);

    bool resolveDependencies(const QVector<PluginSpec *> &specs);
    void enableDependenciesIndirectly();
    bool loadLibrary();
    bool initializePlugin();
    bool initializeExtensions();
    bool delayedInitialize();
    IPlugin::ShutdownMode stop();
    void kill();

    static bool isValidVersion(const QString &version);
    static int versionCompare(const QString &version1, const QString &version2);
    static const QRegExp &versionRegExp();
    static bool readMultiLineString(const QJsonValue &value, QString *out);

    QString name;
    QString version;
    QString compatVersion;
    bool required = false;
    bool experimental = false;
    bool enabledByDefault = true;
    QString vendor;
    QString copyright;
    QString license;
    QString description;
    QString url;
    QString category;
    QRegExp platformSpecification;
    QVector<PluginDependency> dependencies;
    bool enabledBySettings = true;
    bool enabledIndirectly = false;
    bool forceEnabled = false;
    bool forceDisabled = false;

    QString location;
    QString filePath;
    QStringList arguments;

    // The whole dependency is the key, so "Core" 4.0 Required and "Core" 4.0 Optional are two
    // entries although their hashes are equal.
    QHash<PluginDependency, PluginSpec *> dependencySpecs;
    QVector<PluginArgumentDescription> argumentDescriptions;
    IPlugin *plugin = nullptr;
    QObject *staticInstance = nullptr;

    PluginSpec::State state = PluginSpec::Invalid;
    bool hasError = false;
    QString errorString;

private:
    void clearForReading();
    bool reportError(const QString &message);
    bool readMetaDataValues(const QJsonObject &pluginInfo);
    bool readNameAndVersions(const QJsonObject &pluginInfo);
    bool readFlags(const QJsonObject &pluginInfo);
    bool readTexts(const QJsonObject &pluginInfo);
    bool readPlatform(const QJsonObject &pluginInfo);
    // Both readDependency() and readArgumentDescription() fit the signature of readElement.
    bool readObjectArray(const QJsonObject &pluginInfo, const char *key,
                         const std::function<bool(const QJsonObject &)> &readElement);
    bool readDependency(const QJsonObject &object);
    bool readArgumentDescription(const QJsonObject &object);
    bool provides(const PluginDependency &dependency) const;
    // There are three outcomes: empty, true and false. Testing the optional itself only tells
    // whether it holds a value, not which one.
    std::optional<bool> checkStep(PluginSpec::State from, const QString &wrongStateMessage);

    PluginSpec *q;
};

} // namespace Internal
} // namespace ExtensionSystem
