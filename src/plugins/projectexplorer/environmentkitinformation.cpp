/*
 * Stores environment changes in a kit as a list of strings under one id and applies them to an
 * environment. The two static accessors convert between that list and environment items, and the
 * other methods build on them or on the raw value. Validation reports a value of the wrong type,
 * and fixing replaces it with an empty list.
 */
#include "environmentkitinformation.h"

#include "kit.h"
#include "kitinformationconfigwidget.h"
#include "projectexplorerconstants.h"
#include "task.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

EnvironmentKitInformation::EnvironmentKitInformation()
{
    setObjectName(QLatin1String("EnvironmentKitInformation"));
    setId(EnvironmentKitInformation::id());
    setPriority(29000);
}

// The same type that setEnvironmentChanges() stores, so the default passes validation.
QVariant EnvironmentKitInformation::defaultValue(const Kit *k) const
{
    Q_UNUSED(k)
    return QStringList();
}

// Shared by validate() and fix(), so that what one reports the other repairs. A null value is
// valid and means the kit has no changes; a string list passes because it converts to a list.
static bool isInvalidValue(const QVariant &value)
{
    return !value.isNull() && !value.canConvert(QVariant::List);
}

// Only reports and leaves the kit as it is. The kit must not be null here.
QList<Task> EnvironmentKitInformation::validate(const Kit *k) const
{
    QList<Task> result;
    if (isInvalidValue(k->value(EnvironmentKitInformation::id()))) {
        result.append(Task(Task::Error, tr("The environment setting value is invalid."),
                           Utils::FileName(), -1, Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
    return result;
}

void EnvironmentKitInformation::fix(Kit *k)
{
    if (isInvalidValue(k->value(EnvironmentKitInformation::id()))) {
        qWarning("Kit \"%s\" has a wrong environment value set.", qPrintable(k->displayName()));
        setEnvironmentChanges(k, QList<Utils::EnvironmentItem>());
    }
}

KitConfigWidget *EnvironmentKitInformation::createConfigWidget(Kit *k) const
{
    ORB_ASSERT(k, return nullptr);
    return new Internal::KitEnvironmentConfigWidget(k, this);
}

KitInformation::ItemList EnvironmentKitInformation::toUserOutput(const Kit *k) const
{
    // A kit without the setting gets no "Environment" row at all, rather than an empty one.
    if (!k->hasValue(EnvironmentKitInformation::id()))
        return ItemList();
    return ItemList() << qMakePair(QString::fromLatin1("Environment"),
                                   k->value(EnvironmentKitInformation::id()).toStringList()
                                   .join(QLatin1Char('\n')));
}

// Changes env in place, on top of what it already holds: with a stored FOO=1, an earlier FOO in
// env ends up as 1.
void EnvironmentKitInformation::addToEnvironment(const Kit *k, Utils::Environment &env) const
{
    if (k->hasValue(EnvironmentKitInformation::id()))
        env.modify(environmentChanges(k));
}

// The key of the value in the kit. Values stored under another key would not be found.
Core::Id EnvironmentKitInformation::id()
{
    return "PE.Profile.Environment";
}

// Accepts a null kit and returns an empty list for it, the same result as for a kit with no
// changes.
QList<Utils::EnvironmentItem> EnvironmentKitInformation::environmentChanges(const Kit *k)
{
    if (!k)
        return QList<Utils::EnvironmentItem>();
    return Utils::EnvironmentItem::fromStringList(
                k->value(EnvironmentKitInformation::id()).toStringList());
}

void EnvironmentKitInformation::setEnvironmentChanges(Kit *k,
                                                      const QList<Utils::EnvironmentItem> &changes)
{
    if (k)
        k->setValue(EnvironmentKitInformation::id(), Utils::EnvironmentItem::toStringList(changes));
}

} // namespace ProjectExplorer
