#include "project.h"

#include "buildconfiguration.h"
#include "buildinfo.h"
#include "buildmanager.h"
#include "editorconfiguration.h"
#include "kit.h"
#include "kitmanager.h"
#include "sessionmanager.h"
#include "target.h"
#include "userfileaccessor.h"

#include <core/icore.h>
#include <core/idocument.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace ProjectExplorer {

namespace {
const char ACTIVE_TARGET_KEY[] = "ProjectExplorer.Project.ActiveTarget";
const char TARGET_KEY_PREFIX[] = "ProjectExplorer.Project.Target.";
const char TARGET_COUNT_KEY[] = "ProjectExplorer.Project.TargetCount";
const char EDITOR_SETTINGS_KEY[] = "ProjectExplorer.Project.EditorSettings";
const char PLUGIN_SETTINGS_KEY[] = "ProjectExplorer.Project.PluginSettings";
} // namespace

namespace Internal {

class ProjectPrivate
{
public:
    Core::Id id;
    QList<Target *> targets;
    Target *activeTarget = nullptr;
    EditorConfiguration editorConfiguration;
    Core::Context projectContext;
    Core::Context projectLanguages;
    QVariantMap pluginSettings;
    std::unique_ptr<UserFileAccessor> accessor;
    Project::KitPredicate requiredKitPredicate;
    Project::KitPredicate preferredKitPredicate;
    Utils::MacroExpander macroExpander;
};

} // namespace Internal

Project::Project()
    : d(new Internal::ProjectPrivate)
{
    d->macroExpander.setDisplayName(tr("Project"));
    d->macroExpander.registerVariable("Project:Name", tr("Project Name"),
                                      [this] { return displayName(); });
}

Project::~Project()
{
    qDeleteAll(d->targets);
}

bool Project::supportsKit(Kit *kit, QString *errorMessage) const
{
    Q_UNUSED(kit)
    Q_UNUSED(errorMessage)
    return true;
}

bool Project::requiresConfiguration() const
{
    return false;
}

bool Project::isUnconfigured() const
{
    return false;
}

BuildImporter *Project::createBuildImporter() const
{
    return nullptr;
}

bool Project::requiresSpecialDeployment() const
{
    return false;
}

Core::Id Project::id() const
{
    ORB_CHECK(d->id.isValid());
    return d->id;
}

void Project::setId(Core::Id id)
{
    d->id = id;
}

void Project::addTargetForDefaultKit()
{
    Kit *defaultKit = KitManager::defaultKit();
    if (!activeTarget() && defaultKit) {
        if (Target *target = createTarget(defaultKit))
            addTarget(target);
    }
}

void Project::whenTreeDeleted(const std::function<void()> &forget)
{
    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::projectRemoved, this, [this, forget](Project *project) {
            if (project == this)
                forget();
        });
    }
}

Utils::FileName Project::projectFilePath() const
{
    const Core::IDocument *doc = document();
    return doc ? doc->filePath() : Utils::FileName();
}

Utils::FileName Project::projectDirectory() const
{
    return projectDirectory(projectFilePath());
}

Utils::FileName Project::projectDirectory(const Utils::FileName &top)
{
    if (top.isEmpty())
        return Utils::FileName();
    return Utils::FileName::fromString(top.toFileInfo().absoluteDir().path());
}

Utils::MacroExpander *Project::macroExpander() const
{
    return &d->macroExpander;
}

QString Project::makeUnique(const QString &preferredName, const QStringList &usedNames)
{
    if (!usedNames.contains(preferredName))
        return preferredName;
    // A set: with many configurations of one name each try would read the whole list.
    const QSet<QString> used(usedNames.cbegin(), usedNames.cend());
    int i = 2;
    QString tryName = preferredName + QString::number(i);
    while (used.contains(tryName))
        tryName = preferredName + QString::number(++i);
    return tryName;
}

QList<Target *> Project::targets() const
{
    return d->targets;
}

Target *Project::activeTarget() const
{
    return d->activeTarget;
}

Target *Project::target(Core::Id id) const
{
    for (Target *t : d->targets) {
        if (t->id() == id)
            return t;
    }
    return nullptr;
}

Target *Project::target(Kit *kit) const
{
    for (Target *t : d->targets) {
        if (t->kit() == kit)
            return t;
    }
    return nullptr;
}

