/*
 * Saves and loads the byte order mark mode as a number under a fixed group, passing an empty
 * category to the shared settings helpers.
 */
#include "extraencodingsettings.h"

#include "settingsutils.h"

namespace TextEditor {

static const char utf8BomBehaviorKey[] = "Utf8BomBehavior";
static const char groupPostfix[] = "EditorManager";

void ExtraEncodingSettings::toSettings(const QString &, QSettings *s) const
{
    Internal::toSettings(QLatin1String(groupPostfix), QString(), s, this);
}

void ExtraEncodingSettings::fromSettings(const QString &, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), QString(), s, this);
}

void ExtraEncodingSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    // Stored as an int, so the enumerators' numbers must stay as they are for existing settings.
    map->insert(prefix + QLatin1String(utf8BomBehaviorKey), int(utf8BomBehavior));
}

void ExtraEncodingSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // AlwaysDelete is the highest valid mode; a mode added after it has to take its place here to
    // be accepted.
    utf8BomBehavior = Internal::enumFromMap(map, prefix + QLatin1String(utf8BomBehaviorKey),
                                            utf8BomBehavior, AlwaysDelete);
}

bool ExtraEncodingSettings::equals(const ExtraEncodingSettings &other) const
{
    return utf8BomBehavior == other.utf8BomBehavior;
}

} // namespace TextEditor
