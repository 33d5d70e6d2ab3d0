/*
 * Binds one kit to a project and holds the build, deploy and run configurations made for it, with
 * one active entry per list. The add functions settle names, connect signals and activate the
 * first entry; slots then pass on an entry's changes only while it is the active one. toMap() and
 * fromMap() write and rebuild the lists under numbered keys, and the updateDefault functions bring
 * them in line with what the factories offer. The device badge and tool tip follow the kit, the
 * device manager and the active deploy and run configurations.
 */
#include "target.h"

#include "buildconfiguration.h"
#include "buildinfo.h"
#include "buildmanager.h"
#include "buildtargetinfo.h"
#include "deployconfiguration.h"
#include "deploymentdata.h"
#include "devicekitinformation.h"
#include "devicesupport/devicemanager.h"
#include "kit.h"
#include "kitmanager.h"
#include "project.h"
#include "runconfiguration.h"
#include "sessionmanager.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace ProjectExplorer {

// toMap() writes these keys and fromMap() reads them. Entries are stored under prefix plus index,
// such as "ProjectExplorer.Target.RunConfiguration.0". If a count key were renamed, existing
// settings would read as a count of 0 and their entries of that kind would be passed over.
const char ACTIVE_BC_KEY[] = "ProjectExplorer.Target.ActiveBuildConfiguration";
const char BC_KEY_PREFIX[] = "ProjectExplorer.Target.BuildConfiguration.";
const char BC_COUNT_KEY[] = "ProjectExplorer.Target.BuildConfigurationCount";
const char ACTIVE_DC_KEY[] = "ProjectExplorer.Target.ActiveDeployConfiguration";
const char DC_KEY_PREFIX[] = "ProjectExplorer.Target.DeployConfiguration.";
const char DC_COUNT_KEY[] = "ProjectExplorer.Target.DeployConfigurationCount";
const char ACTIVE_RC_KEY[] = "ProjectExplorer.Target.ActiveRunConfiguration";
const char RC_KEY_PREFIX[] = "ProjectExplorer.Target.RunConfiguration.";
const char RC_COUNT_KEY[] = "ProjectExplorer.Target.RunConfigurationCount";
const char PLUGIN_SETTINGS_KEY[] = "ProjectExplorer.Target.PluginSettings";

const int OVERLAY_SIZE = 32;

// The lists own their configurations, and each active pointer is null or points into its list. The
// remove functions break this for a moment, between taking an entry out and choosing the next
// active one.
class TargetPrivate
{
public:
    bool m_isEnabled = true;
    QIcon m_icon;
    QIcon m_overlayIcon;
    QString m_toolTip;

    QList<BuildConfiguration *> m_buildConfigurations;
    BuildConfiguration *m_activeBuildConfiguration = nullptr;
    QList<DeployConfiguration *> m_deployConfigurations;
    DeployConfiguration *m_activeDeployConfiguration = nullptr;
    QList<RunConfiguration *> m_runConfigurations;
    RunConfiguration *m_activeRunConfiguration = nullptr;

    DeploymentData m_deploymentData;
    BuildTargetInfoList m_appTargets;
    QVariantMap m_pluginSettings;

    QPixmap m_connectedPixmap{QLatin1String(":/projectexplorer/images/DeviceConnected.png")};
    QPixmap m_readyToUsePixmap{QLatin1String(":/projectexplorer/images/DeviceReadyToUse.png")};
    QPixmap m_disconnectedPixmap{QLatin1String(":/projectexplorer/images/DeviceDisconnected.png")};

    // Null once handleKitRemoval() has run, and the target may live on after that, so code
    // reachable then has to test it.
    Kit *m_kit = nullptr;
};

template <typename T>
static QStringList displayNames(const QList<T *> &configurations)
{
    QStringList names;
    for (const T *configuration : configurations)
        names << configuration->displayName();
    return names;
}

// None is accepted only for an empty list, so it re-announces on every call.
template <typename T>
static bool acceptsActivation(const QList<T *> &configurations, const T *candidate,
                              const T *active)
{
    if (!candidate)
        return configurations.isEmpty();
    // Refusing the entry that is already active keeps the change signals from firing for nothing,
    // and an entry that was never added cannot become active. The const_cast is needed because
    // contains() on a list of T * takes no pointer to const.
    return candidate != active && configurations.contains(const_cast<T *>(candidate));
}

