/*
 * Converts a version 11 settings map, whose targets are keyed by platform type, into one with a
 * target per kit. upgrade() first loads old Qt version and tool chain data from the settings
 * folder, then hands each source target to processTarget(), which describes every pair of build
 * and deploy configuration as a temporary kit and asks matchingKit() for an existing or cloned
 * one. The configurations collect in m_kitTargets under that kit, and upgrade() finally numbers
 * and writes the non-empty entries. Cloned kits belong to the upgrader until they are registered.
 */
#include "version11upgrader.h"

#include "abi.h"
#include "devicesupport/devicemanager.h"
#include "formerids.h"
#include "kit.h"
#include "kitmanager.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "toolchain.h"
#include "toolchainmanager.h"
#include "userfileaccessor.h"

#include <core/icore.h>
#include <utils/environment.h>
#include <utils/filereader.h>
#include <utils/hostosinfo.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

namespace ProjectExplorer {
namespace Internal {

namespace {
const char TARGET_PREFIX[] = "ProjectExplorer.Project.Target.";
const char TARGET_COUNT[] = "ProjectExplorer.Project.TargetCount";
const char ACTIVE_TARGET[] = "ProjectExplorer.Project.ActiveTarget";
const char CONFIGURATION_ID[] = "ProjectExplorer.ProjectConfiguration.Id";
const char DISPLAY_NAME[] = "ProjectExplorer.ProjectConfiguration.DisplayName";
const char DEFAULT_DISPLAY_NAME[] = "ProjectExplorer.ProjectConfiguration.DefaultDisplayName";
const char TARGET_PROFILE[] = "ProjectExplorer.Target.Profile";
const char BC_PREFIX[] = "ProjectExplorer.Target.BuildConfiguration.";
const char BC_COUNT[] = "ProjectExplorer.Target.BuildConfigurationCount";
const char BC_ACTIVE[] = "ProjectExplorer.Target.ActiveBuildConfiguration";
const char DC_PREFIX[] = "ProjectExplorer.Target.DeployConfiguration.";
const char DC_COUNT[] = "ProjectExplorer.Target.DeployConfigurationCount";
const char DC_ACTIVE[] = "ProjectExplorer.Target.ActiveDeployConfiguration";
const char RC_PREFIX[] = "ProjectExplorer.Target.RunConfiguration.";
const char RC_COUNT[] = "ProjectExplorer.Target.RunConfigurationCount";
const char RC_ACTIVE[] = "ProjectExplorer.Target.ActiveRunConfiguration";
// Bookkeeping keys of the upgrade itself: the two positions remember which source configuration an
// entry came from, so that addConfiguration() can spot a repeat, and IS_ACTIVE carries the active
// mark from processTarget() to upgrade(). They stay in the returned map.
const char BC_POS[] = "Update.BCPos";
const char DC_POS[] = "Update.DCPos";
const char IS_ACTIVE[] = "Update.IsActive";
const char OLD_TOOL_CHAIN[] = "ProjectExplorer.BuildCOnfiguration.ToolChain";
const char GCC_TOOL_CHAIN_PREFIX[] = "ProjectExplorer.ToolChain.Gcc:";

const char TOOL_CHAIN_VALUE[] = "PE.Profile.ToolChain";
const char DEVICE_TYPE_VALUE[] = "PE.Profile.DeviceType";
const char DEVICE_VALUE[] = "PE.Profile.Device";
const char SYSROOT_VALUE[] = "PE.Profile.SysRoot";
const char DEBUGGER_VALUE[] = "Debugger.Information";
const char DESKTOP_ICON[] = ":///DESKTOP///";

const int GDB_ENGINE = 1;
const int CDB_ENGINE = 4;

// Reads a file that lies beside the main settings file. Missing settings or a failed load give an
// empty map, in which the callers find a count of 0 and so read no entries.
QVariantMap readDataFile(const QString &name)
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return {};
    const QString dir = QFileInfo(settings->fileName()).absolutePath();
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(dir + QLatin1Char('/') + name)))
        return {};
    return reader.restoreValues();
}

