#pragma once

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QString>
#include <QVariantMap>

// Project settings documents ("OrbelinProject") as fixtures: written at once,
// read back whole (an empty map when unreadable).
namespace TestLib {

inline bool writeSettingsFile(const QString &path, const QVariantMap &map)
{
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(path),
                                           QLatin1String("OrbelinProject"));
    return writer.save(map, nullptr);
}

inline QVariantMap readSettingsFile(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    reader.load(Utils::FileName::fromString(path));
    return reader.restoreValues();
}

} // namespace TestLib
