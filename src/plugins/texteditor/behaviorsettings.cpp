/*
 * Saves, restores and compares the mouse, navigation and tooltip options of the editor. toSettings
 * and fromSettings pass the object and a common group name to the shared settings helpers, while
 * toMap and fromMap translate between the fields and prefixed map keys. A new option needs a key,
 * a line in both map methods and a term in equals.
 */
#include "behaviorsettings.h"

#include "settingsutils.h"

namespace TextEditor {

// These strings are the stored names of the options. Renaming one makes fromMap miss the values
// saved under the old name.
static const char mouseHidingKey[] = "MouseHiding";
static const char mouseNavigationKey[] = "MouseNavigation";
static const char scrollWheelZoomingKey[] = "ScrollWheelZooming";
static const char constrainTooltipsKey[] = "ConstrainTooltips";
static const char camelCaseNavigationKey[] = "CamelCaseNavigation";
static const char keyboardTooltipsKey[] = "KeyboardTooltips";
static const char groupPostfix[] = "BehaviorSettings";

void BehaviorSettings::toSettings(const QString &category, QSettings *s) const
{
    // Has to be the same group name as in fromSettings, or saved values are not found again.
    Internal::toSettings(QLatin1String(groupPostfix), category, s, this);
}

void BehaviorSettings::fromSettings(const QString &category, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), category, s, this);
}

void BehaviorSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(mouseHidingKey), mouseHiding);
    map->insert(prefix + QLatin1String(mouseNavigationKey), mouseNavigation);
    map->insert(prefix + QLatin1String(scrollWheelZoomingKey), scrollWheelZooming);
    map->insert(prefix + QLatin1String(constrainTooltipsKey), constrainTooltips);
    map->insert(prefix + QLatin1String(camelCaseNavigationKey), camelCaseNavigation);
    map->insert(prefix + QLatin1String(keyboardTooltipsKey), keyboardTooltips);
}

void BehaviorSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // The current field value serves as the fallback, so a map without the key changes nothing:
    // camelCaseNavigation stays true on a fresh object.
    mouseHiding = map.value(prefix + QLatin1String(mouseHidingKey), mouseHiding).toBool();
    mouseNavigation = map.value(prefix + QLatin1String(mouseNavigationKey), mouseNavigation).toBool();
    scrollWheelZooming
        = map.value(prefix + QLatin1String(scrollWheelZoomingKey), scrollWheelZooming).toBool();
    constrainTooltips
        = map.value(prefix + QLatin1String(constrainTooltipsKey), constrainTooltips).toBool();
    camelCaseNavigation
        = map.value(prefix + QLatin1String(camelCaseNavigationKey), camelCaseNavigation).toBool();
    keyboardTooltips
        = map.value(prefix + QLatin1String(keyboardTooltipsKey), keyboardTooltips).toBool();
}

bool BehaviorSettings::equals(const BehaviorSettings &other) const
{
    // A field missing here would make a change to it look like no change, and the settings page
    // would neither store nor announce it.
    return mouseHiding == other.mouseHiding && mouseNavigation == other.mouseNavigation
        && scrollWheelZooming == other.scrollWheelZooming
        && constrainTooltips == other.constrainTooltips
        && camelCaseNavigation == other.camelCaseNavigation
        && keyboardTooltips == other.keyboardTooltips;
}

} // namespace TextEditor
