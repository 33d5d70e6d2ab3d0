/*
 * Supplies neutral defaults for the optional hooks, so a subclass overrides just those that apply
 * to its kind of value. They leave the kit, environment and expander untouched and return empty
 * results.
 */
#include "kitinformation.h"

#include "kit.h"
#include "task.h"

namespace ProjectExplorer {

void KitInformation::fix(Kit *k)
{
    Q_UNUSED(k)
}

void KitInformation::setup(Kit *k)
{
    Q_UNUSED(k)
}

void KitInformation::addToEnvironment(const Kit *k, Utils::Environment &env) const
{
    Q_UNUSED(k)
    Q_UNUSED(env)
}

// Null stands for no parser, so callers must check the result.
IOutputParser *KitInformation::createOutputParser(const Kit *k) const
{
    Q_UNUSED(k)
    return nullptr;
}

QString KitInformation::displayNamePostfix(const Kit *k) const
{
    Q_UNUSED(k)
    return QString();
}

QSet<QString> KitInformation::availablePlatforms(const Kit *k) const
{
    Q_UNUSED(k)
    return QSet<QString>();
}

QString KitInformation::displayNameForPlatform(const Kit *k, const QString &platform) const
{
    Q_UNUSED(k)
    Q_UNUSED(platform)
    return QString();
}

QSet<Core::Id> KitInformation::availableFeatures(const Kit *k) const
{
    Q_UNUSED(k)
    return QSet<Core::Id>();
}

void KitInformation::addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const
{
    Q_UNUSED(kit)
    Q_UNUSED(expander)
}

// Passes the change on through the kit's own kitUpdated(), and a null kit is ignored. Not virtual,
// so subclasses call it rather than override it.
void KitInformation::notifyAboutUpdate(Kit *k)
{
    if (k)
        k->kitUpdated();
}

} // namespace ProjectExplorer
