#pragma once

#include <QSettings>
#include <QString>
#include <QVariantMap>

namespace TextEditor::Internal {

// The settings-file form of a value class that has a map form: the group is
// the category followed directly by the post-fix, each key is group/key.
template <class SettingsClass>
void toSettings(const QString &postFix, const QString &category, QSettings *s,
                const SettingsClass *obj)
{
    const QString prefix = category + postFix + QLatin1Char('/');
    QVariantMap map;
    obj->toMap(prefix, &map);
    for (auto it = map.constBegin(), end = map.constEnd(); it != end; ++it)
        s->setValue(it.key(), it.value());
}

// Resets first, so that keys missing in the store read as the defaults.
template <class SettingsClass>
void fromSettings(const QString &postFix, const QString &category, const QSettings *s,
                  SettingsClass *obj)
{
    *obj = SettingsClass();
    QVariantMap map;
    const QStringList keys = s->allKeys();
    for (const QString &key : keys)
        map.insert(key, s->value(key));
    obj->fromMap(category + postFix + QLatin1Char('/'), map);
}

// A stored enumeration value outside 0 to last keeps the fallback, so that
// combo boxes showing it always have an item for it.
template <class Enum>
Enum enumFromMap(const QVariantMap &map, const QString &key, Enum fallback, Enum last)
{
    bool ok = false;
    const int value = map.value(key, int(fallback)).toInt(&ok);
    return ok && value >= 0 && value <= int(last) ? Enum(value) : fallback;
}

} // namespace TextEditor::Internal