// A stored count or index: 0 when missing, not a number or negative.
static int storedIndex(const QVariantMap &map, const char *key)
{
    bool ok = false;
    const int value = map.value(QLatin1String(key), 0).toInt(&ok);
    return ok && value >= 0 ? value : 0;
}

// The kit is dereferenced at once to give the base class its id, so it must not be null. A manager
// that has no instance is simply not listened to.
Target::Target(Project *project, Kit *k)
    : ProjectConfiguration(project, k->id()), d(std::make_unique<TargetPrivate>())
{
    if (DeviceManager *deviceManager = DeviceManager::instance())
        connect(deviceManager, &DeviceManager::updated, this, &Target::updateDeviceState);

    d->m_kit = k;
    setDisplayName(k->displayName());
    d->m_icon = k->icon();
    emit iconChanged();

    if (KitManager *kitManager = KitManager::instance()) {
        connect(kitManager, &KitManager::kitUpdated, this, &Target::handleKitUpdates);
        connect(kitManager, &KitManager::kitRemoved, this, &Target::handleKitRemoval);
    }

    setupMacroExpander();
}

Target::~Target()
{
    // The configurations go in the destructor's body, while the private data still exists. No
    // removed signals are sent for them.
    qDeleteAll(d->m_buildConfigurations);
    qDeleteAll(d->m_deployConfigurations);
    qDeleteAll(d->m_runConfigurations);
}

void Target::setupMacroExpander()
{
    Utils::MacroExpander *expander = macroExpander();
    expander->setDisplayName(tr("Target Settings"));
    expander->setAccumulating(true);
    // The lambda reads m_kit when it is called instead of capturing the kit's expander now, so it
    // yields null after the kit has been removed.
    expander->registerSubProvider([this]() -> Utils::MacroExpander * {
        return d->m_kit ? d->m_kit->macroExpander() : nullptr;
    });
    expander->registerVariable("sourceDir", tr("Source directory"), [this] {
        return project()->projectDirectory().toUserOutput();
    });
    expander->registerVariable("CurrentProject:Name",
                               QCoreApplication::translate("ProjectExplorer",
                                                           "Name of current project"),
                               [this] { return project()->displayName(); }, false);
}

Project *Target::project() const
{
    return static_cast<Project *>(parent());
}

Kit *Target::kit() const
{
    return d->m_kit;
}

void Target::handleKitUpdates(Kit *k)
{
    // The signal arrives for updates of other kits too.
    if (k != d->m_kit)
        return;

    setDisplayName(k->displayName());
    d->m_icon = k->icon();
    emit iconChanged();
    // The deploy configurations and the device state are brought up to date before kitChanged(),
    // so its listeners find the target settled.
    updateDefaultDeployConfigurations();
    updateDeviceState();
    emit kitChanged();
}

void Target::handleKitRemoval(Kit *k)
{
    if (k != d->m_kit)
        return;

    // The project may delete this target, or keep it without a kit while it builds.
    d->m_kit = nullptr;
    // This call can end in the deletion of this object, so no member may be touched after it.
    project()->removeTarget(this);
}

void Target::changeEnvironment()
{
    // Every added build configuration is connected to this slot, and sender() filters out the
    // inactive ones. When another configuration becomes active, setActiveBuildConfiguration()
    // emits the signal itself.
    if (sender() == d->m_activeBuildConfiguration)
        emit environmentChanged();
}

void Target::changeBuildConfigurationEnabled()
{
    if (sender() == d->m_activeBuildConfiguration)
        emit buildConfigurationEnabledChanged();
}

void Target::onBuildDirectoryChanged()
{
    auto bc = qobject_cast<BuildConfiguration *>(sender());
    if (bc && bc == d->m_activeBuildConfiguration)
        emit buildDirectoryChanged();
}

void Target::changeDeployConfigurationEnabled()
{
    if (sender() == d->m_activeDeployConfiguration)
        emit deployConfigurationEnabledChanged();
}

