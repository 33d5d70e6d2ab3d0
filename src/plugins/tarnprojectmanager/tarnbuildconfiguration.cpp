/*
 * Creates, restores and copies the configurations a Tarn project is built with, and works out
 * whether one is enabled and of which type it is. The Tarn settings are not held by the
 * configuration: the first Tarn step of the build step list is looked up when they are asked for.
 * Changes travel upwards, from a step's signal to the configuration's own, over connections made
 * when a step is inserted or restored. The factory offers build infos for a kit or target and
 * turns a chosen info into a configuration with one build and one clean step.
 */
#include "tarnbuildconfiguration.h"

#include "tarnbuildconfigurationwidget.h"
#include "tarnbuildstep.h"
#include "tarncleanstep.h"
#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"

#include <core/documentmanager.h>
#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// Null for a null target as well as for a target of another kind of project, so the result doubles
// as the test for a Tarn project.
TarnProject *tarnProjectOf(const Target *target)
{
    return target ? qobject_cast<TarnProject *>(target->project()) : nullptr;
}

BuildStepList *buildSteps(const BuildConfiguration *bc)
{
    return bc->stepList(ProjectExplorer::Constants::BUILDSTEPS_BUILD);
}

} // namespace

TarnBuildConfiguration::TarnBuildConfiguration(Target *target)
    : BuildConfiguration(target, Core::Id(Constants::BUILD_CONFIGURATION_ID))
{
    // isEnabled() depends on the parse state, so both the start and the end of a parse are passed
    // on as a possible change of it.
    if (TarnProject *project = tarnProjectOf(target)) {
        connect(project, &TarnProject::projectParsingStarted, this,
                &BuildConfiguration::enabledChanged);
        connect(project, &TarnProject::projectParsingDone, this,
                &BuildConfiguration::enabledChanged);
    }
    // Has to be in place before setup() inserts its build step, as that step is connected through
    // this slot.
    if (BuildStepList *list = buildSteps(this))
        connect(list, &BuildStepList::stepInserted, this, &TarnBuildConfiguration::buildStepInserted);
}

TarnBuildConfiguration::TarnBuildConfiguration(Target *target, TarnBuildConfiguration *source)
    : BuildConfiguration(target, source)
{
    cloneSteps(source);
}

void TarnBuildConfiguration::buildStepInserted(int position)
{
    // The position must already refer to the new step in the list. Steps of other types give null
    // here and stay unconnected.
    auto step = qobject_cast<TarnBuildStep *>(buildSteps(this)->at(position));
    if (!step)
        return;
    connect(step, &TarnBuildStep::tarnConfigurationChanged,
            this, &TarnBuildConfiguration::tarnConfigurationChanged);
    // The new step brings a map of its own, which may now be the one tarnConfiguration() returns,
    // so listeners hear of it at once and not just at the step's next change.
    emit tarnConfigurationChanged();
}

bool TarnBuildConfiguration::fromMap(const QVariantMap &map)
{
    // The base class goes first, since the loop below walks the steps it restores. If it fails, no
    // step is connected and restore() deletes the object.
    if (!BuildConfiguration::fromMap(map))
        return false;
    // Restoring replaced the step lists: connect the restored steps.
    for (BuildStep *step : buildSteps(this)->steps()) {
        if (auto tarnStep = qobject_cast<TarnBuildStep *>(step)) {
            connect(tarnStep, &TarnBuildStep::tarnConfigurationChanged,
                    this, &TarnBuildConfiguration::tarnConfigurationChanged);
        }
    }
    return true;
}

NamedWidget *TarnBuildConfiguration::createConfigWidget()
{
    return new TarnBuildConfigurationWidget(this);
}

bool TarnBuildConfiguration::isEnabled() const
{
    const TarnProject *project = tarnProjectOf(target());
    // A root module alone is not enough: while a parse is running the answer is false, even if the
    // project has one.
    return project && !project->isParsing() && project->hasRootModule();
}

// Kept in step with isEnabled(): the text is empty exactly when that returns true. A target
// without a Tarn project gets the same message as a failed parse.
QString TarnBuildConfiguration::disabledReason() const
{
    const TarnProject *project = tarnProjectOf(target());
    if (project && project->isParsing())
        return tr("Parsing the Tarn project.");
    if (project && project->hasRootModule())
        return QString();
    return tr("Parsing of Tarn project has failed.");
}