class TargetLook
{
public:
    const char *icon;
    QString deviceType;
    QByteArray device;
};

// Compares the id exactly with each former type. An id that matches none gets the desktop look
// from the last line, so unknown types are converted too.
TargetLook lookOfTarget(const QString &typeId)
{
    using namespace FormerIds;
    const QString desktopType = QLatin1String(Constants::DESKTOP_DEVICE_TYPE);
    const QByteArray desktopDevice = Constants::DESKTOP_DEVICE_ID;
    if (typeId == QLatin1String(QMAKE_ANDROID_TARGET))
        return {":/android/images/QtAndroid.png", desktopType, {}};
    if (typeId == QLatin1String(GENERIC_LINUX_TARGET))
        return {DESKTOP_ICON, QLatin1String(GENERIC_LINUX_DEVICE_TYPE), {}};
    if (typeId == QLatin1String(MOBILE_A_DEVICE_TARGET))
        return {MOBILE_DEVICE_ICON, QLatin1String(MOBILE_A_DEVICE_TYPE), {}};
    if (typeId == QLatin1String(MOBILE_B_DEVICE_TARGET))
        return {MOBILE_DEVICE_ICON, QLatin1String(MOBILE_B_DEVICE_TYPE), {}};
    if (typeId == QLatin1String(MOBILE_C_DEVICE_TARGET))
        return {MOBILE_DEVICE_ICON, QLatin1String(MOBILE_C_DEVICE_TYPE), {}};
    if (typeId == QLatin1String(MOBILE_D_DEVICE_TARGET))
        return {MOBILE_D_DEVICE_ICON, QLatin1String(MOBILE_D_DEVICE_TYPE), MOBILE_D_DEVICE};
    if (typeId == QLatin1String(QMAKE_SIMULATOR_TARGET))
        return {":/projectexplorer/images/Simulator.png", desktopType, desktopDevice};
    return {DESKTOP_ICON, desktopType, desktopDevice};
}

QString stringValue(const Kit *kit, const char *id)
{
    return kit->value(Core::Id(id)).toString();
}

} // namespace

UserFileVersion11Upgrader::UserFileVersion11Upgrader(UserFileAccessor *accessor)
    : m_accessor(accessor)
{
}

// Deletes the kits that were cloned but not registered, as happens with a shared file. The list is
// fetched anew here because kits registered by upgrade() belong to KitManager by now and must
// survive.
UserFileVersion11Upgrader::~UserFileVersion11Upgrader()
{
    const QList<Kit *> known = KitManager::kits();
    for (const KitTarget &entry : m_kitTargets) {
        if (!known.contains(entry.first))
            KitManager::deleteKit(entry.first);
    }
}

// Takes the number after the last dot: ProjectExplorer.Project.Target.12 gives 12. A key without a
// dot is parsed as a whole, since lastIndexOf() returns -1 and mid() then starts at 0; text that
// is not a number gives 0.
int UserFileVersion11Upgrader::trailingNumber(const QString &key)
{
    return key.mid(key.lastIndexOf(QLatin1Char('.')) + 1).toInt();
}

// Cuts the program part off the path: C:/sdk/targets/name/bin/qmake.exe becomes
// C:/sdk/targets/name.
QString UserFileVersion11Upgrader::sdkRootOfQmake(const QString &path)
{
    return QDir::cleanPath(path).remove(QLatin1String("/bin/qmake.exe"),
                                        Utils::HostOsInfo::fileNameCaseSensitivity());
}

// Goes up two folders from the root: from C:/sdk/targets/name the first absolutePath() gives
// C:/sdk/targets and the second C:/sdk, the folder that readOldQtVersions() expects to hold
// sysroots.
QString UserFileVersion11Upgrader::sysrootBaseOfQmake(const QString &path)
{
    const QString parent = QFileInfo(sdkRootOfQmake(path)).absolutePath();
    return QFileInfo(parent).absolutePath();
}