void Target::changeRunConfigurationEnabled()
{
    if (sender() == d->m_activeRunConfiguration)
        emit runConfigurationEnabledChanged();
}

void Target::addBuildConfiguration(BuildConfiguration *bc)
{
    ORB_ASSERT(bc && !d->m_buildConfigurations.contains(bc), return);
    Q_ASSERT(bc->target() == this);

    const QString shownName = bc->displayName();
    // The name is settled before bc joins the list, as it would otherwise clash with itself. A
    // default name is replaced by another default name, so bc does not pass for one renamed by the
    // user. Deploy and run configurations get setDisplayName() in either case.
    const QString uniqueName = Project::makeUnique(shownName,
                                                   displayNames(d->m_buildConfigurations));
    if (uniqueName != shownName) {
        if (bc->usesDefaultDisplayName())
            bc->setDefaultDisplayName(uniqueName);
        else
            bc->setDisplayName(uniqueName);
    }

    d->m_buildConfigurations.push_back(bc);
    emit addedBuildConfiguration(bc);

    connect(bc, &BuildConfiguration::environmentChanged, this, &Target::changeEnvironment);
    connect(bc, &BuildConfiguration::enabledChanged,
            this, &Target::changeBuildConfigurationEnabled);
    connect(bc, &BuildConfiguration::buildDirectoryChanged,
            this, &Target::onBuildDirectoryChanged);

    // The first entry becomes active by itself. This comes after addedBuildConfiguration(), so
    // listeners know bc before they hear that it is active.
    if (!d->m_activeBuildConfiguration)
        setActiveBuildConfiguration(bc);
}

// Returns false and changes nothing when bc is not in the list or is being built. On success bc is
// deleted, so the caller's pointer is dead afterwards.
bool Target::removeBuildConfiguration(BuildConfiguration *bc)
{
    if (!d->m_buildConfigurations.contains(bc))
        return false;
    if (BuildManager::isBuilding(bc))
        return false;

    d->m_buildConfigurations.removeOne(bc);
    // Slots still get a live object here, although it has left the list, and
    // activeBuildConfiguration() may still return it.
    emit removedBuildConfiguration(bc);

    if (bc == d->m_activeBuildConfiguration) {
        // As bc is already out of the list, value(0) is the first survivor: of two entries with
        // the first one active, removing that one activates the second. For an emptied list
        // value(0) is null, which acceptsActivation() lets through.
        SessionManager::setActiveBuildConfiguration(this, d->m_buildConfigurations.value(0),
                                                    SetActive::Cascade);
    }

    delete bc;
    return true;
}

QList<BuildConfiguration *> Target::buildConfigurations() const
{
    return d->m_buildConfigurations;
}

BuildConfiguration *Target::activeBuildConfiguration() const
{
    return d->m_activeBuildConfiguration;
}

void Target::setActiveBuildConfiguration(BuildConfiguration *bc)
{
    const bool accepted = acceptsActivation(d->m_buildConfigurations, bc, d->m_activeBuildConfiguration);
    if (!accepted)
        return;

    d->m_activeBuildConfiguration = bc;
    emit activeBuildConfigurationChanged(bc);
    // Listeners take environment, enabled state and build directory from the active configuration,
    // so a switch is announced as a change of all three, without comparing old and new values.
    emit environmentChanged();
    emit buildConfigurationEnabledChanged();
    emit buildDirectoryChanged();
}

void Target::addDeployConfiguration(DeployConfiguration *dc)
{
    ORB_ASSERT(dc && !d->m_deployConfigurations.contains(dc), return);
    Q_ASSERT(dc->target() == this);

    if (ExtensionSystem::PluginManager::objectsOfType<DeployConfigurationFactory>().isEmpty())
        return;

    dc->setDisplayName(Project::makeUnique(dc->displayName(),
                                           displayNames(d->m_deployConfigurations)));

    d->m_deployConfigurations.push_back(dc);
    connect(dc, &DeployConfiguration::enabledChanged,
            this, &Target::changeDeployConfigurationEnabled);
    emit addedDeployConfiguration(dc);

    if (!d->m_activeDeployConfiguration)
        setActiveDeployConfiguration(dc);
    Q_ASSERT(activeDeployConfiguration());
}

