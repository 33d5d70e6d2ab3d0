#pragma once

#include <projectexplorer/buildconfiguration.h>

namespace GenericProjectManager::Internal {

// A generic project builds with make in one build directory; everything it
// stores is the base configuration's.
class GenericBuildConfiguration : public ProjectExplorer::BuildConfiguration
{
    Q_OBJECT

public:
    explicit GenericBuildConfiguration(ProjectExplorer::Target *parent);
    GenericBuildConfiguration(ProjectExplorer::Target *parent, GenericBuildConfiguration *source);

    ProjectExplorer::NamedWidget *createConfigWidget() override;
    BuildType buildType() const override;
};

} // namespace GenericProjectManager::Internal