void Project::addTarget(Target *t)
{
    ORB_ASSERT(t && !d->targets.contains(t), return);
    ORB_ASSERT(!target(t->kit()), return);

    t->setDefaultDisplayName(t->displayName());
    d->targets.append(t);
    connect(t, &Target::environmentChanged, this, &Project::changeEnvironment);
    connect(t, &Target::buildConfigurationEnabledChanged,
            this, &Project::changeBuildConfigurationEnabled);
    connect(t, &Target::buildDirectoryChanged, this, &Project::onBuildDirectoryChanged);
    emit addedTarget(t);

    if (!d->activeTarget)
        setActiveTarget(t);
}

bool Project::removeTarget(Target *t)
{
    if (!t || !d->targets.contains(t))
        return false;
    if (BuildManager::isBuilding(t))
        return false;

    if (t == d->activeTarget) {
        Target *next = nullptr;
        if (d->targets.size() > 1)
            next = d->targets.at(d->targets.first() == t ? 1 : 0);
        SessionManager::setActiveTarget(this, next, SetActive::Cascade);
    }

    emit aboutToRemoveTarget(t);
    d->targets.removeOne(t);
    emit removedTarget(t);
    delete t;
    return true;
}

void Project::setActiveTarget(Target *t)
{
    const bool accepted = t ? d->targets.contains(t) && t != d->activeTarget
                            : !d->targets.isEmpty();
    if (!accepted)
        return;
    d->activeTarget = t;
    emit activeTargetChanged(t);
    emit environmentChanged();
    emit buildConfigurationEnabledChanged();
}

Target *Project::createTarget(Kit *kit)
{
    if (!kit || target(kit))
        return nullptr;
    auto t = new Target(this, kit);
    if (!setupTarget(t)) {
        delete t;
        return nullptr;
    }
    return t;
}

bool Project::setupTarget(Target *t)
{
    t->updateDefaultBuildConfigurations();
    t->updateDefaultDeployConfigurations();
    t->updateDefaultRunConfigurations();
    return true;
}

Target *Project::restoreTarget(const QVariantMap &data)
{
    const Core::Id id = idFromMap(data);
    if (target(id)) {
        qWarning("Warning: Duplicated target id found, not restoring second target with id '%s'. "
                 "Continuing.", id.name().constData());
        return nullptr;
    }

    Kit *k = KitManager::find(id);
    if (!k) {
        qWarning("Warning: No kit '%s' found. Continuing.", id.name().constData());
        return nullptr;
    }

    auto t = new Target(this, k);
    if (!t->fromMap(data)) {
        delete t;
        return nullptr;
    }
    return t;
}

bool Project::hasActiveBuildSettings() const
{
    return d->activeTarget && IBuildConfigurationFactory::find(d->activeTarget);
}

void Project::setup(const QList<const BuildInfo *> &infoList)
{
    QList<Target *> newTargets;
    for (const BuildInfo *info : infoList) {
        Kit *k = KitManager::find(info->kitId);
        if (!k)
            continue;
        Target *t = target(k);
        if (!t) {
            for (Target *candidate : qAsConst(newTargets)) {
                if (candidate->kit() == k) {
                    t = candidate;
                    break;
                }
            }
        }
        if (!t) {
            t = new Target(this, k);
            newTargets.append(t);
        }
        if (!info->factory())
            continue;
        if (BuildConfiguration *bc = info->factory()->create(t, info))
            t->addBuildConfiguration(bc);
    }
    for (Target *t : qAsConst(newTargets)) {
        t->updateDefaultDeployConfigurations();
        t->updateDefaultRunConfigurations();
        addTarget(t);
    }
}

Project::KitPredicate Project::requiredKitPredicate() const
{
    return d->requiredKitPredicate;
}

Project::KitPredicate Project::preferredKitPredicate() const
{
    return d->preferredKitPredicate;
}

void Project::setRequiredKitPredicate(const KitPredicate &predicate)
{
    d->requiredKitPredicate = predicate;
}

void Project::setPreferredKitPredicate(const KitPredicate &predicate)
{
    d->preferredKitPredicate = predicate;
}

void Project::saveSettings()
{
    emit aboutToSaveSettings();
    if (!d->accessor)
        d->accessor.reset(new Internal::UserFileAccessor(this));
    // Without targets there is nothing worth keeping, and an existing file stays as it is.
    if (!d->targets.isEmpty())
        d->accessor->saveSettings(toMap(), Core::ICore::mainWindow());
}

Project::RestoreResult Project::restoreSettings(QString *errorMessage)
{
    if (!d->accessor)
        d->accessor.reset(new Internal::UserFileAccessor(this));
    const QVariantMap map = d->accessor->restoreSettings(Core::ICore::mainWindow());
    const RestoreResult result = fromMap(map, errorMessage);
    if (result == Ok)
        emit settingsLoaded();
    return result;
}