// Derived from the variant of the Tarn step, not stored, so it follows edits of the step. A
// missing step or a variant other than the two known ones gives Unknown.
BuildConfiguration::BuildType TarnBuildConfiguration::buildType() const
{
    const TarnBuildStep *step = tarnStep();
    if (!step)
        return Unknown;
    const QString variant = step->buildVariant();
    if (variant == QLatin1String(Constants::VARIANT_DEBUG))
        return Debug;
    if (variant == QLatin1String(Constants::VARIANT_RELEASE))
        return Release;
    return Unknown;
}

// The first Tarn step in list order wins; further ones are ignored here. Null when the list has
// none, which callers must check.
TarnBuildStep *TarnBuildConfiguration::tarnStep() const
{
    for (BuildStep *step : buildSteps(this)->steps()) {
        if (auto tarnStep = qobject_cast<TarnBuildStep *>(step))
            return tarnStep;
    }
    return nullptr;
}

QVariantMap TarnBuildConfiguration::tarnConfiguration() const
{
    const TarnBuildStep *step = tarnStep();
    return step ? step->tarnConfiguration() : QVariantMap();
}

TarnBuildConfiguration *TarnBuildConfiguration::setup(Target *target,
                                                      const QString &defaultDisplayName,
                                                      const QString &displayName,
                                                      const QVariantMap &config,
                                                      const Utils::FileName &directory)
{
    // The plain constructor adds no steps, so both lists get theirs below. The result is returned
    // without being added to the target here.
    auto bc = new TarnBuildConfiguration(target);
    bc->setDefaultDisplayName(defaultDisplayName);
    bc->setDisplayName(displayName);
    bc->setBuildDirectory(directory);

    BuildStepList *buildList = buildSteps(bc);
    auto buildStep = new TarnBuildStep(buildList);
    // Set before the insertion, so that the change signal sent by buildStepInserted finds the
    // complete map and the build directory already in place.
    buildStep->setTarnConfiguration(config);
    buildList->insertStep(0, buildStep);

    BuildStepList *cleanList = bc->stepList(ProjectExplorer::Constants::BUILDSTEPS_CLEAN);
    cleanList->insertStep(0, new TarnCleanStep(cleanList));
    return bc;
}

// TarnBuildConfigurationFactory

TarnBuildConfigurationFactory::TarnBuildConfigurationFactory(QObject *parent)
    : IBuildConfigurationFactory(parent)
{}

BuildInfo *TarnBuildConfigurationFactory::createBuildInfo(const Kit *k, BuildConfiguration::BuildType type) const
{
    // The info takes a non-const factory, though this method is const; create() later compares
    // that pointer with itself to reject infos of other factories.
    auto info = new BuildInfo(const_cast<TarnBuildConfigurationFactory *>(this));
    info->typeName = tr("Build");
    info->kitId = k->id();
    info->buildType = type;
    return info;
}

int TarnBuildConfigurationFactory::priority(const Kit *k, const QString &projectPath) const
{
    if (!k)
        return -1;
    // Judged by the MIME type of the project file: 0 accepts it, -1 turns it down, as does a null
    // kit above.
    return Utils::MimeDatabase().mimeTypeForFile(projectPath).matchesName(
               QLatin1String(Constants::MIME_TYPE))
               ? 0
               : -1;
}

int TarnBuildConfigurationFactory::priority(const Target *parent) const
{
    return tarnProjectOf(parent) ? 0 : -1;
}

QList<BuildInfo *> TarnBuildConfigurationFactory::availableBuilds(const Target *parent) const
{
    // One info is enough for an existing target. It carries no display name, which must be filled
    // in before create() accepts it; a directory left empty is worked out there.
    return {createBuildInfo(parent->kit(), BuildConfiguration::Debug)};
}

