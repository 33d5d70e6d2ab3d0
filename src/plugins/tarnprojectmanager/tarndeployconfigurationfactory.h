#pragma once

#include <projectexplorer/deployconfiguration.h>

namespace TarnProjectManager::Internal {

class TarnInstallStep;

// The deploy configuration of Tarn targets on the desktop: a type of its own,
// so that the run configuration can find its install step.
class TarnDeployConfiguration : public ProjectExplorer::DeployConfiguration
{
    Q_OBJECT

public:
    TarnDeployConfiguration(ProjectExplorer::Target *target, Core::Id id);
    TarnDeployConfiguration(ProjectExplorer::Target *target,
                            ProjectExplorer::DeployConfiguration *source);

    // The first install step of the list, or null.
    TarnInstallStep *installStep() const;
};

class TarnDeployConfigurationFactory : public ProjectExplorer::DeployConfigurationFactory
{
    Q_OBJECT

public:
    explicit TarnDeployConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::Target *parent) const override;
    QString displayNameForId(Core::Id id) const override;
    bool canCreate(ProjectExplorer::Target *parent, Core::Id id) const override;
    ProjectExplorer::DeployConfiguration *create(ProjectExplorer::Target *parent,
                                                 Core::Id id) override;
    bool canRestore(ProjectExplorer::Target *parent, const QVariantMap &map) const override;
    ProjectExplorer::DeployConfiguration *restore(ProjectExplorer::Target *parent,
                                                  const QVariantMap &map) override;
    bool canClone(ProjectExplorer::Target *parent,
                  ProjectExplorer::DeployConfiguration *source) const override;
    ProjectExplorer::DeployConfiguration *clone(ProjectExplorer::Target *parent,
                                                ProjectExplorer::DeployConfiguration *source) override;
};

} // namespace TarnProjectManager::Internal
