/*
 * Keeps what makes up one way of building a project, namely a build directory, the user's
 * environment changes and the step lists, and saves and restores them as a map. The environment is
 * layered from system, kit, subclass and user changes and then cached; setters and kit changes
 * refresh it through updateCacheAndEmitEnvironmentChanged(). The resulting signal leads on to a
 * check of the build directory, because that path is expanded with the cached environment. The
 * rest picks a factory for such configurations by priority and builds a macro expander that needs
 * no configuration object.
 */
#include "buildconfiguration.h"

#include "buildenvironmentwidget.h"
#include "buildsteplist.h"
#include "kit.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace ProjectExplorer {

// The keys are part of the saved settings: after a change of key, fromMap() no longer finds the
// stored value and falls back to an empty or false default.
const char BUILD_DIRECTORY_KEY[] = "ProjectExplorer.BuildConfiguration.BuildDirectory";
const char CLEAR_SYSTEM_ENVIRONMENT_KEY[] = "ProjectExplorer.BuildConfiguration.ClearSystemEnvironment";
const char USER_ENVIRONMENT_CHANGES_KEY[] = "ProjectExplorer.BuildConfiguration.UserEnvironmentChanges";
const char BUILD_STEP_LIST_COUNT_KEY[] = "ProjectExplorer.BuildConfiguration.BuildStepListCount";
const char BUILD_STEP_LIST_PREFIX[] = "ProjectExplorer.BuildConfiguration.BuildStepList.";

BuildConfiguration::BuildConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    ORB_HARD_ASSERT(target);
    auto buildSteps = new BuildStepList(this, Core::Id(Constants::BUILDSTEPS_BUILD));
    buildSteps->setDefaultDisplayName(tr("Build"));
    m_stepLists.append(buildSteps);
    auto cleanSteps = new BuildStepList(this, Core::Id(Constants::BUILDSTEPS_CLEAN));
    cleanSteps->setDefaultDisplayName(tr("Clean"));
    m_stepLists.append(cleanSteps);

    // Runs before the connection below, so this first fill of the cache does not announce a build
    // directory. A virtual call in a constructor stays in this class, so a subclass's
    // addToEnvironment() first counts at the next update after construction.
    updateCacheAndEmitEnvironmentChanged();
    connect(target, &Target::kitChanged, this, &BuildConfiguration::handleKitUpdate);
    connect(this, &BuildConfiguration::environmentChanged,
            this, &BuildConfiguration::emitBuildDirectoryChanged);
    setupMacroExpander();
}

// A copy follows its environment with its build directory like a new one, so
// that listeners never keep the build directory of a stale environment.
BuildConfiguration::BuildConfiguration(Target *target, BuildConfiguration *source)
    : ProjectConfiguration(target, source),
      m_clearSystemEnvironment(source->m_clearSystemEnvironment),
      m_userEnvironmentChanges(source->m_userEnvironmentChanges),
      m_buildDirectory(source->m_buildDirectory)
{
    ORB_HARD_ASSERT(target);
    // The cache is not taken over from the source but computed anew, since this target may have
    // another kit. The last emitted directory also starts empty here.
    updateCacheAndEmitEnvironmentChanged();
    connect(target, &Target::kitChanged, this, &BuildConfiguration::handleKitUpdate);
    connect(this, &BuildConfiguration::environmentChanged,
            this, &BuildConfiguration::emitBuildDirectoryChanged);
    setupMacroExpander();
}

void BuildConfiguration::setupMacroExpander()
{
    // The variables are functions that run at expansion time, so a later rename or a new build
    // directory shows up without registering again. The sub provider brings in the target's
    // variables.
    Utils::MacroExpander *expander = macroExpander();
    expander->setDisplayName(tr("Build Settings"));
    expander->setAccumulating(true);
    expander->registerSubProvider([this] { return target()->macroExpander(); });
    expander->registerVariable("buildDir", tr("Build directory"), [this] {
        return buildDirectory().toUserOutput();
    });
    expander->registerVariable("CurrentBuild:Name",
                               QCoreApplication::translate("ProjectExplorer",
                                                           "Name of current build"),
                               [this] { return displayName(); }, false);
}