QList<BuildInfo *> TarnBuildConfigurationFactory::availableSetups(const Kit *k,
                                                                  const QString &projectPath) const
{
    QList<BuildInfo *> result;
    BuildInfo *info = createBuildInfo(k, BuildConfiguration::Debug);
    info->displayName = tr("Debug");
    // The directory suffix is translated separately from the display name, with its own context,
    // so a translation can keep it fit for a path.
    info->buildDirectory = defaultBuildDirectory(
        projectPath, k, tr("Debug", "Shadow build directory suffix"), info->buildType);
    result << info;

    info = createBuildInfo(k, BuildConfiguration::Release);
    info->displayName = tr("Release");
    info->buildDirectory = defaultBuildDirectory(
        projectPath, k, tr("Release", "Shadow build directory suffix"), info->buildType);
    result << info;
    return result;
}

BuildConfiguration *TarnBuildConfigurationFactory::create(Target *parent,
                                                          const BuildInfo *info) const
{
    // An info is refused with null if it belongs to another factory or kit, or has no name; the
    // name is needed for the configuration and for its default directory.
    ORB_ASSERT(info->factory() == this, return nullptr);
    ORB_ASSERT(info->kitId == parent->kit()->id(), return nullptr);
    ORB_ASSERT(!info->displayName.isEmpty(), return nullptr);

    // Debug maps to the debug variant and everything else to release, so an info of type Unknown
    // gives a configuration whose buildType() is Release.
    const QVariantMap config{
        {QLatin1String(Constants::BUILD_VARIANT_KEY),
         QLatin1String(info->buildType == BuildConfiguration::Debug ? Constants::VARIANT_DEBUG
                                                                    : Constants::VARIANT_RELEASE)}};
    Utils::FileName directory = info->buildDirectory;
    if (directory.isEmpty()) {
        directory = defaultBuildDirectory(parent->project()->projectFilePath().toString(),
                                          parent->kit(), info->displayName, info->buildType);
    }
    return TarnBuildConfiguration::setup(parent, info->displayName, info->displayName, config,
                                         directory);
}

bool TarnBuildConfigurationFactory::canRestore(const Target *parent, const QVariantMap &map) const
{
    // The id stored in the map must be that of this configuration class; otherwise the map is left
    // to other factories.
    return tarnProjectOf(parent) && idFromMap(map) == Constants::BUILD_CONFIGURATION_ID;
}

BuildConfiguration *TarnBuildConfigurationFactory::restore(Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto bc = new TarnBuildConfiguration(parent);
    if (bc->fromMap(map))
        return bc;
    // A half-restored configuration is not handed out; the caller gets null instead.
    delete bc;
    return nullptr;
}

bool TarnBuildConfigurationFactory::canClone(const Target *parent, BuildConfiguration *source) const
{
    return tarnProjectOf(parent) && qobject_cast<TarnBuildConfiguration *>(source);
}

BuildConfiguration *TarnBuildConfigurationFactory::clone(Target *parent, BuildConfiguration *source)
{
    if (!canClone(parent, source))
        return nullptr;
    // The static cast is valid because canClone() has just checked the dynamic type, which also
    // rules out a null source.
    return new TarnBuildConfiguration(parent, static_cast<TarnBuildConfiguration *>(source));
}

Utils::FileName TarnBuildConfigurationFactory::defaultBuildDirectory(
    const QString &projectFilePath, const Kit *k, const QString &configurationName,
    ProjectExplorer::BuildConfiguration::BuildType buildType)
{
    // The project is named after its directory, not its file: a project file in /work/app gives
    // the name "app". For a file directly in "/" that name is empty, hence the fallback.
    const QString projectDir = QFileInfo(projectFilePath).absolutePath();
    QString projectName = QFileInfo(projectDir).fileName();
    if (projectName.isEmpty())
        projectName = QLatin1String("VortaneBuild");
    const std::unique_ptr<Utils::MacroExpander> expander
        = buildDirectoryExpander(projectName, k, configurationName, buildType);
    const QString path = expander->expand(Core::DocumentManager::buildDirectory());
    // An empty expansion stays empty; joined to the project directory it would make the source
    // directory itself the build directory.
    if (path.isEmpty())
        return Utils::FileName();
    // With the project in /work/app, a template that expands to "../build-app" becomes
    // /work/app/../build-app and, cleaned, /work/build-app. Absolute results are just cleaned.
    if (QDir::isRelativePath(path))
        return Utils::FileName::fromString(QDir::cleanPath(projectDir + QLatin1Char('/') + path));
    return Utils::FileName::fromString(QDir::cleanPath(path));
}

} // namespace TarnProjectManager::Internal
