/*
 * Rewrites a map of saved user settings through a chain of steps numbered 12 to 17, each of which
 * takes a map and returns the upgraded one, leaving its argument as it was. Steps 12 to 15 rename
 * keys, 16 rebuilds the build and deploy configurations of targets with Android steps, and 17
 * copies the sticky keys down the tree. The steps build on one another: 13 renames keys that 12
 * writes, and 17 looks for a name that 15 introduces. The factory at the end therefore hands them
 * out in ascending order.
 */
#include "userfileupgraders_p.h"

#include "formerids.h"

#include <core/id.h>
#include <utils/persistentsettings.h>

#include <QList>
#include <QMap>

#include <memory>

namespace ProjectExplorer {
namespace Internal {

using namespace UserFileUpgrade;

namespace {

// --- Versions 12 to 14: exact keys renamed at every depth; map values
// are entered, never moved.

using KeyRenames = QList<QPair<const char *, const char *>>;

// Maps deeper than a read file can hold come only from memory and are kept as
// they are, so that the walks stay within the stack.
const int maxDepth = Utils::PersistentSettingsReader::maxNestingDepth;

// Builds a new map instead of editing the old one. A key that is not in renames keeps its name,
// because value() falls back to the key itself. Lists are copied whole, so maps inside a list are
// not reached.
QVariantMap renameKeysInTree(const QVariantMap &map, const QMap<QString, QString> &renames,
                             int depth = 0)
{
    QVariantMap result;
    // Entries come in ascending key order and insert() replaces. When two old keys in one map
    // share a new name, or the new name is already present, the value whose old key sorts last
    // wins.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A map keeps its key even if renames lists that key; just its contents are rewritten. The
        // root has depth 0, and maps found at depth maxDepth are copied unchanged.
        if (it.value().type() == QVariant::Map && depth < maxDepth)
            result.insert(it.key(), renameKeysInTree(it.value().toMap(), renames, depth + 1));
        else if (it.value().type() == QVariant::Map)
            result.insert(it.key(), it.value());
        else
            result.insert(renames.value(it.key(), it.key()), it.value());
    }
    return result;
}

// Common base of steps 12 to 14, which differ in their rename table, version number and version
// name. The table is fixed at construction, so the result of upgrade() depends on nothing but its
// argument and that table.
class KeyRenamingUpgrader : public VersionUpgrader
{
public:
    explicit KeyRenamingUpgrader(const KeyRenames &renames)
    {
        // Storing the names as QString copies the characters, so the pointers have to last just
        // for this call. An old key listed twice would keep its last new name.
        for (const auto &rename : renames)
            m_renames.insert(QLatin1String(rename.first), QLatin1String(rename.second));
    }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return renameKeysInTree(map, m_renames);
    }

private:
    // Old key to new key, compared as a whole and with case; a key that merely begins with an old
    // name is not renamed.
    QMap<QString, QString> m_renames;
};

// Folds the environment keys of several kinds of run configuration into two common ones. These
// names are an intermediate stage: the custom executable's UserEnvironmentChanges becomes
// PE.UserEnvironmentChanges here and PE.EnvironmentAspect.Changes in step 13.
class UserFileVersion12Upgrader : public KeyRenamingUpgrader
{
public:
    UserFileVersion12Upgrader()
        : KeyRenamingUpgrader(
            {{FormerIds::CMAKE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES,
              "PE.UserEnvironmentChanges"},
             {"ProjectExplorer.CustomExecutableRunConfiguration.UserEnvironmentChanges",
              "PE.UserEnvironmentChanges"},
             {FormerIds::QMAKE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES,
              "PE.UserEnvironmentChanges"},
             {FormerIds::MOBILE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES,
              "PE.UserEnvironmentChanges"},
             {FormerIds::CMAKE_RUN_CONFIGURATION_BASE_ENVIRONMENT, "PE.BaseEnvironmentBase"},
             {"ProjectExplorer.CustomExecutableRunConfiguration.BaseEnvironmentBase",
              "PE.BaseEnvironmentBase"},
             {FormerIds::MOBILE_RUN_CONFIGURATION_BASE_ENVIRONMENT, "PE.BaseEnvironmentBase"}})
    {}
    int version() const override { return 12; }
    QString versionName() const override { return QLatin1String("2.7pre1"); }
};

// Relies on step 12 having run, since its two old keys are the ones that step writes. Without it,
// the longer keys would pass through here unchanged.
class UserFileVersion13Upgrader : public KeyRenamingUpgrader
{
public:
    UserFileVersion13Upgrader()
        : KeyRenamingUpgrader({{"PE.UserEnvironmentChanges", "PE.EnvironmentAspect.Changes"},
                               {"PE.BaseEnvironmentBase", "PE.EnvironmentAspect.Base"}})
    {}
    int version() const override { return 13; }
    QString versionName() const override { return QLatin1String("2.8"); }
};

// Five former keys lead to one name, so the directory is found in the same place whichever of them
// was stored. The values are moved untouched.
class UserFileVersion14Upgrader : public KeyRenamingUpgrader
{
public:
    UserFileVersion14Upgrader()
        : KeyRenamingUpgrader(
            {{FormerIds::AUTOTOOLS_BUILD_CONFIGURATION_BUILD_DIRECTORY,
              "ProjectExplorer.BuildConfiguration.BuildDirectory"},
             {FormerIds::CMAKE_BUILD_CONFIGURATION_BUILD_DIRECTORY,
              "ProjectExplorer.BuildConfiguration.BuildDirectory"},
             {"GenericProjectManager.GenericBuildConfiguration.BuildDirectory",
              "ProjectExplorer.BuildConfiguration.BuildDirectory"},
             {FormerIds::BUILD_SUITE_BUILD_DIRECTORY,
              "ProjectExplorer.BuildConfiguration.BuildDirectory"},
             {FormerIds::QMAKE_BUILD_CONFIGURATION_BUILD_DIRECTORY,
              "ProjectExplorer.BuildConfiguration.BuildDirectory"}})
    {}
    int version() const override { return 14; }
    QString versionName() const override { return QLatin1String("3.0-pre1"); }
};

// --- Version 15: the accessor's bookkeeping keys

class UserFileVersion15Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 15; }
    QString versionName() const override { return QLatin1String("3.2-pre1"); }
    // The new names matter to a later step: version 17 reads UserStickyKeys at the top of the map
    // and changes nothing when it finds no list there.
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return renameKeysDeep({{QLatin1String("ProjectExplorer.Project.Updater.EnvironmentId"),
                                QLatin1String("EnvironmentId")},
                               {QLatin1String("ProjectExplorer.Project.UserStickyKeys"),
                                QLatin1String("UserStickyKeys")}},
                              map);
    }
};

