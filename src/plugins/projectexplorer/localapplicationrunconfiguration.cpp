/*
 * Holds the plain parts of local run configurations; subclasses supply the command.
 */
#include "localapplicationrunconfiguration.h"

namespace ProjectExplorer {

LocalApplicationRunConfiguration::LocalApplicationRunConfiguration(Target *target, Core::Id id)
    : RunConfiguration(target, id)
{
}

LocalApplicationRunConfiguration::LocalApplicationRunConfiguration(
    Target *target, LocalApplicationRunConfiguration *rc)
    : RunConfiguration(target, rc)
{
}

// Adds nothing by default; LocalEnvironmentAspect::baseEnvironment() calls this last, for each
// base.
void LocalApplicationRunConfiguration::addToBaseEnvironment(Utils::Environment &) const
{
}

} // namespace ProjectExplorer
