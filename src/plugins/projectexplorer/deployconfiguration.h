#pragma once

#include "projectconfiguration.h"

#include <QList>

namespace ProjectExplorer {

class Target;

// The steps that bring what was built to where it runs; its parent is its target.
class DeployConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    Target *target() const;

    virtual bool isEnabled() const;
    virtual QString disabledReason() const;

signals:
    void enabledChanged();

protected:
    DeployConfiguration(Target *target, Core::Id id);
    DeployConfiguration(Target *target, DeployConfiguration *source);

private:
    void setupMacroExpander();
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

    static QList<DeployConfigurationFactory *> find(Target *parent);
    static DeployConfigurationFactory *find(Target *parent, const QVariantMap &map);
    static DeployConfigurationFactory *find(Target *parent, DeployConfiguration *dc);

signals:
    void availableCreationIdsChanged();
};

} // namespace ProjectExplorer