bool Target::removeDeployConfiguration(DeployConfiguration *dc)
{
    if (!d->m_deployConfigurations.contains(dc))
        return false;
    if (BuildManager::isBuilding(dc))
        return false;

    // Same order as for build configurations: out of the list, signal, new active entry, and
    // deletion last, so that the slots can still use the pointer.
    d->m_deployConfigurations.removeOne(dc);
    emit removedDeployConfiguration(dc);

    if (dc == d->m_activeDeployConfiguration) {
        SessionManager::setActiveDeployConfiguration(this, d->m_deployConfigurations.value(0),
                                                     SetActive::Cascade);
    }

    delete dc;
    return true;
}

QList<DeployConfiguration *> Target::deployConfigurations() const
{
    return d->m_deployConfigurations;
}

DeployConfiguration *Target::activeDeployConfiguration() const
{
    return d->m_activeDeployConfiguration;
}

void Target::setActiveDeployConfiguration(DeployConfiguration *dc)
{
    const bool accepted = acceptsActivation(d->m_deployConfigurations, dc, d->m_activeDeployConfiguration);
    if (accepted) {
        d->m_activeDeployConfiguration = dc;
        emit activeDeployConfigurationChanged(dc);
        emit deployConfigurationEnabledChanged();
    }
    // Runs even when the activation was refused, so setting the current configuration again still
    // refreshes the badge and the tool tip.
    updateDeviceState();
}

void Target::addRunConfiguration(RunConfiguration *rc)
{
    ORB_ASSERT(rc && !d->m_runConfigurations.contains(rc), return);
    Q_ASSERT(rc->target() == this);

    rc->addExtraAspects();
    rc->setDisplayName(Project::makeUnique(rc->displayName(),
                                           displayNames(d->m_runConfigurations)));

    // As with the other lists, the unique name is set before this line, so the entry is not
    // compared with itself.
    d->m_runConfigurations.push_back(rc);
    connect(rc, &RunConfiguration::enabledChanged,
            this, &Target::changeRunConfigurationEnabled);
    emit addedRunConfiguration(rc);

    if (!d->m_activeRunConfiguration)
        setActiveRunConfiguration(rc);
}

// Unlike the other two removals, this one does not refuse during a build and does not go through
// SessionManager. The next active entry is also chosen before removedRunConfiguration() is
// emitted, so its listeners no longer find rc active.
void Target::removeRunConfiguration(RunConfiguration *rc)
{
    ORB_ASSERT(rc && d->m_runConfigurations.contains(rc), return);

    d->m_runConfigurations.removeOne(rc);

    if (rc == d->m_activeRunConfiguration) {
        if (d->m_runConfigurations.isEmpty()) {
            d->m_activeRunConfiguration = nullptr;
            emit activeRunConfigurationChanged(nullptr);
            emit runConfigurationEnabledChanged();
            updateDeviceState();
        } else {
            setActiveRunConfiguration(d->m_runConfigurations.at(0));
        }
    }

    emit removedRunConfiguration(rc);
    delete rc;
}

QList<RunConfiguration *> Target::runConfigurations() const
{
    return d->m_runConfigurations;
}

RunConfiguration *Target::activeRunConfiguration() const
{
    return d->m_activeRunConfiguration;
}

void Target::setActiveRunConfiguration(RunConfiguration *rc)
{
    const bool accepted = acceptsActivation(d->m_runConfigurations, rc, d->m_activeRunConfiguration);
    if (accepted) {
        d->m_activeRunConfiguration = rc;
        emit activeRunConfigurationChanged(rc);
        emit runConfigurationEnabledChanged();
    }
    updateDeviceState();
}

bool Target::isEnabled() const
{
    return d->m_isEnabled;
}

QIcon Target::icon() const
{
    return d->m_icon;
}

QIcon Target::overlayIcon() const
{
    return d->m_overlayIcon;
}

void Target::setOverlayIcon(QIcon icon)
{
    d->m_overlayIcon = icon;
    emit overlayIconChanged();
}

QString Target::toolTip() const
{
    return d->m_toolTip;
}

