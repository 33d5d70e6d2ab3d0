#pragma once

#include "projectconfiguration.h"

#include <QList>

namespace ProjectExplorer {

class BuildStepList;
class NamedWidget;
class Target;

// The steps that bring what was built to where it runs, in one deploy step
// list; its parent is its target.
class DeployConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    Target *target() const;
    BuildStepList *stepList() const;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    virtual NamedWidget *createConfigWidget();
    virtual bool isEnabled() const;
    virtual QString disabledReason() const;

    void cloneSteps(DeployConfiguration *source);

signals:
    void enabledChanged();

protected:
    DeployConfiguration(Target *target, Core::Id id);
    // Without a step list: the subclass's copy calls cloneSteps(source).
    DeployConfiguration(Target *target, DeployConfiguration *source);

private:
    void setupMacroExpander();

    BuildStepList *m_stepList = nullptr;
};

class DefaultDeployConfiguration : public DeployConfiguration
{
    Q_OBJECT

public:
    DefaultDeployConfiguration(Target *target, Core::Id id);
    DefaultDeployConfiguration(Target *target, DeployConfiguration *source);
};

// Offers, creates and restores deploy configurations; lives in the object pool.
// The first factory in the pool that accepts wins.
class DeployConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    explicit DeployConfigurationFactory(QObject *parent = nullptr);
    ~DeployConfigurationFactory() override;

    virtual QList<Core::Id> availableCreationIds(Target *parent) const = 0;
    virtual QString displayNameForId(Core::Id id) const = 0;
    virtual bool canCreate(Target *parent, Core::Id id) const = 0;
    virtual DeployConfiguration *create(Target *parent, Core::Id id) = 0;
    virtual bool canRestore(Target *parent, const QVariantMap &map) const = 0;
    virtual DeployConfiguration *restore(Target *parent, const QVariantMap &map) = 0;
    virtual bool canClone(Target *parent, DeployConfiguration *product) const = 0;
    virtual DeployConfiguration *clone(Target *parent, DeployConfiguration *product) = 0;

    // Every factory that offers something for the target.
    static QList<DeployConfigurationFactory *> find(Target *parent);
    static DeployConfigurationFactory *find(Target *parent, const QVariantMap &map);
    static DeployConfigurationFactory *find(Target *parent, DeployConfiguration *dc);

signals:
    void availableCreationIdsChanged();
};

// Serves every desktop target whose project supports its kit.
class DefaultDeployConfigurationFactory : public DeployConfigurationFactory
{
public:
    explicit DefaultDeployConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(Target *parent) const override;
    QString displayNameForId(Core::Id id) const override;
    bool canCreate(Target *parent, Core::Id id) const override;
    DeployConfiguration *create(Target *parent, Core::Id id) override;
    bool canRestore(Target *parent, const QVariantMap &map) const override;
    DeployConfiguration *restore(Target *parent, const QVariantMap &map) override;
    bool canClone(Target *parent, DeployConfiguration *product) const override;
    DeployConfiguration *clone(Target *parent, DeployConfiguration *product) override;

private:
    bool canHandle(Target *parent) const;
};

} // namespace ProjectExplorer
