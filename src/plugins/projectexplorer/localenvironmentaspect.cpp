/*
 * Works out the environment a local program starts from, for the base the user chose, and reports
 * when that base changes. User changes are held by the base class.
 */
#include "localenvironmentaspect.h"

#include "buildconfiguration.h"
#include "kit.h"
#include "localapplicationrunconfiguration.h"
#include "target.h"

namespace ProjectExplorer {

LocalEnvironmentAspect::LocalEnvironmentAspect(RunConfiguration *parent)
    : EnvironmentAspect(parent)
{
    // The target's signal is filtered in buildEnvironmentHasChanged() by the base in use.
    connect(parent->target(), &Target::environmentChanged,
            this, &LocalEnvironmentAspect::buildEnvironmentHasChanged);
}

LocalEnvironmentAspect *LocalEnvironmentAspect::create(RunConfiguration *parent) const
{
    auto result = new LocalEnvironmentAspect(parent);
    result->setUserEnvironmentChanges(userEnvironmentChanges());
    return result;
}

QList<int> LocalEnvironmentAspect::possibleBaseEnvironments() const
{
    return {BuildBase, SystemBase, CleanBase};
}

QString LocalEnvironmentAspect::baseEnvironmentDisplayName(int base) const
{
    switch (base) {
    case BuildBase:
        return tr("Build Environment");
    case SystemBase:
        return tr("System Environment");
    case CleanBase:
        return tr("Clean Environment");
    default:
        // A value outside the three bases has no name.
        return QString();
    }
}

Utils::Environment LocalEnvironmentAspect::baseEnvironment() const
{
    const int base = currentBase();
    // Stays empty for CleanBase, which matches neither branch below.
    Utils::Environment env;
    Target *target = runConfiguration()->target();
    if (base == BuildBase) {
        if (BuildConfiguration *bc = target->activeBuildConfiguration()) {
            env = bc->environment();
        } else {
            // Without a build configuration the system environment plus the kit's additions stands
            // in.
            env = Utils::Environment::systemEnvironment();
            // A target's kit can go while the target still builds.
            if (Kit *kit = target->kit())
                kit->addToEnvironment(env);
        }
    } else if (base == SystemBase) {
        env = Utils::Environment::systemEnvironment();
    }
    // Runs after the base is complete, and for CleanBase too, so the run configuration can adjust
    // whatever was chosen.
    if (auto rc = qobject_cast<const LocalApplicationRunConfiguration *>(runConfiguration()))
        rc->addToBaseEnvironment(env);
    return env;
}

void LocalEnvironmentAspect::buildEnvironmentHasChanged()
{
    // The system and clean bases do not depend on the target, so its changes do not matter to
    // them.
    if (currentBase() == BuildBase)
        emit environmentChanged();
}

} // namespace ProjectExplorer