void Target::setDeploymentData(const DeploymentData &deploymentData)
{
    // Compared before the assignment but announced after it: slots that call deploymentData() get
    // the new value, and an equal update stays silent.
    const bool changed = d->m_deploymentData != deploymentData;
    d->m_deploymentData = deploymentData;
    if (changed)
        emit deploymentDataChanged();
}

DeploymentData Target::deploymentData() const
{
    return d->m_deploymentData;
}

void Target::setApplicationTargets(const BuildTargetInfoList &appTargets)
{
    const bool changed = d->m_appTargets != appTargets;
    d->m_appTargets = appTargets;
    if (changed)
        emit applicationTargetsChanged();
}

BuildTargetInfoList Target::applicationTargets() const
{
    return d->m_appTargets;
}

QVariantMap Target::pluginSettings() const
{
    return d->m_pluginSettings;
}

static QString deviceToolTip(const IDevice::ConstPtr &device)
{
    QStringList lines;
    // Keys and values are escaped because the tool tip is rich text. The two-argument arg() fills
    // both places in one pass, so a "%2" inside a key is not taken for a placeholder.
    for (const DeviceInfoEntry &item : device->deviceInformation())
        lines << QString::fromLatin1("<b>%1:</b> %2").arg(item.key.toHtmlEscaped(),
                                                          item.value.toHtmlEscaped());
    return lines.join(QLatin1String("<br>"));
}

// A missing kit or device counts as disconnected and has an empty tool tip. A device in an unknown
// state gets neither badge nor tool tip, and leaves the function early.
void Target::updateDeviceState()
{
    const IDevice::ConstPtr current = d->m_kit ? DeviceKitInformation::device(d->m_kit)
                                               : IDevice::ConstPtr();

    QPixmap badge;
    if (current.isNull()) {
        badge = d->m_disconnectedPixmap;
    } else {
        switch (current->deviceState()) {
        case IDevice::StateReadyToUse:
            badge = d->m_readyToUsePixmap;
            break;
        case IDevice::StateConnected:
            badge = d->m_connectedPixmap;
            break;
        case IDevice::StateDisconnected:
            badge = d->m_disconnectedPixmap;
            break;
        case IDevice::StateUnknown:
            setOverlayIcon(QIcon());
            d->m_toolTip.clear();
            emit toolTipChanged();
            return;
        }
    }

    QPixmap overlay(OVERLAY_SIZE, OVERLAY_SIZE);
    overlay.fill(Qt::transparent);
    // A null badge, as from an image that could not be loaded, leaves the overlay fully
    // transparent. The painter must be gone before the pixmap becomes an icon, which the end of
    // this block ensures.
    if (!badge.isNull()) {
        QPainter painter(&overlay);
        // Places the badge in the lower right corner: one of 12 by 12 pixels would start at 32 -
        // 12 = 20 in both directions.
        painter.drawPixmap(OVERLAY_SIZE - badge.width(), OVERLAY_SIZE - badge.height(), badge);
    }
    setOverlayIcon(QIcon(overlay));

    d->m_toolTip = current.isNull() ? QString() : deviceToolTip(current);
    emit toolTipChanged();
}

template <typename T>
static void storeConfigurations(QVariantMap &map, const QList<T *> &configurations,
                                const T *active, const char *activeKey, const char *countKey,
                                const char *prefix)
{
    // indexOf() gives -1 when nothing is active. storedIndex() turns that into 0 on reading, which
    // does no harm for an empty list, as its count of 0 keeps the index from being used.
    map.insert(QLatin1String(activeKey), configurations.indexOf(const_cast<T *>(active)));
    map.insert(QLatin1String(countKey), configurations.count());
    for (int i = 0; i < configurations.count(); ++i)
        map.insert(QLatin1String(prefix) + QString::number(i), configurations.at(i)->toMap());
}

QVariantMap Target::toMap() const
{
    // A target whose kit is gone could not be restored, since fromMap() fails without a kit, so it
    // stores nothing.
    if (!d->m_kit)
        return QVariantMap();

    QVariantMap map = ProjectConfiguration::toMap();
    storeConfigurations(map, d->m_buildConfigurations, d->m_activeBuildConfiguration,
                        ACTIVE_BC_KEY, BC_COUNT_KEY, BC_KEY_PREFIX);
    storeConfigurations(map, d->m_deployConfigurations, d->m_activeDeployConfiguration,
                        ACTIVE_DC_KEY, DC_COUNT_KEY, DC_KEY_PREFIX);
    storeConfigurations(map, d->m_runConfigurations, d->m_activeRunConfiguration,
                        ACTIVE_RC_KEY, RC_COUNT_KEY, RC_KEY_PREFIX);
    map.insert(QLatin1String(PLUGIN_SETTINGS_KEY), d->m_pluginSettings);
    return map;
}