// Fills m_qtVersionSysroots. Versions with a negative id or without a sysroot are left out, so a
// later lookup yields an empty string, which puts no condition on the kit.
void UserFileVersion11Upgrader::readOldQtVersions()
{
    const QVariantMap data = readDataFile(QLatin1String("qtversion.xml"));
    const int count = data.value(QLatin1String("QtVersion.Count"), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String("QtVersion.") + QString::number(i);
        if (!data.contains(key))
            continue;
        const QVariantMap version = data.value(key).toMap();
        QString sysroot = version.value(QLatin1String("SystemRoot")).toString();
        const QString type = version.value(QLatin1String("QtVersion.Type")).toString();
        const QString qmake = version.value(QLatin1String("QMakePath")).toString();
        if (type == QLatin1String(FormerIds::MOBILE_QT_VERSION_TYPE)) {
            Utils::FileReader information;
            // For this type the information file overrides SystemRoot: with a qmake below
            // C:/sdk/targets/name, the line "sysroot abc" gives C:/sdk/sysroots/abc. If the file
            // can't be read, SystemRoot stays; if several lines match, the last one counts.
            if (information.fetch(sdkRootOfQmake(qmake) + QLatin1String("/information"),
                                  QIODevice::Text,
                                  Utils::PersistentSettingsReader::maxFileSize, nullptr)) {
                QTextStream stream(information.data());
                while (!stream.atEnd()) {
                    const QStringList parts = stream.readLine().trimmed().split(QLatin1Char(' '));
                    if (parts.size() >= 2 && parts.at(0) == QLatin1String("sysroot"))
                        sysroot = sysrootBaseOfQmake(qmake) + QLatin1String("/sysroots/")
                                + parts.at(1);
                }
            }
        }
        const int id = version.value(QLatin1String("Id"), 0).toInt();
        if (id >= 0 && !sysroot.isEmpty())
            m_qtVersionSysroots.insert(id, sysroot);
    }
}

// Keeps the mkspec and debugger of each old tool chain for the kits. The id is stored exactly as
// the file has it, because processTarget() looks it up with the id of the build configuration as
// it was before any prefix was replaced.
void UserFileVersion11Upgrader::readOldToolChains()
{
    const QVariantMap data = readDataFile(QLatin1String("toolChains.xml"));
    const int count = data.value(QLatin1String("ToolChain.Count"), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String("ToolChain.") + QString::number(i);
        if (!data.contains(key))
            continue;
        const QVariantMap tc = data.value(key).toMap();
        const QString id = tc.value(QLatin1String("ProjectExplorer.ToolChain.Id")).toString();
        if (id.isEmpty())
            continue;
        ToolChainExtras extras;
        extras.mkspec = tc.value(QLatin1String("ProjectExplorer.ToolChain.MkSpecOverride")).toString();
        extras.debugger = tc.value(QLatin1String("ProjectExplorer.GccToolChain.Debugger")).toString();
        m_toolChainExtras.insert(id, extras);
    }
}

