/*
 * Declares the kit information through which a kit carries a list of environment changes; the
 * static functions take the Kit as an argument and the class has no data members, so the changes
 * are not kept in this object.
 */
#pragma once

#include "kitinformation.h"

#include <utils/environment.h>

namespace ProjectExplorer {

class EnvironmentKitInformation : public KitInformation
{
    Q_OBJECT

public:
    EnvironmentKitInformation();

    QVariant defaultValue(const Kit *k) const override;
    QList<Task> validate(const Kit *k) const override;
    void fix(Kit *k) override;
    ItemList toUserOutput(const Kit *k) const override;
    KitConfigWidget *createConfigWidget(Kit *k) const override;
    void addToEnvironment(const Kit *k, Utils::Environment &env) const override;

    static Core::Id id();
    static QList<Utils::EnvironmentItem> environmentChanges(const Kit *k);
    static void setEnvironmentChanges(Kit *k, const QList<Utils::EnvironmentItem> &changes);
};

} // namespace ProjectExplorer
