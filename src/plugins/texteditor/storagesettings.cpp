/*
 * Stores four clean-up flags and reads them back, either through shared settings helpers, given a
 * group name and the object, or through a variant map.
 */
#include "storagesettings.h"

#include "settingsutils.h"

namespace TextEditor {

// toMap() and fromMap() share these keys; after a key is renamed, a value stored under the old
// name is no longer found.
static const char cleanWhitespaceKey[] = "cleanWhitespace";
static const char inEntireDocumentKey[] = "inEntireDocument";
static const char addFinalNewLineKey[] = "addFinalNewLine";
static const char cleanIndentationKey[] = "cleanIndentation";
static const char groupPostfix[] = "StorageSettings";

void StorageSettings::toSettings(const QString &category, QSettings *s) const
{
    Internal::toSettings(QLatin1String(groupPostfix), category, s, this);
}

void StorageSettings::fromSettings(const QString &category, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), category, s, this);
}

// The prefix is joined to the key without a separator, so "a/" gives "a/cleanWhitespace". Entries
// under other keys stay in the map.
void StorageSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(cleanWhitespaceKey), cleanWhitespace);
    map->insert(prefix + QLatin1String(inEntireDocumentKey), inEntireDocument);
    map->insert(prefix + QLatin1String(addFinalNewLineKey), addFinalNewLine);
    map->insert(prefix + QLatin1String(cleanIndentationKey), cleanIndentation);
}

// The current value of each flag is the fallback for a missing key: a flag that is true stays true
// without an entry and turns false with a stored false.
void StorageSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    cleanWhitespace = map.value(prefix + QLatin1String(cleanWhitespaceKey), cleanWhitespace).toBool();
    inEntireDocument
        = map.value(prefix + QLatin1String(inEntireDocumentKey), inEntireDocument).toBool();
    addFinalNewLine = map.value(prefix + QLatin1String(addFinalNewLineKey), addFinalNewLine).toBool();
    cleanIndentation
        = map.value(prefix + QLatin1String(cleanIndentationKey), cleanIndentation).toBool();
}

// A flag left out here would let settings that differ in it pass as equal.
bool StorageSettings::equals(const StorageSettings &other) const
{
    return cleanWhitespace == other.cleanWhitespace && inEntireDocument == other.inEntireDocument
        && addFinalNewLine == other.addFinalNewLine && cleanIndentation == other.cleanIndentation;
}

} // namespace TextEditor