QVariantMap UserFileVersion11Upgrader::upgrade(const QVariantMap &map)
{
    readOldQtVersions();
    readOldToolChains();

    // Every entry starts empty: targets of a previous call were either
    // registered or (for the shared map) dropped.
    for (KitTarget &entry : m_kitTargets)
        entry.second.clear();
    // On the first call the known kits enter the list before any clone exists, and matchingKit()
    // takes the first match, so an installed kit wins over a new one. Entries kept from an earlier
    // call are not added twice.
    for (Kit *kit : KitManager::kits()) {
        const bool listed = std::any_of(m_kitTargets.cbegin(), m_kitTargets.cend(),
                                        [kit](const KitTarget &e) { return e.first == kit; });
        if (!listed)
            m_kitTargets.emplace_back(kit, QVariantMap());
    }

    const int activeTarget = map.value(QLatin1String(ACTIVE_TARGET), 0).toInt();
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The old index is not copied because the targets get new numbers; it is written again
        // below if an active target remains.
        if (it.key() == QLatin1String(ACTIVE_TARGET))
            continue;
        if (!it.key().startsWith(QLatin1String(TARGET_PREFIX))) {
            result.insert(it.key(), it.value());
            continue;
        }
        // The map sorts its keys as text, Target.10 before Target.2, so the position is read from
        // the key and not counted.
        processTarget(it.value().toMap(), trailingNumber(it.key()), activeTarget);
    }

    // A shared file must not bring kits of its own into this installation.
    const bool shared = m_accessor && m_accessor->isUpgradingSharedSettings();
    const QList<Kit *> known = KitManager::kits();
    int count = 0;
    // Installed kits that nothing matched have empty entries and are passed over. The count grows
    // only for entries that are written, which numbers the new targets 0, 1, 2 without gaps.
    for (KitTarget &entry : m_kitTargets) {
        if (entry.second.isEmpty())
            continue;
        Kit *kit = entry.first;
        if (!known.contains(kit)) {
            if (shared)
                continue;
            KitManager::registerKit(kit);
        }
        QVariantMap &target = entry.second;
        target.insert(QLatin1String(CONFIGURATION_ID), kit->id().name());
        target.insert(QLatin1String(TARGET_PROFILE), kit->id().name());
        target.insert(QLatin1String(DISPLAY_NAME), kit->displayName());
        target.insert(QLatin1String(DEFAULT_DISPLAY_NAME), kit->displayName());
        result.insert(QLatin1String(TARGET_PREFIX) + QString::number(count), target);
        // At most one entry carries the mark, as it is set for a single combination of target,
        // build and deploy position. When none does, the result has no active target key.
        if (target.value(QLatin1String(IS_ACTIVE), false).toBool())
            result.insert(QLatin1String(ACTIVE_TARGET), count);
        ++count;
    }
    result.insert(QLatin1String(TARGET_COUNT), count);
    return result;
}

// Compares the whole path with the debugger binary of each registered kit. The early return
// matters because a kit without a binary would otherwise match an empty path.
bool UserFileVersion11Upgrader::isKnownDebugger(const QString &path) const
{
    if (path.isEmpty())
        return false;
    for (const Kit *kit : KitManager::kits()) {
        const QVariantMap debugger = kit->value(Core::Id(DEBUGGER_VALUE)).toMap();
        if (debugger.value(QLatin1String("Binary")).toString() == path)
            return true;
    }
    return false;
}