// --- Version 16: Android packaging moves from deploying to building

class UserFileVersion16Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 16; }
    QString versionName() const override { return QLatin1String("3.3-pre1"); }
    QVariantMap upgrade(const QVariantMap &map) override;

    // What one deploy configuration contributes to the build configurations. An empty step map
    // means that the step was not found, and upgrade() uses the info just when both steps are
    // filled.
    class AndroidDeployStepInfo
    {
    public:
        // The two names go into the names of the build configurations when a target has several
        // such infos; with a single one they are unused.
        QString defaultDisplayName;
        QString displayName;
        QVariantMap packageInstallationStep;
        QVariantMap deployQtStep;
    };

    AndroidDeployStepInfo findAndroidDeploySteps(const QVariantMap &deployConfiguration) const;
    // This and addAndroidBuildSteps() take the configuration by value and return the changed copy,
    // so the caller has to store the result.
    QVariantMap dropPackageInstallationStep(QVariantMap deployConfiguration) const;
    QVariantMap addAndroidBuildSteps(QVariantMap buildConfiguration,
                                     const AndroidDeployStepInfo &info, bool several) const;
};

// Handles one target at a time: collects the steps from its deploy configurations, then writes one
// copy of each build configuration per collected info. With 2 build configurations and 2 such
// deploy configurations the target ends up with 4, in the build/deploy order 0/0, 0/1, 1/0, 1/1.
QVariantMap UserFileVersion16Upgrader::upgrade(const QVariantMap &map)
{
    // A missing count reads as 0, as do the other counts below, so absent parts are skipped
    // instead of being treated as errors.
    const int targetCount = map.value(QLatin1String(TARGET_COUNT)).toInt();
    if (targetCount == 0)
        return map;
    QVariantMap result = map;
    for (int j = 0; j < targetCount; ++j) {
        const QString targetKey = numbered(TARGET_PREFIX, j);
        // This is a copy. Nothing done to it shows in result until the insert at the end of the
        // loop body, so a continue in between drops the changes made so far.
        QVariantMap target = map.value(targetKey).toMap();
        const int deployCount
            = target.value(QLatin1String(TARGET_DEPLOY_CONFIGURATION_COUNT)).toInt();
        QList<AndroidDeployStepInfo> infos;
        for (int l = 0; l < deployCount; ++l) {
            const QString key = numbered(TARGET_DEPLOY_CONFIGURATION, l);
            const QVariantMap dc = target.value(key).toMap();
            const AndroidDeployStepInfo info = findAndroidDeploySteps(dc);
            // Both steps are needed, as the new build steps take their settings from the two of
            // them. A deploy configuration with just one of them stays as it is.
            if (info.packageInstallationStep.isEmpty() || info.deployQtStep.isEmpty())
                continue;
            infos.append(info);
            target.insert(key, dropPackageInstallationStep(dc));
        }
        if (infos.isEmpty())
            continue;
        const int buildCount
            = target.value(QLatin1String(TARGET_BUILD_CONFIGURATION_COUNT)).toInt();
        // Without a build configuration there is nowhere to put the steps, so the target keeps its
        // deploy configurations as they were, installation step included.
        if (buildCount == 0)
            continue;
        // Collected apart from target because the results can outnumber the sources. With two
        // infos, the second copy of configuration 0 gets index 1 and would overwrite configuration
        // 1 before that is read.
        QList<QVariantMap> buildConfigurations;
        for (int m = 0; m < buildCount; ++m) {
            const QVariantMap bc = target.value(numbered(TARGET_BUILD_CONFIGURATION, m)).toMap();
            for (const AndroidDeployStepInfo &info : qAsConst(infos)) {
                // bc itself does not change, so the copy for one info does not contain the steps
                // added for another.
                const QVariantMap newBc = addAndroidBuildSteps(bc, info, infos.size() > 1);
                if (!newBc.isEmpty())
                    buildConfigurations.append(newBc);
            }
        }
        // Count and numbered keys have to agree, since loops like the ones above walk from 0 up to
        // the count.
        target.insert(QLatin1String(TARGET_BUILD_CONFIGURATION_COUNT), buildConfigurations.size());
        for (int i = 0; i < buildConfigurations.size(); ++i)
            target.insert(numbered(TARGET_BUILD_CONFIGURATION, i), buildConfigurations.at(i));
        result.insert(targetKey, target);
    }
    return result;
}

