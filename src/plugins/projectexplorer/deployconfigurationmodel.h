#pragma once

#include "buildconfigurationmodel.h"

namespace ProjectExplorer {

class DeployConfiguration;
class Target;

// The deploy configurations of one target for a chooser, sorted by name.
class DeployConfigurationModel : public Internal::ConfigurationListModel
{
    Q_OBJECT

public:
    explicit DeployConfigurationModel(Target *target, QObject *parent = nullptr);

    DeployConfiguration *configurationAt(int i);
    QModelIndex modelIndexOf(DeployConfiguration *dc);

private slots:
    void addedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void removedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void displayNameChanged();

private:
    Target *m_target;
};

} // namespace ProjectExplorer
