/*
 * Keeps the patch command under "General" in the settings and moves a value found under "VCS"
 * there on the first read, with "patch" as the default.
 */
#include "patchcommandsetting.h"

#include "icore.h"

#include <QSettings>

namespace Core {

static const char patchCommandKey[] = "PatchCommand";
static const char patchCommandDefault[] = "patch";

QString PatchCommandSetting::takeLegacyCommand()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup(QLatin1String("VCS"));
    const bool hasLegacy = settings->contains(QLatin1String(patchCommandKey));
    const QString command = settings->value(QLatin1String(patchCommandKey),
                                            QLatin1String(patchCommandDefault)).toString();
    // Removal makes the move happen once; a key left here would overwrite a later setCommand() on
    // each read.
    if (hasLegacy)
        settings->remove(QLatin1String(patchCommandKey));
    // Groups nest: were this one still open, setCommand() would write to "VCS/General".
    settings->endGroup();
    if (hasLegacy && command != QLatin1String(patchCommandDefault))
        setCommand(command);
    return command;
}

QString PatchCommandSetting::command()
{
    // Runs before the read below, so a legacy "gpatch" replaces any "General" value, while a
    // legacy "patch" leaves it alone.
    const QString fallback = takeLegacyCommand();
    QSettings *settings = ICore::settings();
    settings->beginGroup(QLatin1String("General"));
    const QString command = settings->value(QLatin1String(patchCommandKey), fallback).toString();
    settings->endGroup();
    return command;
}

void PatchCommandSetting::setCommand(const QString &command)
{
    QSettings *settings = ICore::settings();
    settings->beginGroup(QLatin1String("General"));
    // The default reads back without a key; storing it would pin it.
    if (command == QLatin1String(patchCommandDefault))
        settings->remove(QLatin1String(patchCommandKey));
    else
        settings->setValue(QLatin1String(patchCommandKey), command);
    settings->endGroup();
}

} // namespace Core
