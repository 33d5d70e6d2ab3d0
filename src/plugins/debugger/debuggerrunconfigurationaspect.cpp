#include "debuggerrunconfigurationaspect.h"

#include <projectexplorer/project.h>
#include <projectexplorer/target.h>

namespace Debugger {

static const char useCppKey[] = "RunConfiguration.UseCppDebugger";
static const char useQmlKey[] = "RunConfiguration.UseQmlDebugger";

static DebuggerLanguageStatus statusFromVariant(const QVariant &value)
{
    bool ok = false;
    const int status = value.toInt(&ok);
    if (!ok || status < DisabledLanguage || status > AutoEnabledLanguage)
        return AutoEnabledLanguage;
    return DebuggerLanguageStatus(status);
}

DebuggerRunConfigurationAspect::DebuggerRunConfigurationAspect(
    ProjectExplorer::RunConfiguration *runConfiguration)
    : IRunConfigurationAspect(runConfiguration)
{
    setId("DebuggerAspect");
    setDisplayName(tr("Debugger settings"));
}

DebuggerRunConfigurationAspect *DebuggerRunConfigurationAspect::create(
    ProjectExplorer::RunConfiguration *runConfiguration) const
{
    return new DebuggerRunConfigurationAspect(runConfiguration);
}

DebuggerRunConfigurationAspect *DebuggerRunConfigurationAspect::clone(
    ProjectExplorer::RunConfiguration *runConfiguration) const
{
    auto other = create(runConfiguration);
    other->m_useCppDebugger = m_useCppDebugger;
    other->m_useQmlDebugger = m_useQmlDebugger;
    return other;
}

void DebuggerRunConfigurationAspect::fromMap(const QVariantMap &map)
{
    m_useCppDebugger = statusFromVariant(map.value(QLatin1String(useCppKey)));
    m_useQmlDebugger = statusFromVariant(map.value(QLatin1String(useQmlKey)));
}

void DebuggerRunConfigurationAspect::toMap(QVariantMap &map) const
{
    map.insert(QLatin1String(useCppKey), int(m_useCppDebugger));
    map.insert(QLatin1String(useQmlKey), int(m_useQmlDebugger));
}

bool DebuggerRunConfigurationAspect::projectHasLanguage(const char *language) const
{
    const ProjectExplorer::RunConfiguration *rc = runConfiguration();
    const ProjectExplorer::Target *target = rc ? rc->target() : nullptr;
    const ProjectExplorer::Project *project = target ? target->project() : nullptr;
    return project && project->projectLanguages().contains(Core::Id(language));
}

bool DebuggerRunConfigurationAspect::useCppDebugger() const
{
    if (m_useCppDebugger == AutoEnabledLanguage)
        return projectHasLanguage("CXX");
    return m_useCppDebugger == EnabledLanguage;
}

bool DebuggerRunConfigurationAspect::useQmlDebugger() const
{
    if (m_useQmlDebugger == AutoEnabledLanguage)
        return projectHasLanguage("QMLJS");
    return m_useQmlDebugger == EnabledLanguage;
}

} // namespace Debugger
