/*
 * Converts completion settings to and from named values, for keeping them between sessions. toMap
 * and fromMap work on map entries whose keys start with a caller's prefix, while toSettings and
 * fromSettings pass the object to shared helpers under the Completion group. A setting has to
 * appear in toMap, fromMap and equals alike, or it is lost on storing or its changes go unnoticed.
 */
#include "completionsettings.h"

#include "settingsutils.h"

namespace TextEditor {

// These strings are the stored names: changing one makes fromMap miss values saved under the old
// name. The text need not match the field, as AutoInsertBraces holds autoInsertBrackets.
static const char caseSensitivityKey[] = "CaseSensitivity";
static const char completionTriggerKey[] = "CompletionTrigger";
static const char automaticProposalTimeoutKey[] = "AutomaticProposalTimeout";
static const char autoInsertBracesKey[] = "AutoInsertBraces";
static const char surroundingAutoBracketsKey[] = "SurroundingAutoBrackets";
static const char partiallyCompleteKey[] = "PartiallyComplete";
static const char spaceAfterFunctionNameKey[] = "SpaceAfterFunctionName";
static const char autoSplitStringsKey[] = "AutoSplitStrings";
static const char groupPostfix[] = "Completion";

void CompletionSettings::toSettings(const QString &prefix, QSettings *s) const
{
    Internal::toSettings(QLatin1String(groupPostfix), prefix, s, this);
}

void CompletionSettings::fromSettings(const QString &prefix, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), prefix, s, this);
}

// The prefix is joined without a separator: "My" gives "MyCaseSensitivity". Enumerations go in as
// int, the form fromMap reads. Entries under other keys stay in the map.
void CompletionSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(caseSensitivityKey), int(caseSensitivity));
    map->insert(prefix + QLatin1String(completionTriggerKey), int(completionTrigger));
    map->insert(prefix + QLatin1String(automaticProposalTimeoutKey), automaticProposalTimeoutInMs);
    map->insert(prefix + QLatin1String(autoInsertBracesKey), autoInsertBrackets);
    map->insert(prefix + QLatin1String(surroundingAutoBracketsKey), surroundingAutoBrackets);
    map->insert(prefix + QLatin1String(partiallyCompleteKey), partiallyComplete);
    map->insert(prefix + QLatin1String(spaceAfterFunctionNameKey), spaceAfterFunctionName);
    map->insert(prefix + QLatin1String(autoSplitStringsKey), autoSplitStrings);
}

// Stored enumeration values are taken as they are, even outside the known range.
void CompletionSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // The fallback is the field's present value, so a missing key changes nothing: a timeout of
    // 400 stays 400.
    const auto value = [&](const char *key, const QVariant &fallback) {
        return map.value(prefix + QLatin1String(key), fallback);
    };
    // The fallback covers only missing keys. A stored value that is no number makes toInt return
    // 0.
    caseSensitivity = CaseSensitivity(value(caseSensitivityKey, int(caseSensitivity)).toInt());
    completionTrigger
        = CompletionTrigger(value(completionTriggerKey, int(completionTrigger)).toInt());
    automaticProposalTimeoutInMs
        = value(automaticProposalTimeoutKey, automaticProposalTimeoutInMs).toInt();
    // toBool also accepts text, as some settings formats store it: "false", "0" and empty text
    // give false, other text true.
    autoInsertBrackets = value(autoInsertBracesKey, autoInsertBrackets).toBool();
    surroundingAutoBrackets = value(surroundingAutoBracketsKey, surroundingAutoBrackets).toBool();
    partiallyComplete = value(partiallyCompleteKey, partiallyComplete).toBool();
    spaceAfterFunctionName = value(spaceAfterFunctionNameKey, spaceAfterFunctionName).toBool();
    autoSplitStrings = value(autoSplitStringsKey, autoSplitStrings).toBool();
}

bool CompletionSettings::equals(const CompletionSettings &other) const
{
    return caseSensitivity == other.caseSensitivity
        && completionTrigger == other.completionTrigger
        && automaticProposalTimeoutInMs == other.automaticProposalTimeoutInMs
        && autoInsertBrackets == other.autoInsertBrackets
        && surroundingAutoBrackets == other.surroundingAutoBrackets
        && partiallyComplete == other.partiallyComplete
        && spaceAfterFunctionName == other.spaceAfterFunctionName
        && autoSplitStrings == other.autoSplitStrings;
}

} // namespace TextEditor
