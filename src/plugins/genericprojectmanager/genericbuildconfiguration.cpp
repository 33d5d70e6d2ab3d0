#include "genericbuildconfiguration.h"

#include "genericbuildsettingswidget.h"

namespace GenericProjectManager::Internal {

namespace {
const char GENERIC_BC_ID[] = "GenericProjectManager.GenericBuildConfiguration";
} // namespace

GenericBuildConfiguration::GenericBuildConfiguration(ProjectExplorer::Target *parent)
    : BuildConfiguration(parent, Core::Id(GENERIC_BC_ID))
{
}

GenericBuildConfiguration::GenericBuildConfiguration(ProjectExplorer::Target *parent,
                                                     GenericBuildConfiguration *source)
    : BuildConfiguration(parent, source)
{
    cloneSteps(source);
}

ProjectExplorer::NamedWidget *GenericBuildConfiguration::createConfigWidget()
{
    return new GenericBuildSettingsWidget(this);
}

ProjectExplorer::BuildConfiguration::BuildType GenericBuildConfiguration::buildType() const
{
    return Unknown;
}

} // namespace GenericProjectManager::Internal
