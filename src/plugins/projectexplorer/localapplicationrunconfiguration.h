#pragma once

#include "applicationlauncher.h"
#include "runconfiguration.h"

namespace Utils { class Environment; }

namespace ProjectExplorer {

// Every run configuration that starts a program on this machine.
class LocalApplicationRunConfiguration : public RunConfiguration
{
    Q_OBJECT

public:
    virtual QString executable() const = 0;
    virtual ApplicationLauncher::Mode runMode() const = 0;
    virtual QString workingDirectory() const = 0;
    // One string in the host's quoting.
    virtual QString commandLineArguments() const = 0;
    // Lets the run configuration adjust its local environment aspect's base.
    virtual void addToBaseEnvironment(Utils::Environment &env) const;

protected:
    LocalApplicationRunConfiguration(Target *target, Core::Id id);
    LocalApplicationRunConfiguration(Target *target, LocalApplicationRunConfiguration *rc);
};

} // namespace ProjectExplorer
