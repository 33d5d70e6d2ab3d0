/*
 * Gives subclasses neutral defaults for the optional hooks: no open support, no settings flags,
 * and an empty topic, make-writable text and tool path list; only the open text has content, a
 * translated "&Open".
 */
#include "iversioncontrol.h"

namespace Core {

IVersionControl::IVersionControl(QObject *parent)
    : QObject(parent)
{
}

IVersionControl::OpenSupportMode IVersionControl::openSupportMode(const QString &fileName) const
{
    return NoOpen;
}

IVersionControl::SettingsFlags IVersionControl::settingsFlags() const
{
    return {};
}

QString IVersionControl::vcsTopic(const QString &directory)
{
    return QString();
}

QString IVersionControl::vcsOpenText() const
{
    return tr("&Open");
}

QString IVersionControl::vcsMakeWritableText() const
{
    return QString();
}

QStringList IVersionControl::additionalToolsPath() const
{
    return QStringList();
}

} // namespace Core