// Splits one old target among kits. Each build configuration is paired with each deploy
// configuration, since a kit fixes both tool chain and device: 2 build and 3 deploy configurations
// lead to 6 matchingKit() calls, which may return the same kit repeatedly. A target lacking either
// kind adds nothing.
void UserFileVersion11Upgrader::processTarget(const QVariantMap &target, int position,
                                              int activeTarget)
{
    // With numbers as keys these maps run in numeric order, 2 before 10, which sets the order in
    // which configurations are stored.
    QMap<int, QVariantMap> bcs;
    QMap<int, QVariantMap> dcs;
    QMap<int, QVariantMap> rcs;
    const int activeBc = target.value(QLatin1String(BC_ACTIVE), -1).toInt();
    const int activeDc = target.value(QLatin1String(DC_ACTIVE), -1).toInt();
    const int activeRc = target.value(QLatin1String(RC_ACTIVE), -1).toInt();
    const QString typeId = target.value(QLatin1String(CONFIGURATION_ID)).toString();
    const QString displayName = target.value(QLatin1String(DISPLAY_NAME)).toString();
    for (auto it = target.cbegin(); it != target.cend(); ++it) {
        if (it.key().startsWith(QLatin1String(BC_PREFIX)))
            bcs.insert(trailingNumber(it.key()), it.value().toMap());
        else if (it.key().startsWith(QLatin1String(DC_PREFIX)))
            dcs.insert(trailingNumber(it.key()), it.value().toMap());
        else if (it.key().startsWith(QLatin1String(RC_PREFIX)))
            rcs.insert(trailingNumber(it.key()), it.value().toMap());
    }

    const QString projectDir = m_accessor && m_accessor->project()
            ? m_accessor->project()->projectDirectory().toString() : QString();
    // Reused for every pair, so each pass must set all values again, empty ones included; one left
    // over from the pass before would change the match. It is never stored itself, since
    // matchingKit() returns a clone.
    Kit temporary;
    for (auto bc = bcs.cbegin(); bc != bcs.cend(); ++bc) {
        const QVariantMap &bcMap = bc.value();
        const TargetLook look = lookOfTarget(typeId);
        temporary.setIconPath(Utils::FileName::fromLatin1(look.icon));
        temporary.setValue(Core::Id(DEVICE_TYPE_VALUE), look.deviceType);
        temporary.setValue(Core::Id(DEVICE_VALUE), look.device);

        // Tool chain: "<prefix>:<compiler>.<abi>.<debugger>" in old ids.
        const QLatin1String cmakeKey(FormerIds::CMAKE_BUILD_CONFIGURATION_TOOL_CHAIN);
        const QString readId = bcMap.contains(cmakeKey)
                ? bcMap.value(cmakeKey).toString()
                : bcMap.value(QLatin1String(OLD_TOOL_CHAIN)).toString();
        // readId stays as found in the file for the lookup in m_toolChainExtras; only this copy
        // gets the other prefix and, further down, the id of a matching tool chain.
        QString toolChainId = readId;
        toolChainId.replace(QLatin1String(FormerIds::MOBILE_GCC_TOOL_CHAIN_PREFIX),
                            QLatin1String(GCC_TOOL_CHAIN_PREFIX));
        const QStringList parts = toolChainId.mid(toolChainId.indexOf(QLatin1Char(':')) + 1)
                .split(QLatin1Char('.'));
        int engine = GDB_ENGINE;
        QString debuggerPath;
        if (parts.size() > 2) {
            // The paths may hold dots too, so each middle part is tried as the ABI. For
            // /usr/bin/g++-4.6.x86-linux-generic-elf-64bit./usr/bin/gdb the parts are
            // /usr/bin/g++-4, 6, the ABI and /usr/bin/gdb: i = 1 is no valid ABI, i = 2 is, so the
            // compiler is /usr/bin/g++-4.6 and the debugger /usr/bin/gdb.
            for (int i = 1; i <= parts.size() - 2; ++i) {
                const Abi abi(parts.at(i));
                if (!abi.isValid())
                    continue;
                if (abi.os() == Abi::WindowsOS && abi.osFlavor() != Abi::WindowsMSysFlavor)
                    engine = CDB_ENGINE;
                const Utils::FileName compiler
                        = Utils::FileName::fromString(parts.mid(0, i).join(QLatin1Char('.')));
                debuggerPath = parts.mid(i + 1).join(QLatin1Char('.'));
                for (const ToolChain *tc : ToolChainManager::toolChains()) {
                    if (tc->compilerCommand() == compiler && tc->targetAbi() == abi) {
                        toolChainId = QString::fromUtf8(tc->id());
                        break;
                    }
                }
            }
        }
        temporary.setValue(Core::Id(TOOL_CHAIN_VALUE), toolChainId);

        const int qtVersion = bcMap.value(
                    QLatin1String(FormerIds::QMAKE_BUILD_CONFIGURATION_QT_VERSION), -1).toInt();
        temporary.setValue(Core::Id(FormerIds::QT_VERSION_KIT_VALUE), qtVersion);

        QString mkspec;
        const auto extras = m_toolChainExtras.constFind(readId);
        if (extras != m_toolChainExtras.cend()) {
            // The debugger recorded with the tool chain replaces the path parsed from the id, even
            // when it is empty. A relative one is searched for in the system's PATH and kept as it
            // is when nothing is found.
            debuggerPath = extras->debugger;
            if (!debuggerPath.isEmpty() && QFileInfo(debuggerPath).isRelative()) {
                const Utils::FileName found
                        = Utils::Environment::systemEnvironment().searchInPath(debuggerPath);
                if (!found.isEmpty())
                    debuggerPath = found.toString();
            }
            if (debuggerPath.contains(QLatin1String("cdb")))
                engine = CDB_ENGINE;
            mkspec = extras->mkspec;
        } else if (!ToolChainManager::findToolChain(toolChainId.toUtf8())
                   && !isKnownDebugger(debuggerPath)) {
            // A program named only inside a project's file is never run as
            // the debugger; left empty, the debugger is detected.
            debuggerPath.clear();
        }
        QVariantMap debugger;
        debugger.insert(QLatin1String("EngineType"), engine);
        debugger.insert(QLatin1String("Binary"), debuggerPath);
        temporary.setValue(Core::Id(DEBUGGER_VALUE), debugger);
        temporary.setValue(Core::Id(FormerIds::QMAKE_MKSPEC_KIT_VALUE), mkspec);
        temporary.setValue(Core::Id(SYSROOT_VALUE), m_qtVersionSysroots.value(qtVersion));

        for (auto dc = dcs.cbegin(); dc != dcs.cend(); ++dc) {
            // No device in the deploy configuration means the desktop device. One that
            // DeviceManager does not know is cleared instead, and matchingKit() then accepts any
            // device of the same type.
            QByteArray device = dc.value()
                    .value(QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION_DEVICE)).toByteArray();
            if (device.isEmpty())
                device = Constants::DESKTOP_DEVICE_ID;
            else if (!DeviceManager::instance()
                     || !DeviceManager::instance()->find(Core::Id::fromName(device)))
                device.clear();
            temporary.setValue(Core::Id(DEVICE_VALUE), device);
            temporary.setUnexpandedDisplayName(displayName);

            Kit *kit = matchingKit(&temporary);
            // This call also enters a newly cloned kit in m_kitTargets through targetOf(), so that
            // the next pair can match it and the destructor can find it.
            addBuildConfigurationTo(kit, bcMap, bc.key(), activeBc);
            addDeployConfigurationTo(kit, dc.value(), dc.key(), activeDc);
            setRunConfigurationsOf(kit, rcs, activeRc, projectDir);
            if (position == activeTarget && bc.key() == activeBc && dc.key() == activeDc)
                targetOf(kit).insert(QLatin1String(IS_ACTIVE), true);
        }
    }
}

