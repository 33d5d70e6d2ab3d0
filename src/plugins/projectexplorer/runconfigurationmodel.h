#pragma once

#include "buildconfigurationmodel.h"

namespace ProjectExplorer {

class RunConfiguration;
class Target;

// The run configurations of one target for a chooser, sorted by name.
class RunConfigurationModel : public Internal::ConfigurationListModel
{
    Q_OBJECT

public:
    explicit RunConfigurationModel(Target *target, QObject *parent = nullptr);

    RunConfiguration *runConfigurationAt(int row) const;
    QModelIndex indexFor(RunConfiguration *rc) const;

private slots:
    void addedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    void removedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    void displayNameChanged();

private:
    Target *m_target;
};

} // namespace ProjectExplorer
