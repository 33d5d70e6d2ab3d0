/*
 * Turns user settings maps of older versions into newer layouts, one small step per version. Each
 * upgrader takes a whole map and returns a new one, and only version 1 needs to know the project.
 * The steps build on each other: version 4 may create a first deploy step, version 5 appends
 * another, version 6 moves them into a deploy configuration and version 9 sets a new id on the
 * deploy configurations of former mobile devices. createUserFileUpgraders() returns the upgraders
 * in ascending order, which the insertion of version 11 relies on.
 */
#include "userfileupgraders_p.h"

#include "formerids.h"
#include "project.h"
#include "userfileaccessor.h"

#include <core/id.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <memory>

namespace ProjectExplorer {
namespace Internal {

using namespace UserFileUpgrade;

namespace {

// Matches only the device target of platform A, so the emulator target of that platform passes
// through versions 4 and 5 unchanged. Version 9 covers more platforms and does its own check.
bool isMobileDeviceTarget(const QVariantMap &target)
{
    return target.value(QLatin1String(CONFIGURATION_ID)) == text(FormerIds::MOBILE_A_DEVICE_TARGET);
}

// --- Version 1: project-level configurations move into targets

class UserFileVersion1Upgrader : public VersionUpgrader
{
public:
    explicit UserFileVersion1Upgrader(UserFileAccessor *accessor) : m_accessor(accessor) {}
    int version() const override { return 1; }
    QString versionName() const override { return QLatin1String("1.3+git"); }
    QVariantMap upgrade(const QVariantMap &map) override;

private:
    UserFileAccessor *m_accessor;
};

// Builds the new map in three passes: the target count and active target, one target per id, then
// the project keys that were not moved. Every target gets a full copy of the configurations, so a
// qmake project with two build configurations ends up with three targets that hold both. An
// unknown project type gives an empty map.
QVariantMap UserFileVersion1Upgrader::upgrade(const QVariantMap &map)
{
    ORB_ASSERT(m_accessor && m_accessor->project(), return {});
    const Core::Id projectId = m_accessor->project()->id();
    // The order of the ids fixes the target numbers. Target 0 is made the active one below, so the
    // desktop target comes first for qmake.
    QList<const char *> targetIds;
    if (projectId == "GenericProjectManager.GenericProject")
        targetIds = {"GenericProjectManager.GenericTarget"};
    else if (projectId == FormerIds::CMAKE_PROJECT)
        targetIds = {FormerIds::CMAKE_DESKTOP_TARGET};
    else if (projectId == FormerIds::QMAKE_PROJECT)
        targetIds = {FormerIds::QMAKE_DESKTOP_TARGET, FormerIds::MOBILE_A_EMULATOR_TARGET,
                     FormerIds::MOBILE_A_DEVICE_TARGET};
    else if (projectId == FormerIds::QML_PROJECT)
        targetIds = {FormerIds::QML_TARGET};
    else
        return {};

    QVariantMap result;
    result.insert(QLatin1String("ProjectExplorer.Project.ActiveTarget"), 0);
    result.insert(QLatin1String(TARGET_COUNT), targetIds.size());

    const QString shadowBuildKey = QLatin1String(FormerIds::QMAKE_BUILD_CONFIGURATION_SHADOW_BUILD);
    const int buildCount
        = map.value(QLatin1String("ProjectExplorer.Project.BuildConfigurationCount")).toInt();
    const int runCount
        = map.value(QLatin1String("ProjectExplorer.Project.RunConfigurationCount")).toInt();
    // These keys get a new name and keep their value. One that is absent from the old map stays
    // absent, unlike the build count, which is written even when it is 0.
    const QList<QPair<const char *, const char *>> copied = {
        {"ProjectExplorer.Project.ActiveBuildConfiguration",
         "ProjectExplorer.Target.ActiveBuildConfiguration"},
        {"ProjectExplorer.Project.ActiveRunConfiguration",
         "ProjectExplorer.Target.ActiveRunConfiguration"},
        {"ProjectExplorer.Project.RunConfigurationCount",
         "ProjectExplorer.Target.RunConfigurationCount"}};

    for (int i = 0; i < targetIds.size(); ++i) {
        QVariantMap target;
        target.insert(QLatin1String(CONFIGURATION_ID), text(targetIds.at(i)));
        target.insert(QLatin1String(TARGET_BUILD_CONFIGURATION_COUNT), buildCount);
        for (int m = 0; m < buildCount; ++m) {
            const auto it
                = map.constFind(numbered("ProjectExplorer.Project.BuildConfiguration.", m));
            // A gap stays a gap, so the active index copied below still points at the same
            // configuration. With a count of 3 and number 1 missing, the target holds 0 and 2 and
            // the count remains 3.
            if (it == map.cend())
                continue;
            QVariantMap bc = it.value().toMap();
            if (!bc.contains(shadowBuildKey))
                bc.insert(shadowBuildKey, false);
            target.insert(numbered(TARGET_BUILD_CONFIGURATION, m), bc);
        }
        for (int n = 0; n < runCount; ++n) {
            const auto it = map.constFind(numbered("ProjectExplorer.Project.RunConfiguration.", n));
            if (it != map.cend())
                target.insert(numbered(TARGET_RUN_CONFIGURATION, n), it.value());
        }
        for (const auto &keys : copied) {
            const auto it = map.constFind(QLatin1String(keys.first));
            if (it != map.cend())
                target.insert(QLatin1String(keys.second), it.value());
        }
        result.insert(numbered(TARGET_PREFIX, i), target);
    }

    // Both prefixes end in a dot and so do not match the count keys, which is why those are listed
    // by name. A moved key left out of this condition would end up in both places.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("ProjectExplorer.Project.ActiveBuildConfiguration")
                || key == QLatin1String("ProjectExplorer.Project.BuildConfigurationCount")
                || key == QLatin1String("ProjectExplorer.Project.ActiveRunConfiguration")
                || key == QLatin1String("ProjectExplorer.Project.RunConfigurationCount")
                || startsWith(key, "ProjectExplorer.Project.BuildConfiguration.")
                || startsWith(key, "ProjectExplorer.Project.RunConfiguration.")) {
            continue;
        }
        result.insert(key, it.value());
    }
    return result;
}

// --- Version 2: one set of environment keys for all build configurations

class UserFileVersion2Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 2; }
    QString versionName() const override { return QLatin1String("2.0-alpha+git"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        // The CMake and the qmake spelling of each setting lead to the same new key, so four old
        // keys become two.
        return renameKeysDeep(
            {{QLatin1String(FormerIds::CMAKE_BUILD_CONFIGURATION_USER_ENVIRONMENT_CHANGES),
              QLatin1String("ProjectExplorer.BuildConfiguration.UserEnvironmentChanges")},
             {QLatin1String(FormerIds::CMAKE_BUILD_CONFIGURATION_CLEAR_SYSTEM_ENVIRONMENT),
              QLatin1String("ProjectExplorer.BuildConfiguration.ClearSystemEnvironment")},
             {QLatin1String(FormerIds::QMAKE_BUILD_CONFIGURATION_USER_ENVIRONMENT_CHANGES),
              QLatin1String("ProjectExplorer.BuildConfiguration.UserEnvironmentChanges")},
             {QLatin1String(FormerIds::QMAKE_BUILD_CONFIGURATION_CLEAR_SYSTEM_ENVIRONMENT),
              QLatin1String("ProjectExplorer.BuildConfiguration.ClearSystemEnvironment")}},
            map);
    }
};