UserFileVersion16Upgrader::AndroidDeployStepInfo
UserFileVersion16Upgrader::findAndroidDeploySteps(const QVariantMap &deployConfiguration) const
{
    AndroidDeployStepInfo info;
    info.defaultDisplayName
        = deployConfiguration.value(QLatin1String(DEFAULT_DISPLAY_NAME)).toString();
    info.displayName = deployConfiguration.value(QLatin1String(DISPLAY_NAME)).toString();
    // Just list 0 is searched, the same one that dropPackageInstallationStep() edits. If it is
    // missing, the empty map gives a count of 0 and the info comes back with both steps empty.
    const QVariantMap list = deployConfiguration.value(numbered(BC_STEP_LIST, 0)).toMap();
    const int count = list.value(QLatin1String(STEP_LIST_STEPS_COUNT)).toInt();
    for (int i = 0; i < count; ++i) {
        const QVariantMap step = list.value(numbered(STEP_LIST_STEP, i)).toMap();
        const QString id = step.value(QLatin1String(CONFIGURATION_ID)).toString();
        if (id == QLatin1String(FormerIds::QMAKE_ANDROID_DEPLOY_QT_STEP))
            info.deployQtStep = step;
        else if (id == QLatin1String(FormerIds::QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP))
            info.packageInstallationStep = step;
        // Until both are found, a further step with an id already seen replaces the earlier one;
        // after that the remaining steps are not looked at.
        if (!info.deployQtStep.isEmpty() && !info.packageInstallationStep.isEmpty())
            break;
    }
    return info;
}

