/*
 * Declares how build configurations enter a generic project: new from a BuildInfo, from a saved
 * map, or as a copy of an existing one. The overloads that take a kit and a path need no target,
 * while the others ask about a target that already exists. A BuildInfo only describes a
 * configuration; create then makes it on a target.
 */
#pragma once

#include <projectexplorer/buildconfiguration.h>

namespace GenericProjectManager::Internal {

// Offers the one in-source set-up of a generic project and restores and
// clones generic configurations on generic targets only.
class GenericBuildConfigurationFactory : public ProjectExplorer::IBuildConfigurationFactory
{
    Q_OBJECT

public:
    explicit GenericBuildConfigurationFactory(QObject *parent = nullptr);

    int priority(const ProjectExplorer::Kit *k, const QString &projectPath) const override;
    int priority(const ProjectExplorer::Target *parent) const override;
    QList<ProjectExplorer::BuildInfo *> availableBuilds(
        const ProjectExplorer::Target *parent) const override;
    QList<ProjectExplorer::BuildInfo *> availableSetups(const ProjectExplorer::Kit *k,
                                                        const QString &projectPath) const override;
    ProjectExplorer::BuildConfiguration *create(ProjectExplorer::Target *parent,
                                                const ProjectExplorer::BuildInfo *info) const override;
    // Takes the same arguments as restore, so that a saved map can be tested before anything is
    // built from it.
    bool canRestore(const ProjectExplorer::Target *parent, const QVariantMap &map) const override;
    ProjectExplorer::BuildConfiguration *restore(ProjectExplorer::Target *parent,
                                                 const QVariantMap &map) override;
    bool canClone(const ProjectExplorer::Target *parent,
                  ProjectExplorer::BuildConfiguration *source) const override;
    ProjectExplorer::BuildConfiguration *clone(ProjectExplorer::Target *parent,
                                               ProjectExplorer::BuildConfiguration *source) override;

private:
    bool canHandle(const ProjectExplorer::Target *t) const;
    // Works from a kit and a directory instead of a target, so it can also describe a set-up
    // before a target exists.
    ProjectExplorer::BuildInfo *createBuildInfo(const ProjectExplorer::Kit *k,
                                                const Utils::FileName &buildDir) const;
};

} // namespace GenericProjectManager::Internal
