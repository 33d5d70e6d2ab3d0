#pragma once

#include "projectconfiguration.h"

#include <utils/environment.h>
#include <utils/fileutils.h>

#include <QList>
#include <QString>

#include <memory>

namespace Utils { class MacroExpander; }

namespace ProjectExplorer {

class BuildInfo;
class BuildStepList;
class Kit;
class NamedWidget;
class Target;

// One named way of building a project with one kit: build directory, build
// environment and the build and clean step lists. Its parent is its target.
class BuildConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    enum BuildType { Unknown = 0, Debug = 1, Profile = 2, Release = 3 };

    Target *target() const;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    virtual NamedWidget *createConfigWidget() = 0;
    // The further widgets of the build settings panel; by default the environment's.
    virtual QList<NamedWidget *> createSubConfigWidgets();
    // A subclass's last contribution to the base environment.
    virtual void addToEnvironment(Utils::Environment &env) const;
    virtual bool isEnabled() const;
    virtual QString disabledReason() const;
    virtual BuildType buildType() const = 0;
    virtual void setBuildDirectory(const Utils::FileName &dir);

    Utils::FileName rawBuildDirectory() const;
    // Expanded with the build environment and resolved against the project directory.
    Utils::FileName buildDirectory() const;

    bool useSystemEnvironment() const;
    void setUseSystemEnvironment(bool b);
    QString baseEnvironmentText() const;
    Utils::Environment baseEnvironment() const;
    QList<Utils::EnvironmentItem> userEnvironmentChanges() const;
    void setUserEnvironmentChanges(const QList<Utils::EnvironmentItem> &diff);
    // The cached build environment; recomputed only on its triggers.
    Utils::Environment environment() const;
    void updateCacheAndEmitEnvironmentChanged();

    QList<Core::Id> knownStepLists() const;
    BuildStepList *stepList(Core::Id id) const;
    void cloneSteps(BuildConfiguration *source);

    static QString buildTypeName(BuildType type);

signals:
    void environmentChanged();
    void buildDirectoryChanged();
    void enabledChanged();
    void buildTypeChanged();

public slots:
    void handleKitUpdate();
    void emitBuildDirectoryChanged();

protected:
    BuildConfiguration(Target *target, Core::Id id);
    // Without step lists: the subclass's copy calls cloneSteps(source).
    BuildConfiguration(Target *target, BuildConfiguration *source);

private:
    void setupMacroExpander();

    bool m_clearSystemEnvironment = false;
    QList<Utils::EnvironmentItem> m_userEnvironmentChanges;
    QList<BuildStepList *> m_stepLists;
    Utils::FileName m_buildDirectory;
    Utils::FileName m_lastEmittedBuildDirectory;
    Utils::Environment m_cachedEnvironment;
};

// Offers, creates and restores build configurations; lives in the object pool.
// The highest priority wins, the first in the pool on ties.
class IBuildConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    explicit IBuildConfigurationFactory(QObject *parent = nullptr);
    ~IBuildConfigurationFactory() override;

    // -1: the factory does not serve the request.
    virtual int priority(const Kit *k, const QString &projectPath) const = 0;
    virtual int priority(const Target *parent) const = 0;

    virtual QList<BuildInfo *> availableBuilds(const Target *parent) const = 0;
    virtual QList<BuildInfo *> availableSetups(const Kit *k, const QString &projectPath) const = 0;
    virtual BuildConfiguration *create(Target *parent, const BuildInfo *info) const = 0;

    virtual bool canRestore(const Target *parent, const QVariantMap &map) const = 0;
    virtual BuildConfiguration *restore(Target *parent, const QVariantMap &map) = 0;

    virtual bool canClone(const Target *parent, BuildConfiguration *product) const = 0;
    virtual BuildConfiguration *clone(Target *parent, BuildConfiguration *product) = 0;

    static IBuildConfigurationFactory *find(const Kit *k, const QString &projectPath);
    static IBuildConfigurationFactory *find(Target *parent, const QVariantMap &map);
    static IBuildConfigurationFactory *find(Target *parent);
    static IBuildConfigurationFactory *find(Target *parent, BuildConfiguration *bc);

signals:
    void availableCreationIdsChanged();
};

// The variables of a build directory template; behind them the kit's.
std::unique_ptr<Utils::MacroExpander> buildDirectoryExpander(
        const QString &projectName, const Kit *kit, const QString &buildConfigurationName,
        BuildConfiguration::BuildType buildType);

} // namespace ProjectExplorer
