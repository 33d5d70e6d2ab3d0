/*
 * Declares the kit setting for the sys root: the overrides plug it into the handling of kit
 * information, while the static functions let other code read or set the path without an instance.
 */
#pragma once

#include "kitinformation.h"

namespace Utils { class FileName; }

namespace ProjectExplorer {

class SysRootKitInformation : public KitInformation
{
    Q_OBJECT

public:
    SysRootKitInformation();

    QVariant defaultValue(const Kit *k) const override;
    QList<Task> validate(const Kit *k) const override;
    ItemList toUserOutput(const Kit *k) const override;
    KitConfigWidget *createConfigWidget(Kit *k) const override;

    static Core::Id id();
    static bool hasSysRoot(const Kit *k);
    static Utils::FileName sysRoot(const Kit *k);
    static void setSysRoot(Kit *k, const Utils::FileName &v);
};

} // namespace ProjectExplorer