// --- Versions 3 and 7: target values are always maps

class TargetsAsMapsUpgrader : public VersionUpgrader
{
public:
    QVariantMap upgrade(const QVariantMap &map) override
    {
        // The callback returns its argument, so the only effect is what forEachTarget() itself
        // does when it writes the targets back.
        return forEachTarget(map, [](const QVariantMap &target) { return target; });
    }
};

class UserFileVersion3Upgrader : public TargetsAsMapsUpgrader
{
public:
    int version() const override { return 3; }
    QString versionName() const override { return QLatin1String("2.0-alpha2+git"); }
};

// --- Version 4: platform A packaging and signing become deploy steps

class UserFileVersion4Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 4; }
    QString versionName() const override { return QLatin1String("2.1pre1"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return forEachTarget(map, [](const QVariantMap &target) {
            if (!isMobileDeviceTarget(target))
                return target;
            QVariantMap result;
            // Run configurations are rewritten only when they have the mobile id; others reach the
            // last branch and are copied. Build configurations are rewritten whatever their id.
            for (auto it = target.cbegin(); it != target.cend(); ++it) {
                if (startsWith(it.key(), TARGET_RUN_CONFIGURATION)
                        && it.value().toMap().value(QLatin1String(CONFIGURATION_ID)).toString()
                               == QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION)) {
                    result.insert(it.key(), movedProFile(it.value().toMap()));
                } else if (startsWith(it.key(), TARGET_BUILD_CONFIGURATION)) {
                    result.insert(it.key(), withDeployStep(it.value().toMap()));
                } else {
                    result.insert(it.key(), it.value());
                }
            }
            return result;
        });
    }

