#pragma once

#include "projectconfiguration.h"

#include <utils/fileutils.h>

#include <QList>
#include <QString>

namespace ProjectExplorer {

class BuildInfo;
class Kit;
class Target;

// One named way of building a project with one kit; its parent is its target.
class BuildConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    enum BuildType { Unknown = 0, Debug = 1, Profile = 2, Release = 3 };

    Target *target() const;

    Utils::FileName rawBuildDirectory() const;
    Utils::FileName buildDirectory() const;
    virtual void setBuildDirectory(const Utils::FileName &dir);

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    virtual bool isEnabled() const;
    virtual QString disabledReason() const;
    virtual BuildType buildType() const = 0;

    static QString buildTypeName(BuildType type);

signals:
    void environmentChanged();
    void buildDirectoryChanged();
    void enabledChanged();
    void buildTypeChanged();

public slots:
    void emitBuildDirectoryChanged();

protected:
    BuildConfiguration(Target *target, Core::Id id);
    BuildConfiguration(Target *target, BuildConfiguration *source);

private:
    void setupMacroExpander();

    Utils::FileName m_buildDirectory;
    Utils::FileName m_lastEmittedBuildDirectory;
};

// Offers, creates and restores build configurations; lives in the object pool.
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

} // namespace ProjectExplorer
