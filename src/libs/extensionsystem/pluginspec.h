#pragma once

#include "extensionsystem_global.h"

#include <QHash>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ExtensionSystem {

namespace Internal {
class PluginManagerPrivate;
class PluginSpecPrivate;
} // namespace Internal

class IPlugin;

// A dependency as a plugin's metadata declares it. Equal only when name,
// version and type all are; hashed by name so that lookups by name are cheap.
struct EXTENSIONSYSTEM_EXPORT PluginDependency
{
    enum Type { Required, Optional, Test };

    QString name;
    QString version;
    Type type = Required;

    bool operator==(const PluginDependency &other) const;
    QString toString() const;
};

EXTENSIONSYSTEM_EXPORT uint qHash(const PluginDependency &value);

// A command-line option that a plugin accepts.
struct EXTENSIONSYSTEM_EXPORT PluginArgumentDescription
{
    QString name;
    QString parameter;
    QString description;
};

// One plugin of the system: its metadata, its enablement, the plugins that
// satisfy its dependencies and where it stands in its life cycle. Only the
// plugin manager creates and deletes specs.
class EXTENSIONSYSTEM_EXPORT PluginSpec
{
public:
    enum State { Invalid, Read, Resolved, Loaded, Initialized, Running, Stopped, Deleted };

    QString name() const;
    QString version() const;
    QString compatVersion() const;
    QString vendor() const;
    QString copyright() const;
    QString license() const;
    QString description() const;
    QString url() const;
    QString category() const;
    QRegExp platformSpecification() const;
    bool isAvailableForHostPlatform() const;
    bool isRequired() const;
    bool isExperimental() const;
    bool isEnabledByDefault() const;
    bool isEnabledBySettings() const;
    bool isEffectivelyEnabled() const;
    bool isEnabledIndirectly() const;
    bool isForceEnabled() const;
    bool isForceDisabled() const;
    QVector<PluginDependency> dependencies() const;
    QHash<PluginDependency, PluginSpec *> dependencySpecs() const;
    QVector<PluginArgumentDescription> argumentDescriptions() const;

    QStringList arguments() const;
    void addArgument(const QString &argument);

    QString filePath() const;
    QString location() const;

    IPlugin *plugin() const;

    State state() const;
    bool hasError() const;
    QString errorString() const;

    void setEnabledBySettings(bool value);

private:
    PluginSpec();
    ~PluginSpec();
    Q_DISABLE_COPY(PluginSpec)

    Internal::PluginSpecPrivate *d;
    friend class Internal::PluginManagerPrivate;
    friend class Internal::PluginSpecPrivate;
};

} // namespace ExtensionSystem
