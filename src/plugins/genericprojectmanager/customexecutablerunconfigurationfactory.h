#pragma once

#include <projectexplorer/runconfiguration.h>

namespace GenericProjectManager::Internal {

// Brings custom executable run configurations back from the project's
// settings and copies them between targets of generic projects. Nothing is
// offered for adding: the generic project makes its own one per target.
class CustomExecutableRunConfigurationFactory : public ProjectExplorer::IRunConfigurationFactory
{
    Q_OBJECT

public:
    explicit CustomExecutableRunConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::Target *parent,
                                         CreationMode mode = CreatedByUser) const override;
    QString displayNameForId(Core::Id id) const override;
    bool canCreate(ProjectExplorer::Target *parent, Core::Id id) const override;
    bool canRestore(ProjectExplorer::Target *parent, const QVariantMap &map) const override;
    bool canClone(ProjectExplorer::Target *parent,
                  ProjectExplorer::RunConfiguration *source) const override;
    ProjectExplorer::RunConfiguration *clone(ProjectExplorer::Target *parent,
                                             ProjectExplorer::RunConfiguration *source) override;

private:
    ProjectExplorer::RunConfiguration *doCreate(ProjectExplorer::Target *parent,
                                                Core::Id id) override;
    ProjectExplorer::RunConfiguration *doRestore(ProjectExplorer::Target *parent,
                                                 const QVariantMap &map) override;
};

} // namespace GenericProjectManager::Internal