bool Target::fromMap(const QVariantMap &map)
{
    if (!ProjectConfiguration::fromMap(map))
        return false;

    // The target's id is also its kit's id, as set in the constructor. If the kit was removed
    // after the settings were written, the restore fails here.
    d->m_kit = KitManager::find(id());
    if (!d->m_kit)
        return false;

    // Whatever names were stored, the target is named after its kit.
    setDisplayName(d->m_kit->displayName());
    setDefaultDisplayName(d->m_kit->displayName());

    // The first failure ends the restore. Configurations added up to then stay in the target until
    // it is destroyed.
    if (!restoreBuildConfigurations(map))
        return false;
    if (!restoreDeployConfigurations(map))
        return false;
    if (!restoreRunConfigurations(map))
        return false;

    if (map.contains(QLatin1String(PLUGIN_SETTINGS_KEY)))
        d->m_pluginSettings = map.value(QLatin1String(PLUGIN_SETTINGS_KEY)).toMap();

    return true;
}

// Hands every stored entry to the callback, telling whether it is the stored
// active one; false when an entry within the stored count is missing.
static bool forEachStoredEntry(const QVariantMap &map, const char *countKey,
                               const char *activeKey, const char *prefix,
                               const std::function<void(const QVariantMap &, bool)> &restore)
{
    const int count = storedIndex(map, countKey);
    const int active = storedIndex(map, activeKey);
    // With a count of 3 and an active index of 1, entries 0, 1 and 2 are handed over, entry 1 with
    // true. Were entry 1 missing, entry 0 would already be restored when false is returned. An
    // active index at or above the count marks no entry.
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String(prefix) + QString::number(i);
        if (!map.contains(key))
            return false;
        restore(map.value(key).toMap(), i == active);
    }
    return true;
}

bool Target::restoreBuildConfigurations(const QVariantMap &map)
{
    const bool complete = forEachStoredEntry(map, BC_COUNT_KEY, ACTIVE_BC_KEY, BC_KEY_PREFIX,
                                             [this](const QVariantMap &valueMap, bool isActive) {
        IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(this, valueMap);
        // An entry that no factory takes, or that its factory cannot restore, is skipped with a
        // warning and does not by itself fail the restore.
        if (!factory) {
            qWarning("No factory found to restore build configuration!");
            return;
        }
        BuildConfiguration *bc = factory->restore(this, valueMap);
        if (!bc) {
            qWarning("Failed '%s' to restore build configuration!",
                     qPrintable(factory->objectName()));
            return;
        }
        ORB_CHECK(bc->id() == idFromMap(valueMap));
        addBuildConfiguration(bc);
        // addBuildConfiguration() has already activated the first entry restored, so this matters
        // when the stored active one comes later. If that one was skipped, the first stays active.
        if (isActive)
            setActiveBuildConfiguration(bc);
    });
    if (!complete)
        return false;
    // Ending up without a build configuration is accepted only if no factory supports this target.
    return !d->m_buildConfigurations.isEmpty() || !IBuildConfigurationFactory::find(this);
}

bool Target::restoreDeployConfigurations(const QVariantMap &map)
{
    // In contrast to build configurations, an empty result is a success here; only a missing key
    // within the count fails.
    return forEachStoredEntry(map, DC_COUNT_KEY, ACTIVE_DC_KEY, DC_KEY_PREFIX,
                              [this](const QVariantMap &valueMap, bool isActive) {
        DeployConfigurationFactory *factory = DeployConfigurationFactory::find(this, valueMap);
        if (!factory) {
            const Core::Id storedId = idFromMap(valueMap);
            qWarning("No factory found to restore deployment configuration of id '%s'!",
                     storedId.isValid() ? qPrintable(storedId.toString()) : "UNKNOWN");
            return;
        }
        DeployConfiguration *dc = factory->restore(this, valueMap);
        if (!dc) {
            qWarning("Factory '%s' failed to restore deployment configuration!",
                     qPrintable(factory->objectName()));
            return;
        }
        ORB_CHECK(dc->id() == idFromMap(valueMap));
        addDeployConfiguration(dc);
        if (isActive)
            setActiveDeployConfiguration(dc);
    });
}

