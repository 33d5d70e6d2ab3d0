/*
 * Declares the ways a make step gets into a step list: by id, from a saved map or as a copy. Each
 * has a const query with the same arguments, which it asks again itself, returning null if the
 * answer is no.
 */
#pragma once

#include <projectexplorer/buildstep.h>

namespace GenericProjectManager::Internal {

// Makes, restores and clones make steps in any step list of a generic
// project's target.
class GenericMakeStepFactory : public ProjectExplorer::IBuildStepFactory
{
    Q_OBJECT

public:
    explicit GenericMakeStepFactory(QObject *parent = nullptr);

    // Empty for a list outside a generic project, so the step is not offered there.
    QList<Core::Id> availableCreationIds(ProjectExplorer::BuildStepList *parent) const override;
    QString displayNameForId(Core::Id id) const override;

    bool canCreate(ProjectExplorer::BuildStepList *parent, Core::Id id) const override;
    ProjectExplorer::BuildStep *create(ProjectExplorer::BuildStepList *parent, Core::Id id) override;
    bool canRestore(ProjectExplorer::BuildStepList *parent, const QVariantMap &map) const override;
    // Also null when the step itself rejects the map, even though canRestore said yes.
    ProjectExplorer::BuildStep *restore(ProjectExplorer::BuildStepList *parent,
                                        const QVariantMap &map) override;
    bool canClone(ProjectExplorer::BuildStepList *parent,
                  ProjectExplorer::BuildStep *source) const override;
    ProjectExplorer::BuildStep *clone(ProjectExplorer::BuildStepList *parent,
                                      ProjectExplorer::BuildStep *source) override;
};

} // namespace GenericProjectManager::Internal