QList<NamedWidget *> BuildConfiguration::createSubConfigWidgets()
{
    return {new BuildEnvironmentWidget(this)};
}

Target *BuildConfiguration::target() const
{
    // The cast relies on the parent being the target handed to the constructor, so a configuration
    // must not be reparented.
    return static_cast<Target *>(parent());
}

Utils::FileName BuildConfiguration::rawBuildDirectory() const
{
    return m_buildDirectory;
}

Utils::FileName BuildConfiguration::buildDirectory() const
{
    // Variables are expanded before the path is resolved, since a variable may itself hold an
    // absolute path. With the project in /src/app, "../out" gives /src/out, while "/tmp/out" stays
    // as it is. An empty setting gives the project directory.
    const QString path = QDir::cleanPath(environment().expandVariables(m_buildDirectory.toString()));
    const QDir projectDirectory(target()->project()->projectDirectory().toString());
    return Utils::FileName::fromString(QDir::cleanPath(projectDirectory.absoluteFilePath(path)));
}

void BuildConfiguration::setBuildDirectory(const Utils::FileName &dir)
{
    // The raw path is stored even when the resolved one stays the same, and then no signal
    // follows. For a project in /src/app, going from "../out" to "/src/out" is such a case once
    // /src/out has been announced.
    m_buildDirectory = dir;
    emitBuildDirectoryChanged();
}

// Compares resolved paths, so that an environment change which leaves the directory alone stays
// silent. The remembered path starts empty, which makes the first call after construction emit.
void BuildConfiguration::emitBuildDirectoryChanged()
{
    const Utils::FileName dir = buildDirectory();
    if (dir == m_lastEmittedBuildDirectory)
        return;
    m_lastEmittedBuildDirectory = dir;
    emit buildDirectoryChanged();
}

void BuildConfiguration::addToEnvironment(Utils::Environment &env) const
{
    Q_UNUSED(env)
}

bool BuildConfiguration::useSystemEnvironment() const
{
    return !m_clearSystemEnvironment;
}

void BuildConfiguration::setUseSystemEnvironment(bool b)
{
    if (useSystemEnvironment() == b)
        return;
    m_clearSystemEnvironment = !b;
    updateCacheAndEmitEnvironmentChanged();
}

QString BuildConfiguration::baseEnvironmentText() const
{
    return m_clearSystemEnvironment ? tr("Clean Environment") : tr("System Environment");
}

Utils::Environment BuildConfiguration::baseEnvironment() const
{
    // Each layer can override the ones before it: system, kit, subclass. The user's changes are
    // not in here; updateCacheAndEmitEnvironmentChanged() puts them on top. The result is computed
    // afresh at each call, unlike that of environment().
    Utils::Environment env;
    if (!m_clearSystemEnvironment)
        env = Utils::Environment::systemEnvironment();
    // A target keeps building for a moment after its kit went away.
    if (const Kit *k = target()->kit())
        k->addToEnvironment(env);
    addToEnvironment(env);
    return env;
}

QList<Utils::EnvironmentItem> BuildConfiguration::userEnvironmentChanges() const
{
    return m_userEnvironmentChanges;
}

void BuildConfiguration::setUserEnvironmentChanges(const QList<Utils::EnvironmentItem> &diff)
{
    if (m_userEnvironmentChanges == diff)
        return;
    m_userEnvironmentChanges = diff;
    updateCacheAndEmitEnvironmentChanged();
}

Utils::Environment BuildConfiguration::environment() const
{
    return m_cachedEnvironment;
}

void BuildConfiguration::updateCacheAndEmitEnvironmentChanged()
{
    Utils::Environment env = baseEnvironment();
    env.modify(m_userEnvironmentChanges);
    if (env == m_cachedEnvironment)
        return;
    // The cache is set before the signal because listeners, emitBuildDirectoryChanged() among
    // them, read it through environment().
    m_cachedEnvironment = env;
    emit environmentChanged();
}

void BuildConfiguration::handleKitUpdate()
{
    updateCacheAndEmitEnvironmentChanged();
}

