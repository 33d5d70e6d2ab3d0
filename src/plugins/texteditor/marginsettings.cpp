/*
 * Stores and loads the two margin fields under the same pair of key names, either in a QSettings
 * group named after the category or in a map with a prefix on each key.
 */
#include "marginsettings.h"

#include <QSettings>

namespace TextEditor {

// These names are in saved settings; after a rename the old values would no longer be found.
static const char showMarginKey[] = "ShowMargin";
static const char marginColumnKey[] = "MarginColumn";
static const char groupPostfix[] = "MarginSettings";

void MarginSettings::toSettings(const QString &category, QSettings *s) const
{
    s->beginGroup(category + QLatin1String(groupPostfix));
    s->setValue(QLatin1String(showMarginKey), showMargin);
    s->setValue(QLatin1String(marginColumnKey), marginColumn);
    s->endGroup();
}

void MarginSettings::fromSettings(const QString &category, const QSettings *s)
{
    // beginGroup is not const, so the path is spelled out: the category "text" reads
    // "textMarginSettings/ShowMargin", which is where toSettings writes it.
    const QString group = category + QLatin1String(groupPostfix) + QLatin1Char('/');
    *this = MarginSettings();
    showMargin = s->value(group + QLatin1String(showMarginKey), showMargin).toBool();
    marginColumn = s->value(group + QLatin1String(marginColumnKey), marginColumn).toInt();
}

void MarginSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(showMarginKey), showMargin);
    map->insert(prefix + QLatin1String(marginColumnKey), marginColumn);
}

void MarginSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // A missing key keeps the field's present value, whereas fromSettings falls back to the
    // defaults.
    showMargin = map.value(prefix + QLatin1String(showMarginKey), showMargin).toBool();
    marginColumn = map.value(prefix + QLatin1String(marginColumnKey), marginColumn).toInt();
}

bool MarginSettings::equals(const MarginSettings &other) const
{
    return showMargin == other.showMargin && marginColumn == other.marginColumn;
}

} // namespace TextEditor
