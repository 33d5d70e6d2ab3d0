#pragma once

#include <utils/theme.h>

#include <QHash>
#include <QMetaEnum>
#include <QSettings>
#include <QString>

namespace TestLib {

// Installs a global theme read from fileName: every colour black and every
// flag off, except the given colours, so painted marks can be told apart.
inline void installMarkTheme(const QString &fileName, const QHash<QString, QRgb> &colors)
{
    {
        QSettings ini(fileName, QSettings::IniFormat);
        const QMetaEnum roles = QMetaEnum::fromType<Utils::Theme::Color>();
        for (int i = 0; i < roles.keyCount(); ++i)
            ini.setValue(QString("Colors/") + roles.key(i), "ff000000");
        const QMetaEnum flags = QMetaEnum::fromType<Utils::Theme::Flag>();
        for (int i = 0; i < flags.keyCount(); ++i)
            ini.setValue(QString("Flags/") + flags.key(i), false);
        for (auto it = colors.cbegin(); it != colors.cend(); ++it)
            ini.setValue("Colors/" + it.key(), QString::number(it.value(), 16));
    }
    QSettings ini(fileName, QSettings::IniFormat);
    auto theme = new Utils::Theme("marks");
    theme->readSettings(ini);
    Utils::setGlobalTheme(theme);
}

} // namespace TestLib