QList<Core::Id> BuildConfiguration::knownStepLists() const
{
    QList<Core::Id> result;
    for (const BuildStepList *list : m_stepLists)
        result.append(list->id());
    return result;
}

BuildStepList *BuildConfiguration::stepList(Core::Id id) const
{
    for (BuildStepList *list : m_stepLists) {
        if (list->id() == id)
            return list;
    }
    return nullptr;
}

void BuildConfiguration::cloneSteps(BuildConfiguration *source)
{
    // Without this check the lists to copy from would be deleted just below.
    if (source == this)
        return;
    // Pointers obtained earlier from stepList() are invalid from here on.
    qDeleteAll(m_stepLists);
    m_stepLists.clear();
    for (BuildStepList *sourceList : qAsConst(source->m_stepLists)) {
        auto list = new BuildStepList(this, sourceList);
        list->cloneSteps(sourceList);
        m_stepLists.append(list);
    }
}

bool BuildConfiguration::fromMap(const QVariantMap &map)
{
    // These three are read before the cache update: it needs the first two, and the signal it may
    // send resolves the build directory from the third.
    m_clearSystemEnvironment = map.value(QLatin1String(CLEAR_SYSTEM_ENVIRONMENT_KEY)).toBool();
    m_userEnvironmentChanges = Utils::EnvironmentItem::fromStringList(
        map.value(QLatin1String(USER_ENVIRONMENT_CHANGES_KEY)).toStringList());
    m_buildDirectory = Utils::FileName::fromString(
        map.value(QLatin1String(BUILD_DIRECTORY_KEY)).toString());

    updateCacheAndEmitEnvironmentChanged();

    // Removes the lists made by the constructor; otherwise stepList(), which returns the first
    // match, would keep finding those instead of the restored ones.
    qDeleteAll(m_stepLists);
    m_stepLists.clear();

    const QList<int> indexes = Internal::storedEntryIndexes(
        map, QLatin1String(BUILD_STEP_LIST_COUNT_KEY), QLatin1String(BUILD_STEP_LIST_PREFIX));
    for (int i : indexes) {
        const QVariantMap data = map.value(QLatin1String(BUILD_STEP_LIST_PREFIX)
                                           + QString::number(i)).toMap();
        // An empty entry is skipped and the rest still load, whereas a list that cannot be
        // restored makes the whole call fail.
        if (data.isEmpty()) {
            qWarning() << "No data for build step list" << i << "found!";
            continue;
        }
        auto list = new BuildStepList(this, data);
        if (list->isNull()) {
            qWarning() << "Failed to restore build step list" << i;
            delete list;
            return false;
        }
        if (list->id() == Constants::BUILDSTEPS_BUILD)
            list->setDefaultDisplayName(tr("Build"));
        else if (list->id() == Constants::BUILDSTEPS_CLEAN)
            list->setDefaultDisplayName(tr("Clean"));
        m_stepLists.append(list);
    }

    // A missing list is not made up: stepList() answers null for it.
    ORB_CHECK(knownStepLists().contains(Core::Id(Constants::BUILDSTEPS_BUILD)));
    ORB_CHECK(knownStepLists().contains(Core::Id(Constants::BUILDSTEPS_CLEAN)));

    return ProjectConfiguration::fromMap(map);
}

QVariantMap BuildConfiguration::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    map.insert(QLatin1String(CLEAR_SYSTEM_ENVIRONMENT_KEY), m_clearSystemEnvironment);
    map.insert(QLatin1String(USER_ENVIRONMENT_CHANGES_KEY),
               Utils::EnvironmentItem::toStringList(m_userEnvironmentChanges));
    map.insert(QLatin1String(BUILD_DIRECTORY_KEY), m_buildDirectory.toString());
    // Count and entries belong together: two lists give the count 2 and entries whose keys end in
    // 0 and 1.
    map.insert(QLatin1String(BUILD_STEP_LIST_COUNT_KEY), m_stepLists.count());
    for (int i = 0; i < m_stepLists.count(); ++i) {
        map.insert(QLatin1String(BUILD_STEP_LIST_PREFIX) + QString::number(i),
                   m_stepLists.at(i)->toMap());
    }
    return map;
}

