/*
 * Decides where the make step may be used and makes it there. Whether new, restored or copied, a
 * step has to pass canCreate, which wants the make step's id and a step list inside a generic
 * project; otherwise the result is null. Only create fills in defaults that depend on the list,
 * since a restored or copied step brings its own settings.
 */
#include "genericmakestepfactory.h"

#include "genericmakestep.h"
#include "genericprojectconstants.h"

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

// Must equal the id that genericmakestep.cpp gives its steps, or canClone would refuse them.
const char GENERIC_MS_ID[] = "GenericProjectManager.GenericMakeStep";

// A step list sits in a build or deploy configuration, which sits in a target.
bool inGenericProject(const BuildStepList *list)
{
    // Either parent may be absent. qobject_cast turns null into null, so such a list simply counts
    // as not generic.
    const QObject *configuration = list ? list->parent() : nullptr;
    auto target = qobject_cast<const Target *>(configuration ? configuration->parent() : nullptr);
    return target && target->project() && target->project()->id() == Constants::PROJECT_ID;
}

} // namespace

GenericMakeStepFactory::GenericMakeStepFactory(QObject *parent)
    : IBuildStepFactory(parent)
{
}

QList<Core::Id> GenericMakeStepFactory::availableCreationIds(BuildStepList *parent) const
{
    if (!inGenericProject(parent))
        return {};
    return {Core::Id(GENERIC_MS_ID)};
}

QString GenericMakeStepFactory::displayNameForId(Core::Id id) const
{
    if (id == GENERIC_MS_ID)
        return GenericMakeStep::tr("Make");
    return QString();
}

bool GenericMakeStepFactory::canCreate(BuildStepList *parent, Core::Id id) const
{
    return inGenericProject(parent) && id == GENERIC_MS_ID;
}

BuildStep *GenericMakeStepFactory::create(BuildStepList *parent, Core::Id id)
{
    if (!canCreate(parent, id))
        return nullptr;
    auto step = new GenericMakeStep(parent);
    // In a clean list the step runs make clean and ignores the exit code; in a build list it runs
    // make all. In other lists, such as a deploy list, no target is set and make picks its default
    // goal.
    if (parent->id() == ProjectExplorer::Constants::BUILDSTEPS_CLEAN) {
        step->setClean(true);
        step->setBuildTarget(QLatin1String("clean"), true);
    } else if (parent->id() == ProjectExplorer::Constants::BUILDSTEPS_BUILD) {
        step->setBuildTarget(QLatin1String("all"), true);
    }
    return step;
}

bool GenericMakeStepFactory::canRestore(BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

BuildStep *GenericMakeStepFactory::restore(BuildStepList *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto step = new GenericMakeStep(parent);
    if (step->fromMap(map))
        return step;
    // The caller gets only null for a refused map, so the step has to be deleted here.
    delete step;
    return nullptr;
}

bool GenericMakeStepFactory::canClone(BuildStepList *parent, BuildStep *source) const
{
    return source && canCreate(parent, source->id());
}

BuildStep *GenericMakeStepFactory::clone(BuildStepList *parent, BuildStep *source)
{
    if (!canClone(parent, source))
        return nullptr;
    // An equal id does not prove the type, so the cast is checked before the copying constructor
    // reads the source.
    auto makeStep = qobject_cast<GenericMakeStep *>(source);
    if (!makeStep)
        return nullptr;
    return new GenericMakeStep(parent, makeStep);
}

} // namespace GenericProjectManager::Internal
