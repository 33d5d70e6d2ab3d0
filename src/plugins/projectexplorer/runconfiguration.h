#pragma once

#include "projectconfiguration.h"

#include <QList>

namespace ProjectExplorer {

class Target;

// What to run for one target; its parent is its target.
class RunConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    ~RunConfiguration() override;

    Target *target() const;

    virtual bool isEnabled() const;
    virtual QString disabledReason() const;
    virtual bool isConfigured() const;

    // The extra aspects of the run control factories are added once in a lifetime.
    void addExtraAspects();

signals:
    void enabledChanged();
    void requestRunActionsUpdate();
    void configurationFinished();

protected:
    RunConfiguration(Target *target, Core::Id id);
    RunConfiguration(Target *target, RunConfiguration *source);

private:
    bool m_aspectsInitialized = false;
};

// Offers, creates and restores run configurations; lives in the object pool.
class IRunConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    enum CreationMode { CreatedByUser = 0, CreatedAutomatically = 1 };

    explicit IRunConfigurationFactory(QObject *parent = nullptr);
    ~IRunConfigurationFactory() override;

    virtual QList<Core::Id> availableCreationIds(Target *parent,
                                                 CreationMode mode = CreatedByUser) const = 0;
    virtual QString displayNameForId(Core::Id id) const = 0;
    virtual bool canCreate(Target *parent, Core::Id id) const = 0;
    virtual bool canRestore(Target *parent, const QVariantMap &map) const = 0;
    virtual bool canClone(Target *parent, RunConfiguration *product) const = 0;
    virtual RunConfiguration *clone(Target *parent, RunConfiguration *product) = 0;

    RunConfiguration *create(Target *parent, Core::Id id);
    RunConfiguration *restore(Target *parent, const QVariantMap &map);

    static IRunConfigurationFactory *find(Target *parent, const QVariantMap &map);
    static IRunConfigurationFactory *find(Target *parent, RunConfiguration *rc);
    static QList<IRunConfigurationFactory *> find(Target *parent);

signals:
    void availableCreationIdsChanged();

private:
    virtual RunConfiguration *doCreate(Target *parent, Core::Id id) = 0;
    virtual RunConfiguration *doRestore(Target *parent, const QVariantMap &map) = 0;
};

} // namespace ProjectExplorer