private:
    // The old key has nothing in front of its dot. The new one puts the run configuration's id
    // there, and all other keys are copied.
    static QVariantMap movedProFile(const QVariantMap &rc)
    {
        QVariantMap result;
        for (auto it = rc.cbegin(); it != rc.cend(); ++it) {
            if (it.key() == QLatin1String(".ProFile"))
                result.insert(QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION)
                                  + QLatin1String(".ProFile"),
                              it.value());
            else
                result.insert(it.key(), it.value());
        }
        return result;
    }

    // Takes the signing or packaging step out of the build steps and makes it deploy step 0. The
    // other steps wait in kept until it is known whether one was moved. With a count of 3 and the
    // signing step at 1, build steps 0 and 2 become 0 and 1, the build count becomes 2 and the
    // deploy count 1.
    static QVariantMap withDeployStep(const QVariantMap &bc)
    {
        QVariantMap result;
        QList<QPair<int, QVariantMap>> kept;
        bool moved = false;
        for (auto it = bc.cbegin(); it != bc.cend(); ++it) {
            if (!startsWith(it.key(), BC_BUILD_STEP)) {
                result.insert(it.key(), it.value());
                continue;
            }
            const QVariantMap step = it.value().toMap();
            const QString id = step.value(QLatin1String(CONFIGURATION_ID)).toString();
            if (id == QLatin1String(FormerIds::MOBILE_B_SIGNING_STEP)
                    || id == QLatin1String(FormerIds::MOBILE_PACKAGE_CREATION_STEP)) {
                result.insert(QLatin1String(BC_DEPLOY_STEP) + QLatin1Char('0'), step);
                moved = true;
                continue;
            }
            bool ok = false;
            // A key without a number after the prefix cannot be ordered, so it is copied under its
            // old name and takes no part in the renumbering.
            const int number = it.key().mid(int(qstrlen(BC_BUILD_STEP))).toInt(&ok);
            if (ok)
                kept.append({number, step});
            else
                result.insert(it.key(), step);
        }
        if (!moved) {
            for (const auto &step : qAsConst(kept))
                result.insert(numbered(BC_BUILD_STEP, step.first), step.second);
            return result;
        }
        // Close the gaps so that the lowered count still reaches every step;
        // steps past the old count were never read and keep their numbers.
        const int oldCount = bc.value(QLatin1String(BC_BUILD_STEPS_COUNT)).toInt();
        // The map iterates its keys as text, where 10 comes before 2. Sorting by number keeps step
        // 2 ahead of step 10.
        std::sort(kept.begin(), kept.end(),
                  [](const QPair<int, QVariantMap> &a, const QPair<int, QVariantMap> &b) {
                      return a.first < b.first;
                  });
        int count = 0;
        for (const auto &step : qAsConst(kept)) {
            // New numbers never exceed the old ones, so renumbered steps cannot land on a step
            // past the old count. With an old count of 3, step 5 stays at 5.
            if (step.first < oldCount)
                result.insert(numbered(BC_BUILD_STEP, count++), step.second);
            else
                result.insert(numbered(BC_BUILD_STEP, step.first), step.second);
        }
        // Both inserts replace counts that the first loop may have copied, so they have to come
        // after it.
        result.insert(QLatin1String(BC_DEPLOY_STEPS_COUNT), 1);
        result.insert(QLatin1String(BC_BUILD_STEPS_COUNT), count);
        return result;
    }
};

// --- Version 5: platform A build configurations gain its deploy step

