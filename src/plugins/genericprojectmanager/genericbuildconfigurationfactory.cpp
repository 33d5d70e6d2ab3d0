#include "genericbuildconfigurationfactory.h"

#include "genericbuildconfiguration.h"
#include "genericmakestep.h"
#include "genericprojectconstants.h"

#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QFileInfo>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

const char GENERIC_BC_ID[] = "GenericProjectManager.GenericBuildConfiguration";
// The source users know these checks by.
const char ASSERT_SOURCE[] = "genericprojectmanager/genericbuildconfiguration";

} // namespace

GenericBuildConfigurationFactory::GenericBuildConfigurationFactory(QObject *parent)
    : IBuildConfigurationFactory(parent)
{
}

int GenericBuildConfigurationFactory::priority(const Kit *k, const QString &projectPath) const
{
    if (!k)
        return -1;
    return Utils::MimeDatabase().mimeTypeForFile(projectPath).matchesName(
               QLatin1String(Constants::PROJECT_MIME_TYPE))
               ? 0
               : -1;
}

int GenericBuildConfigurationFactory::priority(const Target *parent) const
{
    return canHandle(parent) ? 0 : -1;
}

QList<BuildInfo *> GenericBuildConfigurationFactory::availableBuilds(const Target *parent) const
{
    return {createBuildInfo(parent->kit(), parent->project()->projectDirectory())};
}

QList<BuildInfo *> GenericBuildConfigurationFactory::availableSetups(const Kit *k,
                                                                     const QString &projectPath) const
{
    BuildInfo *info = createBuildInfo(
        k, Project::projectDirectory(Utils::FileName::fromString(projectPath)));
    info->displayName = tr("Default");
    return {info};
}

BuildConfiguration *GenericBuildConfigurationFactory::create(Target *parent,
                                                             const BuildInfo *info) const
{
    if (info->factory() != this) {
        Utils::writeAssertLocation("info->factory() == this", ASSERT_SOURCE, __LINE__);
        return nullptr;
    }
    if (info->kitId != parent->kit()->id()) {
        Utils::writeAssertLocation("info->kitId == parent->kit()->id()", ASSERT_SOURCE, __LINE__);
        return nullptr;
    }
    if (info->displayName.isEmpty()) {
        Utils::writeAssertLocation("!info->displayName.isEmpty()", ASSERT_SOURCE, __LINE__);
        return nullptr;
    }

    auto bc = new GenericBuildConfiguration(parent);
    bc->setDisplayName(info->displayName);
    bc->setDefaultDisplayName(info->displayName);
    bc->setBuildDirectory(info->buildDirectory);

    BuildStepList *buildSteps = bc->stepList(ProjectExplorer::Constants::BUILDSTEPS_BUILD);
    BuildStepList *cleanSteps = bc->stepList(ProjectExplorer::Constants::BUILDSTEPS_CLEAN);
    ORB_ASSERT(buildSteps, return bc);
    ORB_ASSERT(cleanSteps, return bc);

    auto makeStep = new GenericMakeStep(buildSteps);
    buildSteps->insertStep(0, makeStep);
    makeStep->setBuildTarget(QLatin1String("all"), true);

    auto cleanMakeStep = new GenericMakeStep(cleanSteps);
    cleanSteps->insertStep(0, cleanMakeStep);
    cleanMakeStep->setBuildTarget(QLatin1String("clean"), true);
    cleanMakeStep->setClean(true);
    return bc;
}

bool GenericBuildConfigurationFactory::canRestore(const Target *parent,
                                                  const QVariantMap &map) const
{
    return canHandle(parent) && idFromMap(map) == GENERIC_BC_ID;
}

BuildConfiguration *GenericBuildConfigurationFactory::restore(Target *parent,
                                                              const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto bc = new GenericBuildConfiguration(parent);
    if (bc->fromMap(map))
        return bc;
    delete bc;
    return nullptr;
}

bool GenericBuildConfigurationFactory::canClone(const Target *parent,
                                                BuildConfiguration *source) const
{
    return canHandle(parent) && source && source->id() == GENERIC_BC_ID;
}

BuildConfiguration *GenericBuildConfigurationFactory::clone(Target *parent,
                                                            BuildConfiguration *source)
{
    if (!canClone(parent, source))
        return nullptr;
    auto generic = qobject_cast<GenericBuildConfiguration *>(source);
    ORB_ASSERT(generic, return nullptr);
    return new GenericBuildConfiguration(parent, generic);
}

// Recognised by the project's id, which only a generic project carries.
bool GenericBuildConfigurationFactory::canHandle(const Target *t) const
{
    if (!t || !t->project())
        return false;
    if (!t->project()->supportsKit(t->kit()))
        return false;
    return t->project()->id() == Constants::PROJECT_ID;
}

BuildInfo *GenericBuildConfigurationFactory::createBuildInfo(const Kit *k,
                                                             const Utils::FileName &buildDir) const
{
    auto info = new BuildInfo(const_cast<GenericBuildConfigurationFactory *>(this));
    info->typeName = tr("Build");
    info->buildDirectory = buildDir;
    info->kitId = k->id();
    return info;
}

} // namespace GenericProjectManager::Internal