// Closes the gaps by moving the kept steps down. With the installation step at 0, the Qt deploy
// step at 1 and another at 2, the last two move to 0 and 1, the count becomes 2 and key 2 is
// removed. All steps with the installation id go, not just the one recorded in the info.
QVariantMap
UserFileVersion16Upgrader::dropPackageInstallationStep(QVariantMap deployConfiguration) const
{
    const QString listKey = numbered(BC_STEP_LIST, 0);
    QVariantMap list = deployConfiguration.value(listKey).toMap();
    const int count = list.value(QLatin1String(STEP_LIST_STEPS_COUNT)).toInt();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const QVariantMap step = list.value(numbered(STEP_LIST_STEP, i)).toMap();
        if (step.value(QLatin1String(CONFIGURATION_ID)).toString()
                != QLatin1String(FormerIds::QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP)) {
            // kept never runs ahead of i, so a write lands on a step that has already been read.
            list.insert(numbered(STEP_LIST_STEP, kept++), step);
        }
    }
    list.insert(QLatin1String(STEP_LIST_STEPS_COUNT), kept);
    // The slots past the new count still hold old entries, which would otherwise stay in the map
    // as leftovers.
    for (int i = kept; i < count; ++i)
        list.remove(numbered(STEP_LIST_STEP, i));
    // list is a copy of the nested map, so the edits count just once it is put back.
    deployConfiguration.insert(listKey, list);
    return deployConfiguration;
}

// Appends an installation step and an APK step to the build list of one configuration, and makes
// its names distinct when several copies are made. Step lists with another id pass through
// unchanged.
QVariantMap UserFileVersion16Upgrader::addAndroidBuildSteps(QVariantMap buildConfiguration,
                                                            const AndroidDeployStepInfo &info,
                                                            bool several) const
{
    // Combines the given id with the names and enabled state of an old step. Further settings of
    // the old step are not carried over; the APK step below has to copy its own.
    const auto namedStep = [](Core::Id id, const QVariantMap &old) {
        QVariantMap step;
        step.insert(QLatin1String(CONFIGURATION_ID), id.toSetting());
        step.insert(QLatin1String(DISPLAY_NAME), old.value(QLatin1String(DISPLAY_NAME)).toString());
        step.insert(QLatin1String(DEFAULT_DISPLAY_NAME),
                    old.value(QLatin1String(DEFAULT_DISPLAY_NAME)).toString());
        step.insert(QLatin1String(STEP_ENABLED), old.value(QLatin1String(STEP_ENABLED)).toBool());
        return step;
    };

    const int listCount = buildConfiguration.value(QLatin1String(BC_STEP_LIST_COUNT)).toInt();
    for (int g = 0; g < listCount; ++g) {
        const QString listKey = numbered(BC_STEP_LIST, g);
        QVariantMap list = buildConfiguration.value(listKey).toMap();
        // A list without an id compares unequal as well and is left alone.
        if (list.value(QLatin1String(CONFIGURATION_ID)) != text("ProjectExplorer.BuildSteps.Build"))
            continue;
        const int count = list.value(QLatin1String(STEP_LIST_STEPS_COUNT)).toInt();
        // count keeps the old number, which is the index of the first free slot. With 3 steps
        // present, the new ones go to 3 and 4 and the stored count becomes 5.
        list.insert(QLatin1String(STEP_LIST_STEPS_COUNT), count + 2);

        const QVariantMap installation
            = namedStep(FormerIds::QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP,
                        info.packageInstallationStep);
        const QVariantMap &deployQt = info.deployQtStep;
        // Names and settings come from the Qt deploy step, which itself remains in the deploy
        // configuration.
        QVariantMap apk = namedStep(FormerIds::QMAKE_ANDROID_BUILD_APK_STEP, deployQt);
        const QString inputFile = QLatin1String(FormerIds::QMAKE_ANDROID_INPUT_FILE);
        const QString deployAction = QLatin1String(FormerIds::QMAKE_ANDROID_DEPLOY_ACTION);
        const QString keystore = QLatin1String(FormerIds::QMAKE_ANDROID_KEYSTORE_LOCATION);
        const QString targetSdk = QLatin1String(FormerIds::QMAKE_ANDROID_TARGET_SDK);
        const QString verbose = QLatin1String(FormerIds::QMAKE_ANDROID_VERBOSE_OUTPUT);
        // The conversions fix the stored types, so a setting the old step lacks is written as an
        // empty string, 0 or false instead of an invalid value.
        apk.insert(inputFile, deployQt.value(inputFile).toString());
        apk.insert(deployAction, deployQt.value(deployAction).toInt());
        apk.insert(keystore, deployQt.value(keystore).toString());
        apk.insert(targetSdk, deployQt.value(targetSdk).toString());
        apk.insert(verbose, deployQt.value(verbose).toBool());

        list.insert(numbered(STEP_LIST_STEP, count), installation);
        list.insert(numbered(STEP_LIST_STEP, count + 1), apk);
        buildConfiguration.insert(listKey, list);
    }

    // The copies made from one build configuration would otherwise carry the same name. A single
    // copy keeps its names.
    if (several) {
        const QString displayNameKey = QLatin1String(DISPLAY_NAME);
        const QString defaultNameKey = QLatin1String(DEFAULT_DISPLAY_NAME);
        const QString defaultName = buildConfiguration.value(defaultNameKey).toString();
        QString name = buildConfiguration.value(displayNameKey).toString();
        // Without this fallback the combined name would begin with the separator.
        if (name.isEmpty())
            name = defaultName;
        const QString deployName = info.displayName.isEmpty() ? info.defaultDisplayName
                                                              : info.displayName;
        // With no display name, default name "Debug", and a deploy configuration shown as "Phone"
        // whose default name is "Deploy", the result is "Debug - Phone" with the default name
        // "Debug - Deploy".
        buildConfiguration.insert(displayNameKey, name + QLatin1String(" - ") + deployName);
        buildConfiguration.insert(defaultNameKey,
                                  defaultName + QLatin1String(" - ") + info.defaultDisplayName);
    }
    return buildConfiguration;
}

