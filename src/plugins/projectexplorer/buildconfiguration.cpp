#include "buildconfiguration.h"

#include "project.h"
#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QDir>

namespace ProjectExplorer {

const char BUILD_DIRECTORY_KEY[] = "ProjectExplorer.BuildConfiguration.BuildDirectory";

BuildConfiguration::BuildConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    Q_ASSERT(target);
    connect(this, &BuildConfiguration::environmentChanged,
            this, &BuildConfiguration::emitBuildDirectoryChanged);
    setupMacroExpander();
}

BuildConfiguration::BuildConfiguration(Target *target, BuildConfiguration *source)
    : ProjectConfiguration(target, source), m_buildDirectory(source->m_buildDirectory)
{
    Q_ASSERT(target);
    setupMacroExpander();
}

void BuildConfiguration::setupMacroExpander()
{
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

Target *BuildConfiguration::target() const
{
    return static_cast<Target *>(parent());
}

Utils::FileName BuildConfiguration::rawBuildDirectory() const
{
    return m_buildDirectory;
}

// Environment references stay unexpanded until the build environment exists.
Utils::FileName BuildConfiguration::buildDirectory() const
{
    const QString path = QDir::cleanPath(m_buildDirectory.toString());
    const QDir projectDirectory(target()->project()->projectDirectory().toString());
    return Utils::FileName::fromString(QDir::cleanPath(projectDirectory.absoluteFilePath(path)));
}

void BuildConfiguration::setBuildDirectory(const Utils::FileName &dir)
{
    m_buildDirectory = dir;
    emitBuildDirectoryChanged();
}

void BuildConfiguration::emitBuildDirectoryChanged()
{
    const Utils::FileName dir = buildDirectory();
    if (dir == m_lastEmittedBuildDirectory)
        return;
    m_lastEmittedBuildDirectory = dir;
    emit buildDirectoryChanged();
}

bool BuildConfiguration::fromMap(const QVariantMap &map)
{
    m_buildDirectory = Utils::FileName::fromString(
        map.value(QLatin1String(BUILD_DIRECTORY_KEY)).toString());
    return ProjectConfiguration::fromMap(map);
}

QVariantMap BuildConfiguration::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    map.insert(QLatin1String(BUILD_DIRECTORY_KEY), m_buildDirectory.toString());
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

} // namespace ProjectExplorer