bool Target::restoreRunConfigurations(const QVariantMap &map)
{
    return forEachStoredEntry(map, RC_COUNT_KEY, ACTIVE_RC_KEY, RC_KEY_PREFIX,
                              [this](const QVariantMap &valueMap, bool isActive) {
        IRunConfigurationFactory *factory = IRunConfigurationFactory::find(this, valueMap);
        RunConfiguration *rc = factory ? factory->restore(this, valueMap) : nullptr;
        // Entries without a factory, or that fail to restore, are dropped without a warning.
        if (!rc)
            return;
        ORB_CHECK(rc->id() == idFromMap(valueMap));
        addRunConfiguration(rc);
        if (isActive)
            setActiveRunConfiguration(rc);
    });
}

void Target::updateDefaultBuildConfigurations()
{
    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(this);
    if (!factory) {
        qWarning("No build configuration factory found for target id '%s'.",
                 qPrintable(id().toString()));
        return;
    }
    // The BuildInfo objects belong to this function and have to last until create() has used them.
    // Configurations already in the target are not compared with the setups, so another call adds
    // to them.
    const QList<BuildInfo *> infoList
        = factory->availableSetups(kit(), project()->projectFilePath().toString());
    for (const BuildInfo *info : infoList) {
        if (BuildConfiguration *bc = factory->create(this, info))
            addBuildConfiguration(bc);
    }
    qDeleteAll(infoList);
}

void Target::updateDefaultDeployConfigurations()
{
    const QList<DeployConfigurationFactory *> factories = DeployConfigurationFactory::find(this);
    if (factories.isEmpty()) {
        qWarning("No deployment configuration factory found for target id '%s'.",
                 qPrintable(id().toString()));
        return;
    }

    QList<Core::Id> wantedIds;
    for (DeployConfigurationFactory *factory : factories)
        wantedIds << factory->availableCreationIds(this);

    QList<Core::Id> toCreate = wantedIds;
    // deployConfigurations() returns a copy, so removals do not disturb the loop. If "first" and
    // "second" are offered while "first" and "third" exist, "third" is removed and only "second"
    // is left to create. A configuration that is being built stays, because its removal is
    // refused.
    for (DeployConfiguration *dc : deployConfigurations()) {
        if (wantedIds.contains(dc->id()))
            toCreate.removeOne(dc->id());
        else
            removeDeployConfiguration(dc);
    }

    for (Core::Id id : qAsConst(toCreate)) {
        for (DeployConfigurationFactory *factory : factories) {
            if (!factory->canCreate(this, id))
                continue;
            if (DeployConfiguration *dc = factory->create(this, id)) {
                ORB_CHECK(dc->id() == id);
                addDeployConfiguration(dc);
            }
        }
    }
}