QVariantMap Project::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(ACTIVE_TARGET_KEY), d->targets.indexOf(d->activeTarget));
    map.insert(QLatin1String(TARGET_COUNT_KEY), d->targets.size());
    for (int i = 0; i < d->targets.size(); ++i)
        map.insert(QLatin1String(TARGET_KEY_PREFIX) + QString::number(i),
                   d->targets.at(i)->toMap());
    map.insert(QLatin1String(EDITOR_SETTINGS_KEY), d->editorConfiguration.toMap());
    map.insert(QLatin1String(PLUGIN_SETTINGS_KEY), d->pluginSettings);
    return map;
}

// The indexes below count that have an entry, ascending. Only the entries are
// looked at: a stored count far past them (a user file is outside input) costs
// nothing.
static QVector<int> storedTargetIndexes(const QVariantMap &map, int count)
{
    const QString prefix = QLatin1String(TARGET_KEY_PREFIX);
    QVector<int> indexes;
    for (auto it = map.lowerBound(prefix); it != map.cend() && it.key().startsWith(prefix); ++it) {
        bool isNumber = false;
        const int index = it.key().midRef(prefix.size()).toInt(&isNumber);
        // Only the spelling the save writes, as a lookup by index would find.
        if (isNumber && index >= 0 && index < count
                && it.key().size() == prefix.size() + QString::number(index).size()) {
            indexes.append(index);
        }
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

Project::RestoreResult Project::fromMap(const QVariantMap &map, QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    if (map.contains(QLatin1String(EDITOR_SETTINGS_KEY)))
        d->editorConfiguration.fromMap(map.value(QLatin1String(EDITOR_SETTINGS_KEY)).toMap());
    if (map.contains(QLatin1String(PLUGIN_SETTINGS_KEY)))
        d->pluginSettings = map.value(QLatin1String(PLUGIN_SETTINGS_KEY)).toMap();

    bool ok;
    int count = map.value(QLatin1String(TARGET_COUNT_KEY), 0).toInt(&ok);
    if (!ok || count < 0)
        count = 0;
    int active = map.value(QLatin1String(ACTIVE_TARGET_KEY), 0).toInt(&ok);
    if (!ok || active < 0 || active >= count)
        active = 0;

    for (const int i : storedTargetIndexes(map, count)) {
        Target *t = restoreTarget(map.value(QLatin1String(TARGET_KEY_PREFIX) + QString::number(i))
                                          .toMap());
        if (!t)
            continue;
        addTarget(t);
        if (i == active)
            setActiveTarget(t);
    }
    return Ok;
}

QVariantMap Project::pluginSettings() const
{
    return d->pluginSettings;
}

void Project::setPluginSettings(const QVariantMap &settings)
{
    d->pluginSettings = settings;
}

EditorConfiguration *Project::editorConfiguration() const
{
    return &d->editorConfiguration;
}

Core::Context Project::projectContext() const
{
    return d->projectContext;
}

Core::Context Project::projectLanguages() const
{
    return d->projectLanguages;
}

void Project::setProjectContext(const Core::Context &context)
{
    if (d->projectContext == context)
        return;
    d->projectContext = context;
    emit projectContextUpdated();
}

void Project::setProjectLanguages(const Core::Context &language)
{
    if (d->projectLanguages == language)
        return;
    d->projectLanguages = language;
    emit projectLanguagesUpdated();
}

void Project::addProjectLanguage(Core::Id id)
{
    Core::Context languages = d->projectLanguages;
    if (languages.contains(id))
        return;
    languages.add(id);
    setProjectLanguages(languages);
}

void Project::removeProjectLanguage(Core::Id id)
{
    Core::Context languages = d->projectLanguages;
    const int index = languages.indexOf(id);
    if (index >= 0)
        languages.removeAt(index);
    setProjectLanguages(languages);
}

void Project::setProjectLanguage(Core::Id id, bool enabled)
{
    if (enabled)
        addProjectLanguage(id);
    else
        removeProjectLanguage(id);
}

void Project::changeEnvironment()
{
    if (sender() == d->activeTarget)
        emit environmentChanged();
}

void Project::changeBuildConfigurationEnabled()
{
    if (sender() == d->activeTarget)
        emit buildConfigurationEnabledChanged();
}

void Project::onBuildDirectoryChanged()
{
    if (sender() == d->activeTarget)
        emit buildDirectoryChanged();
}

} // namespace ProjectExplorer