class UserFileVersion5Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 5; }
    QString versionName() const override { return QLatin1String("2.1pre2"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return forEachTarget(map, [](const QVariantMap &target) {
            if (!isMobileDeviceTarget(target))
                return target;
            return forEachWithPrefix(target, TARGET_BUILD_CONFIGURATION, [](QVariantMap bc) {
                // The count is also the next free number. After version 4 moved a step it is 1, so
                // this step goes to number 1 and the count becomes 2. Without a count, toInt()
                // gives 0 and the step goes to number 0.
                const int count = bc.value(QLatin1String(BC_DEPLOY_STEPS_COUNT)).toInt();
                const QVariantMap step
                    = {{QLatin1String(CONFIGURATION_ID), text(FormerIds::MOBILE_DEPLOY_STEP)}};
                bc.insert(numbered(BC_DEPLOY_STEP, count), step);
                bc.insert(QLatin1String(BC_DEPLOY_STEPS_COUNT), count + 1);
                return bc;
            });
        });
    }
};

// --- Version 6: step lists and one deploy configuration per target

class UserFileVersion6Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 6; }
    QString versionName() const override { return QLatin1String("2.1pre3"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return forEachTarget(map, [](const QVariantMap &target) { return upgradeTarget(target); });
    }

private:
    // Starts a list with its name and id only. The steps and their count are added from the build
    // configuration, and if that has no count, the list has none either.
    static QVariantMap stepList(const char *displayName, const char *id)
    {
        QVariantMap list;
        list.insert(QLatin1String(DISPLAY_NAME), text(displayName));
        list.insert(QLatin1String(CONFIGURATION_ID), text(id));
        return list;
    }

    // Splits up each build configuration: build and clean steps go to two lists inside it, while
    // deploy steps leave it for one deploy configuration of the whole target. Keys that are
    // neither steps nor step counts stay where they are.
    static QVariantMap upgradeTarget(const QVariantMap &target)
    {
        QVariantMap result;
        // All build configurations of the target feed this one list.
        QVariantMap deployList;
        QString deployName = QCoreApplication::translate("ProjectExplorer::UserFileHandler",
                                                         "No deployment");
        for (auto it = target.cbegin(); it != target.cend(); ++it) {
            // This only picks the name; without a continue, the id itself is still copied by the
            // next branch. deployName is read after the loop, so the position of the id among the
            // keys does not matter.
            if (it.key() == QLatin1String(CONFIGURATION_ID)
                    && it.value().toString() == QLatin1String(FormerIds::MOBILE_A_DEVICE_TARGET)) {
                deployName = QCoreApplication::translate("ProjectExplorer::UserFileHandler",
                                                         "Deploy to Mobile Device");
            }
            if (!startsWith(it.key(), TARGET_BUILD_CONFIGURATION)) {
                result.insert(it.key(), it.value());
                continue;
            }
            const QVariantMap bc = it.value().toMap();
            QVariantMap buildList = stepList("Build", "ProjectExplorer.BuildSteps.Build");
            QVariantMap cleanList = stepList("Clean", "ProjectExplorer.BuildSteps.Clean");
            QVariantMap newBc;
            const QString stepKey = QLatin1String(STEP_LIST_STEP);
            const QString countKey = QLatin1String(STEP_LIST_STEPS_COUNT);
            // mid() drops the old prefix and keeps the number, so build step 3 becomes step 3 of
            // the build list. In the shared deploy list, a later build configuration in key order
            // replaces steps of the same number, and the count, of an earlier one.
            for (auto b = bc.cbegin(); b != bc.cend(); ++b) {
                const QString &key = b.key();
                if (startsWith(key, BC_BUILD_STEP))
                    buildList.insert(stepKey + key.mid(int(qstrlen(BC_BUILD_STEP))), b.value());
                else if (startsWith(key, BC_BUILD_STEPS_COUNT))
                    buildList.insert(countKey, b.value());
                else if (startsWith(key, BC_CLEAN_STEP))
                    cleanList.insert(stepKey + key.mid(int(qstrlen(BC_CLEAN_STEP))), b.value());
                else if (startsWith(key, BC_CLEAN_STEPS_COUNT))
                    cleanList.insert(countKey, b.value());
                else if (startsWith(key, BC_DEPLOY_STEP))
                    deployList.insert(stepKey + key.mid(int(qstrlen(BC_DEPLOY_STEP))), b.value());
                else if (startsWith(key, BC_DEPLOY_STEPS_COUNT))
                    deployList.insert(countKey, b.value());
                else
                    newBc.insert(key, b.value());
            }
            // The numbers and the count belong together: 0 is build, 1 is clean. Both lists are
            // written even when they have no steps.
            newBc.insert(numbered(BC_STEP_LIST, 0), buildList);
            newBc.insert(numbered(BC_STEP_LIST, 1), cleanList);
            newBc.insert(QLatin1String(BC_STEP_LIST_COUNT), 2);
            result.insert(it.key(), newBc);
        }
        deployList.insert(QLatin1String(DISPLAY_NAME), text("Deploy"));
        deployList.insert(QLatin1String(CONFIGURATION_ID),
                          text("ProjectExplorer.BuildSteps.Deploy"));

        QVariantMap deployConfiguration;
        deployConfiguration.insert(numbered(BC_STEP_LIST, 0), deployList);
        deployConfiguration.insert(QLatin1String(BC_STEP_LIST_COUNT), 1);
        deployConfiguration.insert(QLatin1String(DISPLAY_NAME), deployName);
        deployConfiguration.insert(QLatin1String(CONFIGURATION_ID),
                                   text("ProjectExplorer.DefaultDeployConfiguration"));

        // Count, active index and key number all describe the same single configuration and have
        // to agree.
        result.insert(QLatin1String(TARGET_DEPLOY_CONFIGURATION_COUNT), 1);
        result.insert(QLatin1String("ProjectExplorer.Target.ActiveDeployConfiguration"), 0);
        result.insert(numbered(TARGET_DEPLOY_CONFIGURATION, 0), deployConfiguration);
        return result;
    }
};