// Returns the first entry that fits the wanted kit, or a clone that the caller must enter in
// m_kitTargets. The device type must be equal. Device, Qt version and sysroot must be equal unless
// the wanted kit leaves them open, as empty or -1. Tool chain and mkspec conflict only when both
// sides name one, so a kit without a tool chain can still match.
Kit *UserFileVersion11Upgrader::matchingKit(const Kit *kit) const
{
    const QString toolChain = stringValue(kit, TOOL_CHAIN_VALUE);
    const int qtVersion = kit->value(Core::Id(FormerIds::QT_VERSION_KIT_VALUE), -1).toInt();
    const QString debugger = stringValue(kit, DEBUGGER_VALUE);
    const QString mkspec = stringValue(kit, FormerIds::QMAKE_MKSPEC_KIT_VALUE);
    const QString deviceType = stringValue(kit, DEVICE_TYPE_VALUE);
    const QString device = stringValue(kit, DEVICE_VALUE);
    const QString sysroot = stringValue(kit, SYSROOT_VALUE);
    for (const KitTarget &entry : m_kitTargets) {
        const Kit *k = entry.first;
        const QString kToolChain = stringValue(k, TOOL_CHAIN_VALUE);
        const QString kDebugger = stringValue(k, DEBUGGER_VALUE);
        const QString kMkspec = stringValue(k, FormerIds::QMAKE_MKSPEC_KIT_VALUE);
        if (deviceType != stringValue(k, DEVICE_TYPE_VALUE))
            continue;
        if (!device.isEmpty() && device != stringValue(k, DEVICE_VALUE))
            continue;
        if (!toolChain.isEmpty() && !kToolChain.isEmpty() && toolChain != kToolChain)
            continue;
        if (qtVersion != -1
                && qtVersion != k->value(Core::Id(FormerIds::QT_VERSION_KIT_VALUE), -1).toInt())
            continue;
        if (!debugger.isEmpty() && !kDebugger.isEmpty() && debugger != kDebugger)
            continue;
        if (!mkspec.isEmpty() && !kMkspec.isEmpty() && mkspec != kMkspec)
            continue;
        if (!sysroot.isEmpty() && sysroot != stringValue(k, SYSROOT_VALUE))
            continue;
        return entry.first;
    }
    return kit->clone(true);
}

