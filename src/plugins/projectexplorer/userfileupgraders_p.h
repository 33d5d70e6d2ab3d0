/*
 * Names the keys under which targets, configurations and steps are stored, and offers helpers to
 * build, match and rewrite them. Numbered items share one scheme: a prefix ending in a dot plus an
 * index from 0, next to a key with the count. An upgrader can walk the indexes with numbered() or
 * visit the stored keys with forEachWithPrefix().
 */
#pragma once

#include "versionupgrader.h"

#include <QLatin1String>
#include <QString>
#include <QVariantMap>

// Keys and small helpers shared by the user file upgraders.

namespace ProjectExplorer {
namespace Internal {

namespace UserFileUpgrade {

// The final dot matters for prefix matching: it keeps TargetCount from being taken for a target.
const char TARGET_PREFIX[] = "ProjectExplorer.Project.Target.";
const char TARGET_COUNT[] = "ProjectExplorer.Project.TargetCount";
const char CONFIGURATION_ID[] = "ProjectExplorer.ProjectConfiguration.Id";
const char DISPLAY_NAME[] = "ProjectExplorer.ProjectConfiguration.DisplayName";
const char DEFAULT_DISPLAY_NAME[] = "ProjectExplorer.ProjectConfiguration.DefaultDisplayName";

const char TARGET_BUILD_CONFIGURATION[] = "ProjectExplorer.Target.BuildConfiguration.";
const char TARGET_BUILD_CONFIGURATION_COUNT[] = "ProjectExplorer.Target.BuildConfigurationCount";
const char TARGET_DEPLOY_CONFIGURATION[] = "ProjectExplorer.Target.DeployConfiguration.";
const char TARGET_DEPLOY_CONFIGURATION_COUNT[] = "ProjectExplorer.Target.DeployConfigurationCount";
const char TARGET_RUN_CONFIGURATION[] = "ProjectExplorer.Target.RunConfiguration.";

// Here too the dot separates names: "BuildStep." does not match "BuildStepList.0".
const char BC_BUILD_STEP[] = "ProjectExplorer.BuildConfiguration.BuildStep.";
const char BC_BUILD_STEPS_COUNT[] = "ProjectExplorer.BuildConfiguration.BuildStepsCount";
const char BC_CLEAN_STEP[] = "ProjectExplorer.BuildConfiguration.CleanStep.";
const char BC_CLEAN_STEPS_COUNT[] = "ProjectExplorer.BuildConfiguration.CleanStepsCount";
const char BC_DEPLOY_STEP[] = "ProjectExplorer.BuildConfiguration.DeployStep.";
const char BC_DEPLOY_STEPS_COUNT[] = "ProjectExplorer.BuildConfiguration.DeployStepsCount";
const char BC_STEP_LIST[] = "ProjectExplorer.BuildConfiguration.BuildStepList.";
const char BC_STEP_LIST_COUNT[] = "ProjectExplorer.BuildConfiguration.BuildStepListCount";

const char STEP_LIST_STEP[] = "ProjectExplorer.BuildStepList.Step.";
const char STEP_LIST_STEPS_COUNT[] = "ProjectExplorer.BuildStepList.StepsCount";
const char STEP_ENABLED[] = "ProjectExplorer.BuildStep.Enabled";

// numbered(TARGET_PREFIX, 0) gives "ProjectExplorer.Project.Target.0".
inline QString numbered(const char *prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

inline bool startsWith(const QString &key, const char *prefix)
{
    return key.startsWith(QLatin1String(prefix));
}

// Wraps the text as a QString variant, so that it can be compared directly with a value taken from
// a map.
inline QVariant text(const char *value)
{
    return QVariant(QString::fromLatin1(value));
}

// Rewrites the value of every key with the prefix, read as map, with f;
// other entries stay.
template<typename F>
QVariantMap forEachWithPrefix(const QVariantMap &map, const char *prefix, F f)
{
    QVariantMap result;
    // Goes by the keys present, not by a stored count, and in text order: item 10 comes before
    // item 2.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (startsWith(it.key(), prefix))
            result.insert(it.key(), f(it.value().toMap()));
        else
            result.insert(it.key(), it.value());
    }
    return result;
}

// f receives the target's map and returns its replacement; the top-level entries beside the
// targets are kept.
template<typename F>
QVariantMap forEachTarget(const QVariantMap &map, F f)
{
    return forEachWithPrefix(map, TARGET_PREFIX, f);
}

} // namespace UserFileUpgrade

std::unique_ptr<VersionUpgrader> createUserFileVersion8Upgrader();
// Versions 12 to 17, ascending.
VersionUpgraders createUserFileUpgraders12To17();

} // namespace Internal
} // namespace ProjectExplorer