bool BuildConfiguration::isEnabled() const
{
    return true;
}

QString BuildConfiguration::disabledReason() const
{
    return QString();
}

QString BuildConfiguration::buildTypeName(BuildType type)
{
    // The names are fixed, not translated: they are the value of CurrentBuild:Type and so can
    // become part of a build directory.
    switch (type) {
    case Debug:
        return QLatin1String("debug");
    case Profile:
        return QLatin1String("profile");
    case Release:
        return QLatin1String("release");
    default:
        return QLatin1String("unknown");
    }
}

IBuildConfigurationFactory::IBuildConfigurationFactory(QObject *parent)
    : QObject(parent)
{
}

IBuildConfigurationFactory::~IBuildConfigurationFactory() = default;

// The factory with the highest priority of 0 or more; the first in pool order on a tie.
template <typename Accepts, typename Priority>
static IBuildConfigurationFactory *findBest(Accepts accepts, Priority priority)
{
    IBuildConfigurationFactory *best = nullptr;
    // Starting at -1 makes a priority of -1 lose, and the strict comparison below keeps the
    // earlier factory: priorities -1, 3, 3 choose the second one. Without a match the result is
    // null.
    int bestPriority = -1;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<IBuildConfigurationFactory>();
    for (IBuildConfigurationFactory *factory : factories) {
        if (!accepts(factory))
            continue;
        const int p = priority(factory);
        if (p > bestPriority) {
            best = factory;
            bestPriority = p;
        }
    }
    return best;
}

IBuildConfigurationFactory *IBuildConfigurationFactory::find(const Kit *k, const QString &projectPath)
{
    return findBest([](IBuildConfigurationFactory *) { return true; },
                    [&](IBuildConfigurationFactory *f) { return f->priority(k, projectPath); });
}

IBuildConfigurationFactory *IBuildConfigurationFactory::find(Target *parent, const QVariantMap &map)
{
    // The saved map only filters the factories; their ranking depends on the target alone.
    return findBest([&](IBuildConfigurationFactory *f) { return f->canRestore(parent, map); },
                    [&](IBuildConfigurationFactory *f) { return f->priority(parent); });
}

IBuildConfigurationFactory *IBuildConfigurationFactory::find(Target *parent)
{
    return findBest([](IBuildConfigurationFactory *) { return true; },
                    [&](IBuildConfigurationFactory *f) { return f->priority(parent); });
}

IBuildConfigurationFactory *IBuildConfigurationFactory::find(Target *parent, BuildConfiguration *bc)
{
    return findBest([&](IBuildConfigurationFactory *f) { return f->canClone(parent, bc); },
                    [&](IBuildConfigurationFactory *f) { return f->priority(parent); });
}

std::unique_ptr<Utils::MacroExpander> buildDirectoryExpander(
        const QString &projectName, const Kit *kit, const QString &buildConfigurationName,
        BuildConfiguration::BuildType buildType)
{
    // The strings are captured by value, so the expander may outlive the arguments. The kit is
    // held as a bare pointer and must exist as long as variables are looked up through it.
    auto expander = std::make_unique<Utils::MacroExpander>();
    expander->registerVariable("CurrentProject:Name",
                               QCoreApplication::translate("ProjectExplorer", "Name of current project"),
                               [projectName] { return projectName; });
    expander->registerVariable("CurrentBuild:Name",
                               QCoreApplication::translate("ProjectExplorer", "Name of current build"),
                               [buildConfigurationName] { return buildConfigurationName; });
    expander->registerVariable("CurrentBuild:Type",
                               QCoreApplication::translate("ProjectExplorer", "Type of current build"),
                               [buildType] { return BuildConfiguration::buildTypeName(buildType); });
    expander->registerSubProvider([kit]() -> Utils::MacroExpander * {
        // A null kit is allowed; the provider then has no expander to offer.
        return kit ? kit->macroExpander() : nullptr;
    });
    return expander;
}

} // namespace ProjectExplorer
