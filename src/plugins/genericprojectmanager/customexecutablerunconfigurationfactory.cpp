#include "customexecutablerunconfigurationfactory.h"

#include "customexecutablerunconfiguration.h"
#include "genericprojectconstants.h"

#include <projectexplorer/project.h>
#include <projectexplorer/projectconfiguration.h>
#include <projectexplorer/target.h>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

bool isGenericTarget(const Target *target)
{
    return target && target->project()
           && target->project()->id() == Core::Id(Constants::PROJECT_ID);
}

} // namespace

CustomExecutableRunConfigurationFactory::CustomExecutableRunConfigurationFactory(QObject *parent)
    : IRunConfigurationFactory(parent)
{
    setObjectName(QLatin1String("CustomExecutableRunConfigurationFactory"));
}

QList<Core::Id> CustomExecutableRunConfigurationFactory::availableCreationIds(Target *,
                                                                              CreationMode) const
{
    return {};
}

QString CustomExecutableRunConfigurationFactory::displayNameForId(Core::Id id) const
{
    if (id == CustomExecutableRunConfiguration::runConfigurationId())
        return CustomExecutableRunConfiguration::tr("Custom Executable");
    return QString();
}

bool CustomExecutableRunConfigurationFactory::canCreate(Target *, Core::Id) const
{
    return false;
}

bool CustomExecutableRunConfigurationFactory::canRestore(Target *parent,
                                                         const QVariantMap &map) const
{
    return isGenericTarget(parent)
           && idFromMap(map) == CustomExecutableRunConfiguration::runConfigurationId();
}

bool CustomExecutableRunConfigurationFactory::canClone(Target *parent,
                                                       RunConfiguration *source) const
{
    return isGenericTarget(parent) && qobject_cast<CustomExecutableRunConfiguration *>(source);
}

RunConfiguration *CustomExecutableRunConfigurationFactory::clone(Target *parent,
                                                                 RunConfiguration *source)
{
    if (!canClone(parent, source))
        return nullptr;
    return new CustomExecutableRunConfiguration(
            parent, static_cast<CustomExecutableRunConfiguration *>(source));
}

RunConfiguration *CustomExecutableRunConfigurationFactory::doCreate(Target *, Core::Id)
{
    return nullptr;
}

RunConfiguration *CustomExecutableRunConfigurationFactory::doRestore(Target *parent,
                                                                     const QVariantMap &)
{
    return new CustomExecutableRunConfiguration(parent);
}

} // namespace GenericProjectManager::Internal