class UserFileVersion7Upgrader : public TargetsAsMapsUpgrader
{
public:
    int version() const override { return 7; }
    QString versionName() const override { return QLatin1String("2.1pre4"); }
};

// --- Version 9: deploy configurations of former mobile devices

class UserFileVersion9Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 9; }
    QString versionName() const override { return QLatin1String("2.3pre1"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        return forEachTarget(map, [](const QVariantMap &target) {
            const QVariant id = target.value(QLatin1String(CONFIGURATION_ID));
            if (id != text(FormerIds::MOBILE_A_DEVICE_TARGET)
                    && id != text(FormerIds::MOBILE_C_DEVICE_TARGET)
                    && id != text(FormerIds::MOBILE_D_DEVICE_TARGET)) {
                return target;
            }
            // Sets the same id on every deploy configuration of the target and leaves its other
            // keys alone. dc is a copy, so it has to be returned for the change to count.
            return forEachWithPrefix(target, TARGET_DEPLOY_CONFIGURATION, [](QVariantMap dc) {
                dc.insert(QLatin1String(CONFIGURATION_ID),
                          text(FormerIds::MOBILE_DEPLOY_CONFIGURATION));
                return dc;
            });
        });
    }
};

// --- Version 10

class UserFileVersion10Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 10; }
    QString versionName() const override { return QLatin1String("2.5pre1"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        // Since version 6, steps lie in step lists inside configurations inside targets, so the
        // key is renamed throughout the whole map.
        return renameKeysDeep({{QLatin1String("ProjectExplorer.ProcessStep.Enabled"),
                                QLatin1String(STEP_ENABLED)}},
                              map);
    }
};

} // namespace

// Keep the versions ascending when adding one: the accessor's constructor inserts its own version
// 11 before the first larger one, which is why 11 is absent here. The returned list owns the
// upgraders until the accessor takes them over.
VersionUpgraders createUserFileUpgraders(UserFileAccessor *accessor)
{
    VersionUpgraders upgraders;
    upgraders.push_back(std::make_unique<UserFileVersion1Upgrader>(accessor));
    upgraders.push_back(std::make_unique<UserFileVersion2Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion3Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion4Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion5Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion6Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion7Upgrader>());
    upgraders.push_back(createUserFileVersion8Upgrader());
    upgraders.push_back(std::make_unique<UserFileVersion9Upgrader>());
    upgraders.push_back(std::make_unique<UserFileVersion10Upgrader>());
    for (std::unique_ptr<VersionUpgrader> &upgrader : createUserFileUpgraders12To17())
        upgraders.push_back(std::move(upgrader));
    return upgraders;
}

} // namespace Internal
} // namespace ProjectExplorer
