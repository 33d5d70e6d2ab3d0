/*
 * Keeps a list of a target's run configurations in step with that target. The constructor copies
 * the present list into the base model; after that the target's added and removed signals change
 * the rows, and a configuration's name signal has its row sorted again.
 */
#include "runconfigurationmodel.h"

#include "runconfiguration.h"
#include "target.h"

namespace ProjectExplorer {

static QList<ProjectConfiguration *> asConfigurations(const QList<RunConfiguration *> &list)
{
    return QList<ProjectConfiguration *>(list.begin(), list.end());
}

RunConfigurationModel::RunConfigurationModel(Target *target, QObject *parent)
    : ConfigurationListModel(asConfigurations(target->runConfigurations()), parent),
      m_target(target)
{
    connect(target, &Target::addedRunConfiguration,
            this, &RunConfigurationModel::addedRunConfiguration);
    connect(target, &Target::removedRunConfiguration,
            this, &RunConfigurationModel::removedRunConfiguration);
    // These were in the target before its added signal was connected, so their names are watched
    // from here; later ones are connected in addedRunConfiguration().
    for (ProjectConfiguration *pc : qAsConst(m_configurations)) {
        connect(pc, &ProjectConfiguration::displayNameChanged,
                this, &RunConfigurationModel::displayNameChanged);
    }
}

RunConfiguration *RunConfigurationModel::runConfigurationAt(int row) const
{
    // The downcast holds because the constructor and addedRunConfiguration() put in run
    // configurations only.
    return static_cast<RunConfiguration *>(at(row));
}

QModelIndex RunConfigurationModel::indexFor(RunConfiguration *rc) const
{
    return indexOf(rc);
}

void RunConfigurationModel::addedRunConfiguration(RunConfiguration *rc)
{
    insertSorted(rc);
    connect(rc, &ProjectConfiguration::displayNameChanged,
            this, &RunConfigurationModel::displayNameChanged);
}

void RunConfigurationModel::removedRunConfiguration(RunConfiguration *rc)
{
    remove(rc);
}

void RunConfigurationModel::displayNameChanged()
{
    resort(qobject_cast<RunConfiguration *>(sender()));
}

} // namespace ProjectExplorer
