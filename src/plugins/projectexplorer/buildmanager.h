#pragma once

#include <QObject>

namespace ProjectExplorer {

class ProjectConfiguration;

// Counts the queued and running builds per configuration.
class BuildManager : public QObject
{
    Q_OBJECT

public:
    explicit BuildManager(QObject *parent = nullptr);
    ~BuildManager() override;

    static BuildManager *instance();

    static bool isBuilding(const ProjectConfiguration *p);

    // The queue increments and decrements the count of every configuration it builds.
    static void incrementActiveBuildSteps(const ProjectConfiguration *p);
    static void decrementActiveBuildSteps(const ProjectConfiguration *p);
};

} // namespace ProjectExplorer
