/*
 * Compares, loads and saves the settings record, driven mainly by one table that pairs each
 * boolean member with its storage key. Reading starts from a default record and overwrites it with
 * what is stored, so gaps keep their defaults. The line limit, the stop mode and the environment
 * id are not booleans and are handled separately in each of the three operations.
 */
#include "projectexplorersettings.h"

#include <QSettings>

namespace ProjectExplorer {
namespace Internal {

namespace {

// The key strings are the storage format: after a change to one, the value saved under the old
// name is no longer found and the default applies.
const char buildBeforeDeployKey[] = "ProjectExplorer/Settings/BuildBeforeDeploy";
const char deployBeforeRunKey[] = "ProjectExplorer/Settings/DeployBeforeRun";
const char saveBeforeBuildKey[] = "ProjectExplorer/Settings/SaveBeforeBuild";
const char showCompilerOutputKey[] = "ProjectExplorer/Settings/ShowCompilerOutput";
const char showRunOutputKey[] = "ProjectExplorer/Settings/ShowRunOutput";
const char showDebugOutputKey[] = "ProjectExplorer/Settings/ShowDebugOutput";
const char cleanOldAppOutputKey[] = "ProjectExplorer/Settings/CleanOldAppOutput";
const char mergeStdErrAndStdOutKey[] = "ProjectExplorer/Settings/MergeStdErrAndStdOut";
const char wrapAppOutputKey[] = "ProjectExplorer/Settings/WrapAppOutput";
const char useJomKey[] = "ProjectExplorer/Settings/UseJom";
const char autoRestoreLastSessionKey[] = "ProjectExplorer/Settings/AutoRestoreLastSession";
const char promptToStopRunControlKey[] = "ProjectExplorer/Settings/PromptToStopRunControl";
const char maxAppOutputLinesKey[] = "ProjectExplorer/Settings/MaxAppOutputLines";
const char stopBeforeBuildKey[] = "ProjectExplorer/Settings/StopBeforeBuild";
const char environmentIdKey[] = "ProjectExplorer/Settings/EnvironmentId";

// The flags in the order they are read and written.
using Flag = bool ProjectExplorerSettings::*;
// Comparison, reading and writing all loop over this table, so a new switch needs a row here.
// Without one it would not be saved, and a change to it alone would look like no change.
const struct { const char *key; Flag flag; } flags[] = {
    {buildBeforeDeployKey, &ProjectExplorerSettings::buildBeforeDeploy},
    {deployBeforeRunKey, &ProjectExplorerSettings::deployBeforeRun},
    {saveBeforeBuildKey, &ProjectExplorerSettings::saveBeforeBuild},
    {showCompilerOutputKey, &ProjectExplorerSettings::showCompilerOutput},
    {showRunOutputKey, &ProjectExplorerSettings::showRunOutput},
    {showDebugOutputKey, &ProjectExplorerSettings::showDebugOutput},
    {cleanOldAppOutputKey, &ProjectExplorerSettings::cleanOldAppOutput},
    {mergeStdErrAndStdOutKey, &ProjectExplorerSettings::mergeStdErrAndStdOut},
    {wrapAppOutputKey, &ProjectExplorerSettings::wrapAppOutput},
    {useJomKey, &ProjectExplorerSettings::useJom},
    {autoRestoreLastSessionKey, &ProjectExplorerSettings::autoRestoreLastSession},
    {promptToStopRunControlKey, &ProjectExplorerSettings::promptToStopRunControl},
};

} // namespace

// The plugin drops an update that compares equal, so each member has to take part here, through
// the table or by name.
bool operator==(const ProjectExplorerSettings &p1, const ProjectExplorerSettings &p2)
{
    for (const auto &f : flags) {
        if (p1.*f.flag != p2.*f.flag)
            return false;
    }
    return p1.maxAppOutputLines == p2.maxAppOutputLines
           && p1.stopBeforeBuild == p2.stopBeforeBuild
           && p1.environmentId == p2.environmentId;
}

bool operator!=(const ProjectExplorerSettings &p1, const ProjectExplorerSettings &p2)
{
    return !(p1 == p2);
}

ProjectExplorerSettings readProjectExplorerSettings(const QSettings *settings)
{
    ProjectExplorerSettings pes;
    if (!settings)
        return pes;
    // The fallback is the member's own default: with no stored value, useJom stays true and
    // saveBeforeBuild stays false.
    for (const auto &f : flags)
        pes.*f.flag = settings->value(QLatin1String(f.key), pes.*f.flag).toBool();
    pes.maxAppOutputLines
        = settings->value(QLatin1String(maxAppOutputLinesKey), pes.maxAppOutputLines).toInt();
    pes.environmentId
        = QUuid(settings->value(QLatin1String(environmentIdKey)).toByteArray());
    // A missing or malformed id parses as null and is replaced by a random one, which lasts beyond
    // this run only if the record is written back.
    if (pes.environmentId.isNull())
        pes.environmentId = QUuid::createUuid();
    // The INI file hands back text: "-1" is no unsigned number, so read it
    // signed and compare it unsigned, which rejects negative values too.
    bool ok = false;
    // A stored "2" gives StopAll. "-1" becomes 4294967295, which is above 2, and "abc" clears ok;
    // both end as StopSameProject. A missing entry reads as 1, the same mode.
    const uint stop = uint(settings->value(QLatin1String(stopBeforeBuildKey), 1).toInt(&ok));
    pes.stopBeforeBuild = !ok || stop > ProjectExplorerSettings::StopAll
            ? ProjectExplorerSettings::StopSameProject
            : ProjectExplorerSettings::StopBeforeBuild(stop);
    return pes;
}

void writeProjectExplorerSettings(const ProjectExplorerSettings &pes, QSettings *settings)
{
    if (!settings)
        return;
    for (const auto &f : flags)
        settings->setValue(QLatin1String(f.key), pes.*f.flag);
    settings->setValue(QLatin1String(maxAppOutputLinesKey), pes.maxAppOutputLines);
    // Saved as a plain number, 0 to 2, which is what the reader parses.
    settings->setValue(QLatin1String(stopBeforeBuildKey), int(pes.stopBeforeBuild));
    settings->setValue(QLatin1String(environmentIdKey), pes.environmentId.toByteArray());
}

} // namespace Internal
} // namespace ProjectExplorer
