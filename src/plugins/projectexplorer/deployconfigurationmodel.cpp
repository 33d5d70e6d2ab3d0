#include "deployconfigurationmodel.h"

#include "deployconfiguration.h"
#include "target.h"

namespace ProjectExplorer {

static QList<ProjectConfiguration *> asConfigurations(const QList<DeployConfiguration *> &list)
{
    return QList<ProjectConfiguration *>(list.begin(), list.end());
}

DeployConfigurationModel::DeployConfigurationModel(Target *target, QObject *parent)
    : ConfigurationListModel(asConfigurations(target->deployConfigurations()), parent),
      m_target(target)
{
    connect(target, &Target::addedDeployConfiguration,
            this, &DeployConfigurationModel::addedDeployConfiguration);
    connect(target, &Target::removedDeployConfiguration,
            this, &DeployConfigurationModel::removedDeployConfiguration);
    for (ProjectConfiguration *pc : qAsConst(m_configurations)) {
        connect(pc, &ProjectConfiguration::displayNameChanged,
                this, &DeployConfigurationModel::displayNameChanged);
    }
}

DeployConfiguration *DeployConfigurationModel::configurationAt(int i)
{
    return static_cast<DeployConfiguration *>(at(i));
}

QModelIndex DeployConfigurationModel::modelIndexOf(DeployConfiguration *dc)
{
    return indexOf(dc);
}

void DeployConfigurationModel::addedDeployConfiguration(DeployConfiguration *dc)
{
    insertSorted(dc);
    connect(dc, &ProjectConfiguration::displayNameChanged,
            this, &DeployConfigurationModel::displayNameChanged);
}

void DeployConfigurationModel::removedDeployConfiguration(DeployConfiguration *dc)
{
    remove(dc);
}

void DeployConfigurationModel::displayNameChanged()
{
    resort(qobject_cast<DeployConfiguration *>(sender()));
}

} // namespace ProjectExplorer