// Finds the entry by pointer and appends an empty one for a kit not yet listed. Appending may move
// the elements of the vector, so don't hold the returned reference across a call for another kit.
QVariantMap &UserFileVersion11Upgrader::targetOf(Kit *kit)
{
    for (KitTarget &entry : m_kitTargets) {
        if (entry.first == kit)
            return entry.second;
    }
    m_kitTargets.emplace_back(kit, QVariantMap());
    return m_kitTargets.back().second;
}

namespace {
// Stores a configuration under the next free number and remembers its source position. With
// positions 0 and 2 already stored as numbers 0 and 1, position 5 becomes number 2 and the count
// 3; if 5 was the active position, the active key becomes 2.
void addConfiguration(QVariantMap &target, const char *prefix, const char *countKey,
                      const char *activeKey, const char *posKey, const QVariantMap &map,
                      int position, int active)
{
    const int count = target.value(QLatin1String(countKey), 0).toInt();
    // The same build configuration arrives once for each deploy configuration, and the other way
    // round. Skipping a position that is already there keeps it from being stored twice in one
    // kit's target.
    for (int i = 0; i < count; ++i) {
        const QVariantMap existing = target.value(QLatin1String(prefix) + QString::number(i)).toMap();
        if (existing.value(QLatin1String(posKey), -1).toInt() == position)
            return;
    }
    QVariantMap stored = map;
    stored.insert(QLatin1String(posKey), position);
    target.insert(QLatin1String(prefix) + QString::number(count), stored);
    if (position == active)
        target.insert(QLatin1String(activeKey), count);
    target.insert(QLatin1String(countKey), count + 1);
}
} // namespace

void UserFileVersion11Upgrader::addBuildConfigurationTo(Kit *kit, const QVariantMap &map,
                                                        int position, int active)
{
    addConfiguration(targetOf(kit), BC_PREFIX, BC_COUNT, BC_ACTIVE, BC_POS, map, position, active);
}

void UserFileVersion11Upgrader::addDeployConfigurationTo(Kit *kit, const QVariantMap &map,
                                                         int position, int active)
{
    addConfiguration(targetOf(kit), DC_PREFIX, DC_COUNT, DC_ACTIVE, DC_POS, map, position, active);
}

// Run configurations keep their old numbers, so the active number is copied unchanged.
// processTarget() calls this for each pair of configurations; a repeat writes the same data, since
// it starts from the source table and not from the target.
void UserFileVersion11Upgrader::setRunConfigurationsOf(Kit *kit, const QMap<int, QVariantMap> &table,
                                                       int active, const QString &directory)
{
    QVariantMap &target = targetOf(kit);
    target.insert(QLatin1String(RC_COUNT), table.size());
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QVariantMap rc = it.value();
        QString proFile = rc.value(QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION_PRO_FILE)).toString();
        if (proFile.isEmpty())
            proFile = rc.value(QLatin1String(FormerIds::QMAKE_RUN_CONFIGURATION_PRO_FILE)).toString();
        // The pro file becomes part of the id: the id Foo, the directory /home/p and the pro file
        // app/app.pro give Foo:/home/p/app/app.pro.
        if (!proFile.isEmpty()) {
            const QString oldId = rc.value(QLatin1String(CONFIGURATION_ID)).toString();
            rc.insert(QLatin1String(CONFIGURATION_ID),
                      oldId + QLatin1Char(':')
                      + Utils::FileName::fromString(directory).appendPath(proFile).toString());
        }
        target.insert(QLatin1String(RC_PREFIX) + QString::number(it.key()), rc);
    }
    target.insert(QLatin1String(RC_ACTIVE), active);
}

} // namespace Internal
} // namespace ProjectExplorer
