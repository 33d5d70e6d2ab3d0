#pragma once

#include "environmentaspect.h"

namespace ProjectExplorer {

// The environment of programs run on this machine: clean, system or build.
class LocalEnvironmentAspect : public EnvironmentAspect
{
    Q_OBJECT

public:
    enum Base { CleanBase = 0, SystemBase = 1, BuildBase = 2 };

    explicit LocalEnvironmentAspect(RunConfiguration *parent);

    LocalEnvironmentAspect *create(RunConfiguration *parent) const override;
    QList<int> possibleBaseEnvironments() const override;
    QString baseEnvironmentDisplayName(int base) const override;
    Utils::Environment baseEnvironment() const override;

public slots:
    void buildEnvironmentHasChanged();
};

} // namespace ProjectExplorer