// Works in stages: sort the existing configurations, create new ones outside the list, decide
// which groups survive, add, move the active one, and only then remove. Because adding precedes
// removing, the list does not run empty when there are replacements.
void Target::updateDefaultRunConfigurations()
{
    const QList<IRunConfigurationFactory *> factories = IRunConfigurationFactory::find(this);
    if (factories.isEmpty()) {
        // Nothing offered is no fault: a project may make its own run
        // configuration, or know its programs only once parsed and ask again
        // then. Without any factory, though, none can ever be made.
        if (ExtensionSystem::PluginManager::objectsOfType<IRunConfigurationFactory>().isEmpty()) {
            qWarning("No run configuration factory found for target id '%s'.",
                     qPrintable(id().toString()));
        }
        return;
    }

    QList<RunConfiguration *> existingConfigured;
    QList<RunConfiguration *> existingUnconfigured;
    for (RunConfiguration *rc : qAsConst(d->m_runConfigurations))
        (rc->isConfigured() ? existingConfigured : existingUnconfigured) << rc;

    // An id that the user may create is enough to keep an existing configuration, while only the
    // ids for automatic creation lead to new ones.
    QList<Core::Id> availableIds;
    QList<Core::Id> autoCreateIds;
    for (IRunConfigurationFactory *factory : factories) {
        availableIds << factory->availableCreationIds(this, IRunConfigurationFactory::CreatedByUser);
        autoCreateIds << factory->availableCreationIds(this,
                                                       IRunConfigurationFactory::CreatedAutomatically);
    }

    // Configured ones whose id is still offered stay as they are.
    QList<RunConfiguration *> toRemove;
    for (RunConfiguration *rc : qAsConst(existingConfigured)) {
        // Striking the id here keeps an existing configuration from being created a second time.
        if (availableIds.contains(rc->id()))
            autoCreateIds.removeAll(rc->id());
        else
            toRemove << rc;
    }

    QList<RunConfiguration *> newConfigured;
    QList<RunConfiguration *> newUnconfigured;
    for (Core::Id id : qAsConst(autoCreateIds)) {
        for (IRunConfigurationFactory *factory : factories) {
            if (!factory->canCreate(this, id))
                continue;
            if (RunConfiguration *rc = factory->create(this, id)) {
                ORB_CHECK(rc->id() == id);
                (rc->isConfigured() ? newConfigured : newUnconfigured) << rc;
            }
            // The first factory that can create the id decides, even if its create() returned
            // null.
            break;
        }
    }

    // Unconfigured ones only stand in while nothing configured exists.
    const int configuredCount = existingConfigured.count() - toRemove.count()
                                + newConfigured.count();
    bool removeExistingUnconfigured = false;
    // With two configured ones, one of them outdated, and one new, the count is 2 - 1 + 1 = 2, and
    // all unconfigured ones go, old and new. At a count of 0 the existing unconfigured ones stay
    // and the new ones are dropped; new ones are used only if there are no old ones. They were not
    // added yet, so deleting them is enough.
    if (configuredCount > 0 || !existingUnconfigured.isEmpty()) {
        qDeleteAll(newUnconfigured);
        newUnconfigured.clear();
        removeExistingUnconfigured = configuredCount > 0;
    }

    for (RunConfiguration *rc : qAsConst(newConfigured))
        addRunConfiguration(rc);
    for (RunConfiguration *rc : qAsConst(newUnconfigured))
        addRunConfiguration(rc);

    QList<RunConfiguration *> removalList = toRemove;
    // After this, existingConfigured holds only survivors, which the choice of the next active one
    // below depends on.
    for (RunConfiguration *rc : qAsConst(toRemove))
        existingConfigured.removeOne(rc);
    if (removeExistingUnconfigured)
        removalList << existingUnconfigured;

    // Choosing a successor before the removals allows a deliberate pick, where
    // removeRunConfiguration() would take whatever stands first in the list. Surviving configured
    // entries come first, then new configured ones, then new unconfigured ones.
    if (removalList.contains(d->m_activeRunConfiguration)) {
        RunConfiguration *newActive = nullptr;
        if (!existingConfigured.isEmpty()) {
            newActive = existingConfigured.first();
        } else if (!newConfigured.isEmpty()) {
            newActive = newConfigured.first();
            // Among several new ones, the one named like the project is preferred; otherwise the
            // first is kept.
            const QString projectName = project()->displayName();
            for (RunConfiguration *rc : qAsConst(newConfigured)) {
                if (rc->displayName() == projectName) {
                    newActive = rc;
                    break;
                }
            }
        } else if (!newUnconfigured.isEmpty()) {
            newActive = newUnconfigured.first();
        } else {
            // No configured or new entry is left. The entry to be removed last becomes active, so
            // the earlier removals do not switch the active one each time. Its own removal then
            // activates a remaining unconfigured entry, or none.
            newActive = removalList.last();
        }
        setActiveRunConfiguration(newActive);
    }

    // Each call also deletes the configuration, so the pointers in removalList are dead after this
    // loop.
    for (RunConfiguration *rc : qAsConst(removalList))
        removeRunConfiguration(rc);
}

} // namespace ProjectExplorer
