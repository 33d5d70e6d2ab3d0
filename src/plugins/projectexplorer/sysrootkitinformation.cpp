/*
 * Keeps a kit's sys root as a plain string in the kit's value map and reads, checks and displays
 * it from there. The static accessors share the key returned by id() and accept a null kit. An
 * empty string means that no sys root is set.
 */
#include "sysrootkitinformation.h"

#include "kit.h"
#include "kitinformationconfigwidget.h"
#include "projectexplorerconstants.h"
#include "task.h"

#include <utils/fileutils.h>
#include <utils/orbassert.h>

#include <QFileInfo>

namespace ProjectExplorer {

SysRootKitInformation::SysRootKitInformation()
{
    setObjectName(QLatin1String("SysRootInformation"));
    setId(SysRootKitInformation::id());
    setPriority(31000);
}

QVariant SysRootKitInformation::defaultValue(const Kit *k) const
{
    Q_UNUSED(k)
    return QString();
}

QList<Task> SysRootKitInformation::validate(const Kit *k) const
{
    QList<Task> result;
    // A kit without a sys root is valid; only a path that was set gets checked.
    if (!hasSysRoot(k))
        return result;
    const Utils::FileName dir = sysRoot(k);
    // isDir() is also false for a path that does not exist, so a missing directory ends in the
    // same error. The task belongs to no file or line.
    if (!dir.toFileInfo().isDir()) {
        result.append(Task(Task::Error, tr("Sys Root \"%1\" is not a directory.")
                           .arg(dir.toUserOutput()),
                           Utils::FileName(), -1, Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
    return result;
}

KitConfigWidget *SysRootKitInformation::createConfigWidget(Kit *k) const
{
    ORB_ASSERT(k, return nullptr);
    return new Internal::SysRootInformationConfigWidget(k, this);
}

KitInformation::ItemList SysRootKitInformation::toUserOutput(const Kit *k) const
{
    return ItemList() << qMakePair(tr("Sys Root"), sysRoot(k).toUserOutput());
}

Core::Id SysRootKitInformation::id()
{
    // Kits hold the value under this id, so with another id the paths set before would no longer
    // be found.
    return "PE.Profile.SysRoot";
}

bool SysRootKitInformation::hasSysRoot(const Kit *k)
{
    return k && !k->value(SysRootKitInformation::id()).toString().isEmpty();
}

Utils::FileName SysRootKitInformation::sysRoot(const Kit *k)
{
    if (!k)
        return Utils::FileName();
    return Utils::FileName::fromString(k->value(SysRootKitInformation::id()).toString());
}

void SysRootKitInformation::setSysRoot(Kit *k, const Utils::FileName &v)
{
    // An empty file name is stored as an empty string, after which hasSysRoot() returns false.
    if (k)
        k->setValue(SysRootKitInformation::id(), v.toString());
}

} // namespace ProjectExplorer