// --- Version 17: the sticky keys reach every map

class UserFileVersion17Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 17; }
    QString versionName() const override { return QLatin1String("3.3-pre2"); }
    // Takes the list from the top of the map and sets it anew on each call, so nothing carries
    // over from an earlier map. With no keys to spread, the map is returned as it came, without
    // empty lists added.
    QVariantMap upgrade(const QVariantMap &map) override
    {
        m_stickyKeys = map.value(QLatin1String("UserStickyKeys")).toList();
        if (m_stickyKeys.isEmpty())
            return map;
        return spreadStickyKeys(map).toMap();
    }

    // Rebuilds the value from the leaves up and puts the sticky keys into each map it enters.
    // Unlike renameKeysInTree() it also goes through lists, so list levels count towards depth
    // too.
    QVariant spreadStickyKeys(const QVariant &value, int depth = 0) const
    {
        // The root map has depth 0; a value nested deeper than maxDepth is returned whole and gets
        // no sticky keys.
        if (depth > maxDepth)
            return value;
        if (value.type() == QVariant::Map) {
            QVariantMap result;
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                result.insert(it.key(), spreadStickyKeys(it.value(), depth + 1));
            // Comes after the loop so that the top list replaces a UserStickyKeys entry the map
            // already had.
            result.insert(QLatin1String("UserStickyKeys"), m_stickyKeys);
            return result;
        }
        // A StringList is a different type and falls through to the end, which loses nothing
        // because it can hold no maps.
        if (value.type() == QVariant::List) {
            QVariantList result;
            for (const QVariant &element : value.toList())
                result.append(spreadStickyKeys(element, depth + 1));
            return result;
        }
        return value;
    }

private:
    // Set by upgrade() before the walk and just read during it.
    QVariantList m_stickyKeys;
};

} // namespace

// The position in the list gives the order, so a new step belongs at its place by version: 13 and
// 17 find their keys under the names that 12 and 15 produce.
VersionUpgraders createUserFileUpgraders12To17()
{
    VersionUpgraders upgraders;
    upgraders.push_back(std::make_unique<UserFileVersion12Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion13Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion14Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion15Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion16Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion17Upgrader>());
    return upgraders;
}

} // namespace Internal
} // namespace ProjectExplorer
